#include "kit/gui/Progress.h"

#include "kit/gui/Prompt.h"
#include "kit/gui/QtText.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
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
    text_->installEventFilter(this);
    bar_ = new QProgressBar(this);
    // A plain bar: the default style's striped one costs milliseconds a paint, and a search lets
    // events through, so paints, every few tens of milliseconds.
    if (QStyle* plain = QStyleFactory::create("Windows")) {
        plain->setParent(bar_);
        bar_->setStyle(plain);
    }
    bar_->setRange(0, 0);
    bar_->installEventFilter(this);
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
    // Laying out a label's text, or the bar's, costs microseconds a call, several calls a file; they
    // take the latest text and position when events go through or before they paint.
    pending_.assign(text);
    textPending_ = true;
}

void Progress::ApplyText()
{
    if (textPending_) {
        textPending_ = false;
        text_->setText(ToQt(pending_));
    }
    if (barPending_) {
        barPending_ = false;
        if (total_ > 0) {
            bar_->setRange(0, total_);
            bar_->setValue(std::min(pos_, total_));
        } else {
            bar_->setRange(0, 0);
        }
    }
}

bool Progress::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == text_ || watched == bar_) && event->type() == QEvent::Paint)
        ApplyText();
    return QDialog::eventFilter(watched, event);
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
    pos_ = pos;
    total_ = total;
    barPending_ = true;
    Pump(false);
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
        ApplyText();
        timer_.restart();
        QApplication::processEvents();
    }
}

} // namespace kit
