#pragma once
// The translation lookup of the program's own texts: the installed translation of a text, or the text
// unchanged when there is none. A leading part that ends in a vertical tab names the translation
// context and is never shown.
#include <QString>

#include <string_view>

namespace kit {

QString Translate(std::string_view text);

} // namespace kit
