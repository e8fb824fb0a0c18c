#include "app/AboutBox.h"

#include "kit/core/Qtf.h"
#include "kit/gui/QtText.h"
#include "kit/gui/Translate.h"

namespace {

std::string Translated(const char* text)
{
    return kit::DeQtf(kit::FromQt(kit::Translate(text)));
}

} // namespace

std::string AboutYears(const std::string& firstyear, int thisyear)
{
    const std::string now = std::to_string(thisyear);
    return firstyear == now ? now : firstyear + "\xE2\x80\x93" + now;
}

std::string AboutText(const std::string& version, const std::string& buildid, int thisyear)
{
    std::string qtf = "&";
    qtf += "Quarrow " + version + "&";
    qtf += "\xC2\xA9 " + kit::DeQtf(AboutYears(QUARROW_FIRST_YEAR, thisyear)) + " " + kit::DeQtf(QUARROW_AUTHOR) + "&";
    qtf += Translated("Contact") + ": " + kit::DeQtf(QUARROW_CONTACT) + "&&";
    qtf += Translated("Website") + ": " + kit::DeQtf(QUARROW_WEBSITE_URL) + "&&";
    qtf += Translated(QUARROW_TERMS) + "&&";
    qtf += Translated("Build") + ": " + buildid + " &";
    return qtf;
}
