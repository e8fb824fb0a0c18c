/*
 * Carries text between UTF-8 strings and the application clipboard, with one process-wide recorder
 * that diverts writes but not reads.
 */
#include "kit/gui/Clipboard.h"

#include "kit/gui/QtText.h"

#include <QApplication>
#include <QClipboard>

namespace kit {

namespace {
ClipboardRecorder g_recorder;
}

void WriteClipboardText(std::string_view text)
{
    // Returns before the clipboard is asked for, so its content stays as it was.
    if (g_recorder) {
        g_recorder(text);
        return;
    }
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(ToQt(text));
}

std::string ReadClipboardText()
{
    return FromQt(QApplication::clipboard()->text());
}

void SetClipboardRecorder(ClipboardRecorder recorder)
{
    g_recorder = std::move(recorder);
}

} // namespace kit
