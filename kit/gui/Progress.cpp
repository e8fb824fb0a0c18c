#include "kit/gui/Progress.h"

#include "kit/gui/Prompt.h"
#include "kit/gui/QtText.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kit {

namespace {
int g_cancel_after = 0;
int g_tests = 0;
} // namespace

Progress::Progress(QWidget* owner)
    : QDialog(owner)
{
    setWindowTitle(ToQt(GetAppTitle()));
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel(this);
    text_->setTextFormat(Qt::PlainText);
    text_->setMinimumWidth(320);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 0);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &Progress::reject);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    timer_.start();
}

void Progress::AlignLeft()
{
    text_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void Progress::SetText(std::string_view text)
{
    text_->setText(ToQt(text));
}

void Progress::Create()
{
    show();
    raise();
    activateWindow();
    setFocus();
    Pump(true);
}

void Progress::Set(int pos, int total)
{
    // The bar takes the position when events are let through: drawing it at once for every small
    // file of a search would cost more than reading the file.
    pos_ = pos;
    total_ = total;
    barSet_ = false;
    Pump(false);
}

void Progress::ShowPosition()
{
    if (barSet_)
        return;
    barSet_ = true;
    if (total_ > 0) {
        bar_->setRange(0, total_);
        bar_->setValue(std::min(pos_, total_));
    } else {
        bar_->setRange(0, 0);
    }
}

bool Progress::Canceled()
{
    if (g_cancel_after > 0 && ++g_tests >= g_cancel_after)
        canceled_ = true;
    return Poll();
}

bool Progress::Poll()
{
    Pump(false);
    return canceled_;
}

void Progress::Close()
{
    hide();
    close();
}

void Progress::CancelAfterTests(int n)
{
    g_cancel_after = n;
    g_tests = 0;
}

void Progress::reject()
{
    // A search stops at its next cancel test; a save goes on to the end without the window.
    canceled_ = true;
    hide();
}

void Progress::Pump(bool force)
{
    // Timed from the start of the last pass, so slow event handling does not stretch the wait.
    if (force || timer_.elapsed() >= kPumpMs) {
        ShowPosition();
        timer_.restart();
        QApplication::processEvents();
    }
}

} // namespace kit
