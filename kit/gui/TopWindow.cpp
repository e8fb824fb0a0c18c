#include "kit/gui/TopWindow.h"

#include "kit/gui/QtText.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace kit {

TopWindow::TopWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
}

TopWindow::~TopWindow() = default;

QRect TopWindow::OpenRect(const QRect& open, const QRect& workarea)
{
    if (open.isEmpty() || open.topLeft() != QPoint(0, 0))
        return open;
    const QSize size = open.size().boundedTo(workarea.size());
    return QRect(workarea.topLeft() + QPoint((workarea.width() - size.width()) / 2,
                                             (workarea.height() - size.height()) / 2),
                 size);
}

void TopWindow::Open()
{
    if (isVisible())
        return;
    if (!openrect.isEmpty()) {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect work = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), openrect.size());
        setGeometry(OpenRect(openrect, work));
    }
    if (openfullscreen)
        showFullScreen();
    else if (openmaximized)
        showMaximized();
    else
        show();
    NoteNormalRect();
}

int TopWindow::Run()
{
    QEventLoop loop;
    loop_ = &loop;
    Open();
    const int code = loop.exec();
    loop_ = nullptr;
    return code;
}

void TopWindow::Break(int code)
{
    if (loop_)
        loop_->exit(code);
}

void TopWindow::SetTitle(std::string_view title)
{
    setWindowTitle(ToQt(title));
}

void TopWindow::MinimizeBox(bool on)
{
    setWindowFlag(Qt::WindowMinimizeButtonHint, on);
}

void TopWindow::MaximizeBox(bool on)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, on);
}

void TopWindow::Sizeable(bool on)
{
    sizeable_ = on;
    if (on)
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    else
        setFixedSize(size());
}

void TopWindow::Icon(const QImage& small, const QImage& large)
{
    QIcon icon;
    if (!small.isNull())
        icon.addPixmap(QPixmap::fromImage(small));
    if (!large.isNull())
        icon.addPixmap(QPixmap::fromImage(large));
    setWindowIcon(icon);
}

void TopWindow::NoteNormalRect()
{
    if (isVisible() && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        normalrect = geometry();
}

void TopWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    NoteNormalRect();
}

void TopWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    NoteNormalRect();
}

void TopWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Some window managers resize before they report the new state: the normal size Qt kept wins.
        const QRect normal = normalGeometry();
        if ((windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && normal.isValid() && !normal.isEmpty())
            normalrect = normal;
        else
            NoteNormalRect();
    }
}

void TopWindow::closeEvent(QCloseEvent* event)
{
    if (loop_) {
        // The window stays up, maximized or where it was, until whoever ran the loop has stored its
        // state and ends it: a hidden window has lost its state to the window manager.
        Break(1);
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace kit
