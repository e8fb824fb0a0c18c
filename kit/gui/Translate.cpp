/*
 * Splits "menu\vOpen" into context "menu" and key "Open", then asks Qt for the translation. Both
 * parts are copied because Qt needs zero-terminated strings, which a view does not promise.
 */
#include "kit/gui/Translate.h"

#include <QCoreApplication>

#include <string>

namespace kit {

QString Translate(std::string_view text)
{
    std::string context;
    const size_t tab = text.find('\v');
    if (tab != std::string_view::npos) {
        context.assign(text.substr(0, tab));
        text.remove_prefix(tab + 1);
    }
    const std::string key(text);
    return QCoreApplication::translate(context.c_str(), key.c_str());
}

} // namespace kit
