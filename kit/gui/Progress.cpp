#include "kit/gui/Progress.h"

#include "kit/gui/Prompt.h"
#include "kit/gui/QtText.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWindow>

#if QUARROW_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace kit {

namespace {
int g_cancel_after = 0;
int g_tests = 0;

#if QUARROW_HAVE_XCB
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply)
        atom = reply->atom;
    free(reply);
    return atom;
}
#endif
} // namespace

// Qt drops the window manager's close request for a window that a window-modal one blocks; this hands
// it to the owner as a close event all the same, so that a close request is never lost.
class Progress::OwnerCloseFilter : public QAbstractNativeEventFilter {
public:
    explicit OwnerCloseFilter(QWidget* owner) : owner_(owner)
    {
#if QUARROW_HAVE_XCB
        auto* x11 = QGuiApplication::platformName() == QLatin1String("xcb")
                        ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                        : nullptr;
        if (x11 && x11->connection()) {
            protocols_ = InternAtom(x11->connection(), "WM_PROTOCOLS");
            deleteWindow_ = InternAtom(x11->connection(), "WM_DELETE_WINDOW");
        }
#endif
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
#if QUARROW_HAVE_XCB
        if (type != "xcb_generic_event_t" || !owner_ || !owner_->windowHandle() || deleteWindow_ == XCB_ATOM_NONE)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->format != 32 || client->type != protocols_ || client->data.data32[0] != deleteWindow_
            || client->window != owner_->windowHandle()->winId())
            return false;
        QMetaObject::invokeMethod(owner_, [owner = owner_] {
            if (owner)
                owner->close();
        }, Qt::QueuedConnection);
        return true;
#else
        (void)type;
        (void)message;
        return false;
#endif
    }

private:
    QPointer<QWidget> owner_;
#if QUARROW_HAVE_XCB
    xcb_atom_t protocols_ = XCB_ATOM_NONE;
    xcb_atom_t deleteWindow_ = XCB_ATOM_NONE;
#endif
};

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
    if (owner) { // a close request on the owner cancels the command
        owner->installEventFilter(this);
        closeFilter_ = std::make_unique<OwnerCloseFilter>(owner);
    }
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

Progress::~Progress() = default; // the native filter leaves the dispatcher as it goes

bool Progress::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Close)
        reject();
    if ((watched == text_ || watched == bar_) && event->type() == QEvent::Paint)
        ApplyText();
    return QDialog::eventFilter(watched, event);
}

void Progress::Create()
{
    if (closeFilter_)
        qApp->installNativeEventFilter(closeFilter_.get());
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
