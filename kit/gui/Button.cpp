#include "kit/gui/Button.h"

#include <QKeyEvent>

namespace kit {

Button::Button(QWidget* parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
    connect(this, &QAbstractButton::pressed, this, [this] { Push(); });
}

void Button::Push()
{
    if (WhenPush)
        WhenPush();
}

void Button::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        Push();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace kit
