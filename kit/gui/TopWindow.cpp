#include "kit/gui/TopWindow.h"

#include "kit/gui/QtText.h"

#include <QCloseEvent>
#include <QEventLoop>

namespace kit {

TopWindow::TopWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
}

TopWindow::~TopWindow() = default;

int TopWindow::Run()
{
    QEventLoop loop;
    loop_ = &loop;
    if (!isVisible())
        show();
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

void TopWindow::closeEvent(QCloseEvent* event)
{
    if (loop_) {
        Break(1);
        event->accept();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace kit
