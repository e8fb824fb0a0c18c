#include "kit/gui/EditString.h"

#include "kit/gui/QtText.h"

namespace kit {

EditString::EditString(QWidget* parent)
    : QLineEdit(parent)
{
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
