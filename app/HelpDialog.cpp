#include "app/HelpDialog.h"

#include "kit/core/Text.h"
#include "kit/gui/LayoutUnits.h"
#include "kit/gui/QtText.h"
#include "kit/gui/Translate.h"

#include <QFile>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QTextFrame>

#include <algorithm>

using kit::LayoutUnits;

namespace {

// Build settings put into RTF text: the three special characters escaped, the rest as \u.
std::string RtfText(std::string_view utf8)
{
    std::string out;
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}')
            out += std::string("\\") + static_cast<char>(u);
        else if (u >= 0x20 && u < 0x7f)
            out.push_back(static_cast<char>(u));
        else if (u >= 0x80)
            out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?";
    }
    return out;
}

} // namespace

HelpDialog::HelpDialog()
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    helptext.setParent(this);
    closebutton.setText(kit::Translate("Close"));
    closebutton.setFlat(true); // no border, as the folder button
    closebutton.setParent(this);
    setGeometry(0, 0, 640, 480);

    QPalette white = helptext.palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Text, Qt::black); // the fixed white keeps its text dark under a dark theme
    helptext.setPalette(white);
    helptext.setAutoFillBackground(true);
    helptext.setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    helptext.setLineWidth(2);
    helptext.setOpenLinks(false);
    setWindowTitle(kit::Translate("Quarrow Help"));
}

HelpDialog::~HelpDialog()
{
    // The two controls are members: take them out of the window before Qt would delete them.
    helptext.setParent(nullptr);
    closebutton.setParent(nullptr);
}

void HelpDialog::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width(), h = event->size().height();
    const QSize topLeft = LayoutUnits::Size(15, 20), bottomRight = LayoutUnits::Size(15, 60);
    helptext.setGeometry(topLeft.width(), topLeft.height(), std::max(w - topLeft.width() - bottomRight.width(), 0),
                         std::max(h - topLeft.height() - bottomRight.height(), 0));
    const QSize margin = LayoutUnits::Size(10, 10), button = LayoutUnits::Size(100, 26);
    closebutton.setGeometry(w - margin.width() - button.width(), h - margin.height() - button.height(),
                            button.width(), button.height());
    kit::TopWindow::resizeEvent(event);
}

void HelpDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        kit::TopWindow::keyPressEvent(event);
        return;
    }
    // Escape does what the Close button does.
    if (closebutton.WhenPush)
        closebutton.WhenPush();
    else
        close();
}

void HelpDialog::Open(QWidget* owner)
{
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags()); // a window of its own that stays over its owner
    if (owner) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(owner->geometry().center());
        // Kept whole on the screen, title bar and frame too, as the main window is.
        openrect = FitRect(r, WorkArea(), FrameMargins());
        opencentred = false;
    }
    TopWindow::Open();
    raise();
    activateWindow();
}

void HelpDialog::SetText(const std::string& html)
{
    helptext.setHtml(kit::ToQt(html));
    QTextFrameFormat root = helptext.document()->rootFrame()->frameFormat();
    root.setLeftMargin(10);
    root.setRightMargin(10);
    helptext.document()->rootFrame()->setFrameFormat(root);
}

std::string HelpDialog::Document()
{
    // The resource lives in a static library: nothing else would pull its registration in.
    static const bool registered = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    (void)registered;
    QFile file(":/help/help.rtf");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::string rtf(bytes.constData(), static_cast<size_t>(bytes.size()));
    rtf = kit::Replace(rtf, "[website]", RtfText(QUARROW_WEBSITE_URL));
    rtf = kit::Replace(rtf, "[contact]", RtfText(QUARROW_CONTACT));
    rtf = kit::Replace(rtf, "[terms]", RtfText(QUARROW_TERMS));
    return rtf;
}

std::string HelpDialog::PrepareText(std::string rtf)
{
    rtf = kit::Replace(rtf, "\\level\t", "");
    const std::vector<std::string> parts = kit::Split(rtf, "\\sectd", true);
    if (parts.size() == 2)
        rtf = "{\\rtf\\ansi}\n\\sectd" + parts[1] + "}";
    return kit::Replace(rtf, "\\\t", " ");
}
