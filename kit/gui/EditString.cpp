#include "kit/gui/EditString.h"

#include "kit/gui/QtText.h"

#include <limits>

namespace kit {

EditString::EditString(QWidget* parent)
    : QLineEdit(parent)
{
    // QLineEdit cuts text at 32767 characters by default, and a cut criteria text searches for less.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (WhenEnter)
            WhenEnter();
    });
}

std::string EditString::GetText() const
{
    return FromQt(text());
}

void EditString::SetText(std::string_view t)
{
    setText(ToQt(t));
}

} // namespace kit
