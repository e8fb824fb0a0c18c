/*
 * Stores each key as its item's user data, so that keys need not match positions in the list.
 */
#include "kit/gui/DropList.h"

#include "kit/gui/QtText.h"

namespace kit {

DropList::DropList(QWidget* parent)
    : QComboBox(parent)
{
}

void DropList::Add(int key, std::string_view text)
{
    addItem(ToQt(text), key);
}

int DropList::GetKey() const
{
    return currentIndex() < 0 ? -1 : currentData().toInt();
}

std::string DropList::GetValueText() const
{
    return FromQt(currentText());
}

void DropList::SetKey(int key)
{
    const int i = findData(key);
    // A key that no item has leaves the selection as it was.
    if (i >= 0)
        setCurrentIndex(i);
}

} // namespace kit
