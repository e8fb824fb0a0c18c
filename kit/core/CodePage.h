#pragma once
// The "system code page": on Linux, the Windows ANSI code page that the user's locale implies
// (windows-1252 for Western locales and for C/POSIX, 1250, 1251, 1253 ... by language).
#include <string>
#include <string_view>

namespace kit {

// ICU converter name of the code page for a locale name such as "pl_PL.UTF-8".
std::string CodePageForLocale(std::string_view locale);
// The code page of this process (LC_ALL, LC_CTYPE, LANG), or the one set by SetSystemCodePage.
const std::string& SystemCodePage();
void SetSystemCodePage(std::string_view icuName); // for tests; "" goes back to the locale's

// Code page to UTF-8; the text unchanged when the conversion fails.
std::string FromSystemCharset(std::string_view s);
void FromSystemCharsetInto(std::string_view s, std::string& out);
// UTF-8 to the code page; unchanged when s is not UTF-8 or holds a character the code page lacks.
std::string ToSystemCharset(std::string_view s);

} // namespace kit
