/*
 * Translates between plain text and a bracketed markup. DeQtf escapes text so that it reads as
 * itself inside markup; Convert parses markup in one pass and writes HTML or plain text, as its
 * template argument says. Open groups are kept on a stack of closing tags, so the innermost ends
 * first. Passing DeQtf's result to QtfToPlain gives the text back.
 */
#include "kit/core/Qtf.h"

#include <vector>

namespace kit {

std::string DeQtf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            out.push_back('&');
        } else {
            const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            // Bytes from 0x80 up pass unescaped, which keeps UTF-8 sequences whole. "a*b" becomes
            // "a`*b".
            if (c >= '!' && c <= 0x7f && !alnum)
                out.push_back('`');
            out.push_back(ch);
        }
    }
    return out;
}

namespace {

void AppendEscaped(std::string& html, char c)
{
    switch (c) {
    case '<': html += "&lt;"; break;
    case '>': html += "&gt;"; break;
    case '&': html += "&amp;"; break;
    case '"': html += "&quot;"; break;
    case ' ': html += "&nbsp;"; break; // keep blanks as the markup writes them
    default: html.push_back(c);
    }
}

template <bool Html>
std::string Convert(std::string_view q)
{
    std::string out;
    // One entry for each open group; plain output pushes empty strings, so that a "]" still finds
    // its group and is not printed.
    std::vector<std::string> closers;
    for (size_t i = 0; i < q.size(); ++i) {
        const char c = q[i];
        // A backtick as the very last byte has nothing to escape and is printed as it is.
        if (c == '`' && i + 1 < q.size()) {
            if (Html)
                AppendEscaped(out, q[++i]);
            else
                out.push_back(q[++i]);
        } else if (c == '&') {
            out += Html ? "<br>" : "\n";
        } else if (c == '[') {
            // Format letters up to the first blank, then the group's text.
            std::string open, close;
            ++i;
            while (i < q.size() && q[i] != ' ' && q[i] != ']') {
                if (q[i] == '*') {
                    open += "<b>";
                    // Closing tags go in front, so a group that opens bold and then italic closes
                    // italic first.
                    close.insert(0, "</b>");
                } else if (q[i] == '/') {
                    open += "<i>";
                    close.insert(0, "</i>");
                } else if (q[i] == '_') {
                    open += "<u>";
                    close.insert(0, "</u>");
                } else if (q[i] == '@' && i + 1 < q.size() && q[i + 1] >= '0' && q[i + 1] <= '9') {
                    static const char* colours[] = {"#000000", "#808080", "#ffffff", "#c00000", "#008000",
                                                    "#0000c0", "#c00060", "#c08000", "#008080", "#800080"};
                    open += std::string("<span style=\"color:") + colours[q[i + 1] - '0'] + "\">";
                    close.insert(0, "</span>");
                    ++i;
                }
                ++i;
            }
            // The bracket came before a blank, so "[*]" yields nothing. Otherwise i rests on the
            // blank that ends the letters, and the loop's own step passes over it.
            if (i < q.size() && q[i] == ']') { // empty group
                continue;
            }
            if (Html)
                out += open;
            closers.push_back(Html ? close : std::string());
        } else if (c == ']' && !closers.empty()) {
            out += closers.back();
            closers.pop_back();
        } else if (Html) {
            AppendEscaped(out, c);
        } else {
            out.push_back(c);
        }
    }
    // Groups still open at the end of the text are closed here, so each opened tag gets its
    // closing one.
    while (!closers.empty()) {
        out += closers.back();
        closers.pop_back();
    }
    return out;
}

} // namespace

std::string QtfToHtml(std::string_view qtf)
{
    return Convert<true>(qtf);
}

std::string QtfToPlain(std::string_view qtf)
{
    return Convert<false>(qtf);
}

} // namespace kit
