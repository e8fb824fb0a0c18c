/*
 * Shows modal message boxes, or hands their content to a handler when one is set. PromptOK and
 * Exclamation share one path through Show, while PromptAbout builds its own box. The title and the
 * handler are kept for the whole process, so a change to either affects the boxes that follow.
 */
#include "kit/gui/Prompt.h"

#include "kit/core/Qtf.h"
#include "kit/gui/QtText.h"
#include "kit/gui/Translate.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QPixmap>

namespace kit {

namespace {
std::string g_title = "Quarrow";
PromptHandler g_handler;

void Show(PromptKind kind, std::string_view qtf)
{
    if (g_handler) {
        g_handler(PromptRecord{kind, std::string(qtf)});
        return;
    }
    QMessageBox box(kind == PromptKind::Information ? QMessageBox::Information : QMessageBox::Warning,
                    ToQt(g_title), QString(), QMessageBox::Ok, QApplication::activeWindow());
    // The text arrives as HTML from QtfToHtml, so the format is stated instead of leaving Qt to
    // guess it from the content.
    box.setTextFormat(Qt::RichText);
    box.setText(ToQt(QtfToHtml(qtf)));
    if (kind == PromptKind::Exclamation)
        QApplication::beep();
    box.exec();
}
} // namespace

void SetAppTitle(std::string_view title)
{
    g_title = title;
}

const std::string& GetAppTitle()
{
    return g_title;
}

void PromptOK(std::string_view qtf)
{
    Show(PromptKind::Information, qtf);
}

void Exclamation(std::string_view qtf)
{
    Show(PromptKind::Exclamation, qtf);
}

void PromptAbout(std::string_view title, const QPixmap& picture, std::string_view qtf)
{
    // Looked up before the handler test, so that a handler receives the same button text a person
    // would see.
    const QString ok = Translate("OK");
    if (g_handler) {
        g_handler(PromptRecord{PromptKind::About, std::string(qtf), std::string(title), picture.width(),
                               picture.height(), FromQt(ok)});
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, ToQt(title), QString(), QMessageBox::Ok, QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(ok);
    box.setIconPixmap(picture);
    box.setTextFormat(Qt::RichText);
    box.setText(ToQt(QtfToHtml(qtf)));
    box.exec();
}

void SetPromptHandler(PromptHandler handler)
{
    g_handler = std::move(handler);
}

} // namespace kit
