#pragma once
// Drop list of items, each a whole-number key and a display text.
#include <QComboBox>

#include <string>
#include <string_view>

namespace kit {

class DropList : public QComboBox {
    Q_OBJECT
public:
    explicit DropList(QWidget* parent = nullptr);
    void Add(int key, std::string_view text);
    void SetIndex(int index) { setCurrentIndex(index); }
    int GetIndex() const { return currentIndex(); }
    int GetKey() const;               // key of the selected item; -1 without a selection
    std::string GetValueText() const; // text of the selected item
    void SetKey(int key);
};

} // namespace kit
