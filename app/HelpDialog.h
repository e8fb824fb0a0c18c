#pragma once
// The help window: a read-only rich-text view of the built-in help and a Close button, which Escape
// presses too. It has no modal loop; the main window opens and closes it.
#include "kit/gui/Button.h"
#include "kit/gui/TopWindow.h"

#include <QTextBrowser>

#include <string>

class HelpDialog : public kit::TopWindow {
    Q_OBJECT
public:
    HelpDialog();
    ~HelpDialog() override;

    // Shows the window over its owner, centred on it, keeping the window's size, and all of it on the
    // screen.
    void Open(QWidget* owner);
    // Shows the HTML with ten pixels of white at either side of the text.
    void SetText(const std::string& html);

    // The built-in help document, with the build's web site, contact and terms put in.
    static std::string Document();
    // The help text as the view reads it: "\level"+TAB removed, everything before a single "\sectd"
    // dropped, backslash+TAB as one blank.
    static std::string PrepareText(std::string rtf);

    kit::Button closebutton;
    QTextBrowser helptext;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override; // Escape closes, as the Close button does
};
