#include "app/quarrow3.h"

#include "app/AboutBox.h"
#include "kit/core/RtfReader.h"
#include "kit/gui/Prompt.h"
#include "kit/gui/QtText.h"
#include "kit/gui/Translate.h"

#include <QDate>

void quarrow3::ShowHelp()
{
    if (helpdialog.isVisible())
        helpdialog.close();
    // The Help menu is the main window's, so the main window is the active one that owns the help.
    helpdialog.Open(this);
    helpdialog.SetText(kit::RtfReader::ToHtml(HelpDialog::PrepareText(HelpDialog::Document())));
}

void quarrow3::CloseHelp()
{
    helpdialog.close();
}

void quarrow3::ShowAbout()
{
    kit::PromptAbout(kit::FromQt(kit::Translate("About Quarrow")), windowIcon().pixmap(64, 64),
                     AboutText(version, buildid, QDate::currentDate().year()));
}
