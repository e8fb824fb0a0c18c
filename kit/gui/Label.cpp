/*
 * Calls to SetText made before the event loop runs share one queued Flush, which shows the latest
 * text.
 */
#include "kit/gui/Label.h"

#include "kit/gui/QtText.h"

#include <QMetaObject>

namespace kit {

Label::Label(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void Label::SetText(std::string_view text)
{
    // Unchanged text costs no repaint.
    if (text == text_)
        return;
    text_.assign(text);
    if (!pending_) {
        pending_ = true;
        QMetaObject::invokeMethod(this, [this] { Flush(); }, Qt::QueuedConnection);
    }
}

void Label::Flush()
{
    pending_ = false;
    setText(ToQt(text_));
}

} // namespace kit
