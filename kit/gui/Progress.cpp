#include "kit/gui/Progress.h"

#include "kit/gui/Prompt.h"
#include "kit/gui/QtText.h"

#include <QApplication>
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
constexpr qint64 kPumpMs = 40;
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
    // A plain bar: the default style's striped one costs milliseconds a paint, and a search lets
    // events through, so paints, every few tens of milliseconds.
    if (QStyle* plain = QStyleFactory::create("Windows")) {
        plain->setParent(bar_);
        bar_->setStyle(plain);
    }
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
    if (total > 0) {
        bar_->setRange(0, total);
        bar_->setValue(std::min(pos, total));
    } else {
        bar_->setRange(0, 0);
    }
    Pump(false);
}

bool Progress::Canceled()
{
    if (g_cancel_after > 0 && ++g_tests >= g_cancel_after)
        canceled_ = true;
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
    if (force || timer_.elapsed() >= kPumpMs) {
        QApplication::processEvents();
        timer_.restart();
    }
}

} // namespace kit
