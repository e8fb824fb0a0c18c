/*
 * Converts text between UTF-8 and the Windows code page implied by the locale, going through
 * UTF-16 with ICU. The page name comes from the override if one is set, otherwise from the
 * environment, and selects a converter that each thread keeps for itself. ASCII text skips the
 * converter, and where a conversion fails or no converter opens, the input bytes are handed back
 * unchanged. The override is shared by the threads without a lock, so set it before other threads
 * convert.
 */
#include "kit/core/CodePage.h"

#include "kit/core/Text.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <cstdlib>
#include <memory>

namespace kit {

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

std::string g_override;

std::string LocaleName()
{
    // In POSIX order of precedence; a variable set to an empty string counts as unset.
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v)
            return v;
    }
    return "C";
}

// One converter per thread and code page: opening one costs far more than a line's conversion.
UConverter* Converter()
{
    thread_local ConverterPtr conv;
    thread_local std::string conv_name;
    const std::string& name = SystemCodePage();
    // A changed page name makes each thread reopen its converter at its next use. After a failed
    // open conv stays null, so the next call tries again.
    if (!conv || conv_name != name) {
        UErrorCode err = U_ZERO_ERROR;
        conv.reset(ucnv_open(name.c_str(), &err));
        if (U_FAILURE(err))
            conv.reset();
        conv_name = name;
    }
    return conv.get();
}

} // namespace

std::string CodePageForLocale(std::string_view locale)
{
    // "pl_PL.UTF-8" gives lang "pl" and territory "PL"; "C" has no separator and stays whole,
    // matches no entry and ends at windows-1252.
    std::string lang(locale.substr(0, locale.find_first_of("_.@")));
    std::string territory;
    if (const size_t us = locale.find('_'); us != std::string_view::npos)
        territory = std::string(locale.substr(us + 1, locale.find_first_of(".@", us) - us - 1));
    struct Entry {
        const char* langs;
        const char* page;
    };
    static const Entry table[] = {
        {" cs sk pl hu sl hr ro sq bs ", "windows-1250"},
        {" ru uk be bg mk sr kk ky tg mn ", "windows-1251"},
        {" el ", "windows-1253"},
        {" tr az ", "windows-1254"},
        {" he yi ", "windows-1255"},
        {" ar fa ur ", "windows-1256"},
        {" et lv lt ", "windows-1257"},
        {" vi ", "windows-1258"},
        {" th ", "windows-874"},
        {" ja ", "windows-932"},
        {" ko ", "windows-949"},
    };
    if (lang == "zh")
        return (territory == "TW" || territory == "HK" || territory == "MO") ? "windows-950" : "windows-936";
    // Must come before the table, which lists sr as Cyrillic: "sr_RS@latin" gives windows-1250,
    // plain "sr_RS" windows-1251.
    if (lang == "sr" && locale.find("@latin") != std::string_view::npos)
        return "windows-1250";
    // The spaces on both sides make the search match whole codes only, so every code in the table
    // needs one before and after it.
    const std::string key = " " + lang + " ";
    for (const Entry& e : table)
        if (std::string_view(e.langs).find(key) != std::string_view::npos)
            return e.page;
    return "windows-1252";
}

const std::string& SystemCodePage()
{
    if (!g_override.empty())
        return g_override;
    // Worked out once, at the first call without an override; later changes to the environment
    // have no effect.
    static const std::string fromLocale = CodePageForLocale(LocaleName()); // the locale is the process's
    return fromLocale;
}

void SetSystemCodePage(std::string_view icuName)
{
    g_override = icuName;
}

void FromSystemCharsetInto(std::string_view s, std::string& out)
{
    UConverter* conv = IsAscii(s) ? nullptr : Converter();
    if (!conv) {
        out.assign(s);
        return;
    }
    thread_local std::u16string wide;
    // Room for two UTF-16 units per byte and a little over: 10 bytes get 24 units. The buffer is
    // kept per thread to save allocations.
    wide.resize(s.size() * 2 + 4);
    UErrorCode err = U_ZERO_ERROR;
    ucnv_reset(conv);
    const int32_t wn = ucnv_toUChars(conv, wide.data(), static_cast<int32_t>(wide.size()), s.data(),
                                     static_cast<int32_t>(s.size()), &err);
    if (U_FAILURE(err)) {
        out.assign(s);
        return;
    }
    // One UTF-16 unit needs at most three bytes of UTF-8; a surrogate pair needs four for its two
    // units.
    out.resize(static_cast<size_t>(wn) * 3 + 4);
    int32_t n = 0;
    UErrorCode err8 = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &n, wide.data(), wn, &err8);
    if (U_FAILURE(err8)) {
        out.assign(s);
        return;
    }
    out.resize(static_cast<size_t>(n));
}

std::string FromSystemCharset(std::string_view s)
{
    std::string out;
    FromSystemCharsetInto(s, out);
    return out;
}

std::string ToSystemCharset(std::string_view s)
{
    UConverter* conv = IsAscii(s) ? nullptr : Converter();
    if (!conv)
        return std::string(s);
    // UTF-8 never decodes to more UTF-16 units than it has bytes.
    std::u16string wide(s.size() + 4, u'\0');
    int32_t wn = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8(wide.data(), static_cast<int32_t>(wide.size()), &wn, s.data(), static_cast<int32_t>(s.size()), &err);
    if (U_FAILURE(err))
        return std::string(s); // not UTF-8
    std::string out(static_cast<size_t>(wn) * 4 + 4, '\0');
    ucnv_reset(conv);
    // A character the code page lacks fails the line, so that it is kept whole rather than saved as '?'.
    ucnv_setFromUCallBack(conv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    // ICU functions return at once when err already holds a failure, so it is cleared before the
    // conversion.
    err = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()), wide.data(), wn, &err);
    if (U_FAILURE(err))
        return std::string(s);
    out.resize(static_cast<size_t>(n));
    return out;
}

} // namespace kit
