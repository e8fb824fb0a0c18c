#pragma once
// Plain-text label. A search sets its status text for every line it reads, so SetText keeps the text
// at once (GetText sees it) and hands it to the screen only when the event loop next runs.
#include <QLabel>

#include <string>
#include <string_view>

namespace kit {

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    void SetText(std::string_view text);
    const std::string& GetText() const { return text_; }

private:
    void Flush();
    std::string text_;
    bool pending_ = false;
};

} // namespace kit
