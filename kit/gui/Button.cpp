#include "kit/gui/Button.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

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

void Button::paintEvent(QPaintEvent* event)
{
    if (!isFlat() || !hasFocus()) {
        QPushButton::paintEvent(event);
        return;
    }
    // Flat, a focused button looks like every other: keyboard users see where they are.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.features &= ~QStyleOptionButton::Flat;
    painter.drawControl(QStyle::CE_PushButton, option);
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
