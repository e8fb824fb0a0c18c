#include "kit/gui/Button.h"

#include <QKeyEvent>

namespace kit {

Button::Button(QWidget* parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
    connect(this, &QAbstractButton::pressed, this, [this] {
        if (!moving_)
            Push();
    });
}

void Button::mouseMoveEvent(QMouseEvent* event)
{
    // Coming back over the button with the mouse button still down is not a new press.
    moving_ = true;
    QPushButton::mouseMoveEvent(event);
    moving_ = false;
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
