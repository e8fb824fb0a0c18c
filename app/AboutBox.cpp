/*
 * Builds the text of the About box as one string of rich text, in which "&" ends a line; AboutText
 * takes the span of years from AboutYears. Build settings and translated labels go through DeQtf
 * so that no character in them is read as markup.
 */
#include "app/AboutBox.h"

#include "kit/core/Qtf.h"
#include "kit/core/Text.h"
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
    // A clock set before the first year gives that year alone, never a range that runs backwards.
    int first = 0;
    // With "2019" as first year, 2019 or earlier gives "2019" and 2024 gives "2019–2024". A text
    // that does not scan as a number gets the range.
    if (kit::ScanInt(firstyear, first) && thisyear <= first)
        return firstyear;
    return firstyear + "\xE2\x80\x93" + std::to_string(thisyear);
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
