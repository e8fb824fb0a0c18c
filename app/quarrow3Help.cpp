#include "app/quarrow3.h"

#include "kit/core/Qtf.h"
#include "kit/core/RtfReader.h"
#include "kit/gui/Prompt.h"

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
    const std::string year = std::to_string(QDate::currentDate().year());
    std::string qtf = "&";
    qtf += "Quarrow " + version + "&";
    qtf += "\xC2\xA9 " + kit::DeQtf(QUARROW_FIRST_YEAR) + "\xE2\x80\x93" + year + " ";
    qtf += kit::DeQtf(QUARROW_AUTHOR) + "&";
    qtf += "Contact: " + kit::DeQtf(QUARROW_CONTACT) + "&&";
    qtf += "Website: " + kit::DeQtf(QUARROW_WEBSITE_URL) + "&&";
    qtf += kit::DeQtf(QUARROW_TERMS) + "&&";
    qtf += "Build: " + buildid + " &";
    kit::PromptAbout("About Quarrow", windowIcon().pixmap(64, 64), qtf);
}
