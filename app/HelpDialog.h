#pragma once
// The help window: a read-only rich-text view of the built-in help and a Close button.
#include "kit/gui/Button.h"
#include "kit/gui/TopWindow.h"

#include <QTextBrowser>

class HelpDialog : public kit::TopWindow {
    Q_OBJECT
public:
    HelpDialog();
    ~HelpDialog() override;

    kit::Button closebutton;
    QTextBrowser helptext;
};
