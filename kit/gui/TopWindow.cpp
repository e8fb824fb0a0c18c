/*
 * Runs a top-level window in its own event loop and keeps track of its placement. Run opens the
 * window and blocks until Break or a close request ends the loop. Open places the window before
 * showing it, and the first exposure corrects that place once the real frame can be measured.
 * Move, resize and state events keep normalrect at the last normal geometry, so it stays usable
 * while the window is maximized or minimized.
 */
#include "kit/gui/TopWindow.h"

#include "kit/gui/QtText.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace kit {

TopWindow::TopWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
}

TopWindow::~TopWindow() = default;

QRect TopWindow::OpenRect(const QRect& open, bool centred, const QRect& workarea)
{
    if (open.isEmpty() || !centred)
        return open;
    // A size larger than the work area is cut to it. An open size of 1000 x 700 in a work area of
    // 1920 x 1040 at the origin lands at (460, 170).
    const QSize size = open.size().boundedTo(workarea.size());
    return QRect(workarea.topLeft() + QPoint((workarea.width() - size.width()) / 2,
                                             (workarea.height() - size.height()) / 2),
                 size);
}

QRect TopWindow::FitRect(const QRect& rect, const QRect& workarea, const QMargins& frame)
{
    if (rect.isEmpty() || workarea.isEmpty())
        return rect;
    // The size is cut first, because the right and bottom limits depend on it. With a work area of
    // 1920 x 1040 at the origin and a frame of 4, 30, 4, 4, a rectangle of 800 x 600 at (1500, 0)
    // moves to (1116, 30): 4 + 1912 - 800 is 1116, and the title bar needs the top 30.
    const QRect allowed = workarea.marginsRemoved(frame);
    const int width = std::min(rect.width(), allowed.width());
    const int height = std::min(rect.height(), allowed.height());
    const int left = std::min(std::max(rect.left(), allowed.left()), allowed.left() + allowed.width() - width);
    const int top = std::min(std::max(rect.top(), allowed.top()), allowed.top() + allowed.height() - height);
    return QRect(left, top, width, height);
}

QRect TopWindow::WorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Null margins mean that the window is hidden or has no measurable frame yet; FrameMargins then
// falls back on the style's metrics.
QMargins TopWindow::RealFrame() const
{
    if (!isVisible())
        return {};
    const QRect frame = frameGeometry(), client = geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

QMargins TopWindow::FrameMargins() const
{
    const QMargins real = RealFrame();
    if (!real.isNull())
        return real;
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    return QMargins(border, title + border, border, border);
}

void TopWindow::Open()
{
    if (isVisible())
        return;
    if (!openrect.isEmpty()) {
        const QRect work = WorkArea();
        // Without a screen the work area is empty and would cut a centred size to nothing, so a
        // rectangle of the window's own size stands in for it.
        setGeometry(OpenRect(openrect, opencentred, work.isEmpty() ? QRect(QPoint(0, 0), openrect.size()) : work));
        refit_ = true;
    }
    // Creates the native window before it is shown, so that the filter is in place for the first
    // exposure.
    create();
    if (QWindow* handle = windowHandle()) {
        handle->removeEventFilter(this);
        handle->installEventFilter(this);
    }
    if (openfullscreen)
        showFullScreen();
    else if (openmaximized)
        showMaximized();
    else
        show();
    // Records the rectangle at once if the window opened in the normal state; a maximized or
    // full-screen one is skipped.
    NoteNormalRect();
}

bool TopWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The window manager's frame is known only once the window is framed and shown on the screen.
    if (refit_ && event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        // Cleared before the geometry changes, so the correction runs once for each opening and
        // later exposures leave the window where the user put it.
        refit_ = false;
        const QMargins frame = RealFrame();
        if (!frame.isNull() && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
            const QRect fitted = FitRect(geometry(), WorkArea(), frame);
            if (fitted != geometry())
                setGeometry(fitted);
        }
    }
    return QWidget::eventFilter(watched, event);
}

int TopWindow::Run()
{
    QEventLoop loop;
    loop_ = &loop;
    // Reset for each run, so that a close request from an earlier run is not reported again.
    closeRequested_ = false;
    Open();
    const int code = loop.exec();
    // The loop lives on this stack frame. Clearing the pointer makes a later Break do nothing and
    // lets a later close request really close the window.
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
    // Changing a window flag makes Qt hide a window that is already shown, so set the decorations
    // before Open; the same holds for MaximizeBox.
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

// In the other states normalrect keeps its previous value, which is what makes it the rectangle to
// return to.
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
        closeRequested_ = true;
        // Code 1 can also come from a caller's own Break(1); CloseRequested tells the two apart.
        Break(1);
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace kit
