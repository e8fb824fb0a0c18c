#pragma once
// One-line text field.
#include <QLineEdit>

#include <functional>
#include <string>
#include <string_view>

namespace kit {

class EditString : public QLineEdit {
    Q_OBJECT
public:
    explicit EditString(QWidget* parent = nullptr);
    std::string GetText() const;
    void SetText(std::string_view text);
    std::function<void()> WhenEnter; // Enter pressed in the field
};

} // namespace kit
