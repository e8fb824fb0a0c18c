/*
 * Turns RTF into one HTML string in a single forward pass. Read walks the input and hands control
 * words, control symbols and plain bytes to their handlers, which change the current state st_ or
 * add text to the open paragraph as runs of equal format. Braces push and pop st_, so formatting,
 * alignment and the current destination end with their group. EndParagraph renders its runs at
 * once, so the font and colour tables must come before the text that uses them. The body's default
 * font is looked up last, when the whole input has been read.
 */
#include "kit/core/RtfReader.h"

#include <unicode/ucnv.h>

#include <array>
#include <cstdio>
#include <iterator>
#include <memory>
#include <utility>

namespace kit {

namespace {

// Covers ASCII letters only, so the result depends neither on the locale nor on whether char is
// signed.
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Takes both cases of a to f; -1 marks anything else, by which ControlSymbol knows a broken
// escape.
int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Chooses the length by range and spreads the bits from the top down: U+20AC takes the three-byte
// branch and gives E2 82 AC. It does not check for surrogates; Unicode() joins or drops them
// first.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Converts through ICU. A code page ICU cannot open falls back to windows-1252; if that or the
// conversion fails, the result is one "?" for each input byte, so the text keeps its place.
std::string CodePageToUtf8(std::string_view bytes, const std::string& codepage)
{
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UConverter, void (*)(UConverter*)> conv(ucnv_open(codepage.c_str(), &err), ucnv_close);
    if (U_FAILURE(err) || !conv) {
        err = U_ZERO_ERROR;
        conv.reset(ucnv_open("windows-1252", &err));
        if (U_FAILURE(err) || !conv)
            return std::string(bytes.size(), '?');
    }
    // Room for four UTF-8 bytes per input byte. A result that still did not fit would be a failure
    // below, not a cut text.
    std::string out(bytes.size() * 4 + 4, '\0');
    err = U_ZERO_ERROR;
    const int32_t n = ucnv_toAlgorithmic(UCNV_UTF8, conv.get(), out.data(), static_cast<int32_t>(out.size()),
                                         bytes.data(), static_cast<int32_t>(bytes.size()), &err);
    if (U_FAILURE(err))
        return std::string(bytes.size(), '?');
    out.resize(static_cast<size_t>(n));
    return out;
}

// Quotes are escaped too, and LF, which \line adds to a run, becomes a line break element.
void AppendEscaped(std::string& html, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '&': html += "&amp;"; break;
        case '"': html += "&quot;"; break;
        case '\n': html += "<br>"; break;
        default: html.push_back(c);
        }
    }
}

// Destinations whose text is not part of the shown document.
constexpr std::array kSkippedDestinations = {
    "stylesheet", "info",   "pict",      "object",  "header",  "headerl", "headerr",   "headerf",  "footer",
    "footerl",    "footerr", "footerf",  "footnote", "fldinst", "listtable", "listoverridetable", "rsidtbl",
    "generator",  "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "bkmkstart",
    "bkmkend",    "template", "revtbl",  "filetbl", "pntext",  "pntxta",  "pntxtb"};

struct CharWord {
    const char* word;
    const char* text;
};

// Paragraph alignments in the order of State::align.
constexpr std::array kAlignWords = {"ql", "qc", "qr", "qj"};

// Control words that stand for one character.
constexpr CharWord kCharWords[] = {
    {"tab", "\t"},         {"line", "\n"},        {"emdash", "\u2014"},    {"endash", "\u2013"},
    {"bullet", "\u2022"},  {"lquote", "\u2018"},  {"rquote", "\u2019"},    {"ldblquote", "\u201C"},
    {"rdblquote", "\u201D"},
};

// Font families of the font table as generic CSS families.
constexpr CharWord kFamilyWords[] = {
    {"fswiss", "sans-serif"}, {"froman", "serif"}, {"fmodern", "monospace"}, {"fscript", "cursive"},
    {"fdecor", "fantasy"},
};

} // namespace

std::string RtfReader::ToHtml(std::string_view rtf)
{
    return RtfReader(rtf).Read();
}

// Keeps a view of the input, not a copy, so the bytes must outlive the reader.
RtfReader::RtfReader(std::string_view rtf)
    : in_(rtf)
{
}

// True inside the font and colour tables as well as in skipped groups, so code that fills those
// tables must test for them before it asks this.
bool RtfReader::Skipping()
{
    return st_.dest != Dest::Text;
}

std::string RtfReader::Read()
{
    while (pos_ < in_.size()) {
        const char c = in_[pos_++];
        if (c == '{') {
            // Pending bytes belong to the format in force when they were read, so they are flushed
            // before st_ is saved or restored.
            FlushBytes();
            stack_.push_back(st_);
            skipchars_ = 0;
        } else if (c == '}') {
            FlushBytes();
            if (!stack_.empty()) { // a stray closing brace is ignored
                st_ = stack_.back();
                stack_.pop_back();
            }
            skipchars_ = 0;
        } else if (c == '\\') {
            if (pos_ >= in_.size())
                break;
            if (IsLetter(in_[pos_])) {
                const size_t start = pos_;
                while (pos_ < in_.size() && IsLetter(in_[pos_]))
                    ++pos_;
                const std::string_view word = in_.substr(start, pos_ - start);
                bool negative = false, hasParam = false;
                long long param = 0;
                // A hyphen belongs to the number only when a digit follows; otherwise it stays in
                // the input as text.
                if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && IsDigit(in_[pos_ + 1])) {
                    negative = true;
                    ++pos_;
                }
                while (pos_ < in_.size() && IsDigit(in_[pos_])) {
                    hasParam = true;
                    // Stops adding digits once there are nine significant ones, so the value and
                    // its negative fit an int; further digits are read but dropped: 12345678901
                    // gives 123456789.
                    if (param < 100000000)
                        param = param * 10 + (in_[pos_] - '0');
                    ++pos_;
                }
                // One space ends a control word and is part of it; a second space is text.
                if (pos_ < in_.size() && in_[pos_] == ' ')
                    ++pos_;
                ControlWord(word, hasParam, static_cast<int>(negative ? -param : param));
            } else {
                ControlSymbol(in_[pos_++]);
            }
        } else if (c == '\r' || c == '\n') {
            // line ends in the source mean nothing
        } else {
            Byte(c);
        }
    }
    // Text after the last \par has no closing word of its own, so it is made a paragraph here.
    FlushBytes();
    if (!para_.empty())
        EndParagraph();

    std::string html = "<html><body";
    if (const std::string css = FontCss(deffont_); !css.empty())
        html += " style=\"" + css + "\"";
    html += ">" + body_ + "</body></html>";
    return html;
}

void RtfReader::ControlWord(std::string_view w, bool hasParam, int param)
{
    FlushBytes();
    if (skipchars_ > 0 && w != "u") {
        --skipchars_;
        return;
    }
    // Toggle words switch on without a number and off with 0: \b and \b1 set bold, \b0 clears it.
    const bool on = !hasParam || param != 0;

    // Words that open a destination or set document properties, read even where text is skipped.
    if (w == "fonttbl") {
        // The destination holds until the closing brace brings back the saved state.
        st_.dest = Dest::FontTable;
        return;
    }
    if (w == "colortbl") {
        st_.dest = Dest::ColourTable;
        colour_ = Colour{};
        return;
    }
    for (const char* d : kSkippedDestinations) {
        if (w == d) {
            st_.dest = Dest::Skip;
            return;
        }
    }
    if (w == "ansicpg" && hasParam) {
        codepage_ = "windows-" + std::to_string(param);
        return;
    }
    if (w == "deff" && hasParam) {
        deffont_ = param;
        return;
    }
    if (w == "uc" && hasParam) {
        st_.uc = param < 0 ? 0 : param;
        return;
    }

    // \f chooses the entry that the following family word and name bytes fill; the map creates it
    // on first use.
    if (st_.dest == Dest::FontTable) {
        if (w == "f" && hasParam)
            fontdef_ = param;
        for (const CharWord& fw : kFamilyWords) {
            if (w == fw.word)
                fonts_[fontdef_].family = fw.text;
        }
        return;
    }
    if (st_.dest == Dest::ColourTable) {
        // Clamped to one byte, so that RunHtml can print each part as two hex digits.
        const int v = param < 0 ? 0 : (param > 255 ? 255 : param);
        if (w == "red")
            colour_.red = v, colour_.set = true;
        else if (w == "green")
            colour_.green = v, colour_.set = true;
        else if (w == "blue")
            colour_.blue = v, colour_.set = true;
        return;
    }
    if (w == "u" && hasParam) {
        // The parameter is a signed 16-bit number, so values from 0x8000 up are written as
        // negatives: -10179 becomes 55357, which is 0xD83D.
        Unicode(static_cast<char32_t>(param < 0 ? param + 65536 : param));
        skipchars_ = st_.uc;
        return;
    }
    if (Skipping())
        return;

    if (w == "par" || w == "sect" || w == "page") {
        EndParagraph();
    } else if (w == "pard") {
        st_.align = 0;
    } else if (w == "plain") {
        st_.chr = Format{};
    } else if (w == "b") {
        st_.chr.bold = on;
    } else if (w == "i") {
        st_.chr.italic = on;
    } else if (w == "ul") {
        st_.chr.underline = on;
    } else if (w == "ulnone") {
        st_.chr.underline = false;
    } else if (w == "fs") {
        st_.chr.halfpoints = hasParam && param > 0 ? param : 0;
    } else if (w == "cf") {
        st_.chr.colour = hasParam && param > 0 ? param : 0;
    } else if (w == "f" && hasParam) {
        st_.chr.font = param;
    } else {
        // The index in kAlignWords is the value stored, and EndParagraph uses it as an index
        // again, so both tables must keep the same order.
        for (size_t a = 0; a < kAlignWords.size(); ++a) {
            if (w == kAlignWords[a]) {
                st_.align = static_cast<int>(a);
                return;
            }
        }
        for (const CharWord& cw : kCharWords) {
            if (w == cw.word) {
                AddText(cw.text);
                return;
            }
        }
    }
}

void RtfReader::ControlSymbol(char c)
{
    // Handled before the flush below, so that neighbouring hex escapes gather in bytes_ and are
    // converted together. \'e9 gives 14 * 16 + 9 = 233.
    if (c == '\'') {
        const int hi = pos_ < in_.size() ? HexValue(in_[pos_]) : -1;
        const int lo = pos_ + 1 < in_.size() ? HexValue(in_[pos_ + 1]) : -1;
        if (hi < 0 || lo < 0)
            return; // a broken escape is dropped
        pos_ += 2;
        Byte(static_cast<char>(hi * 16 + lo));
        return;
    }
    FlushBytes();
    // The word after \* is still looked up, so a table word there replaces Skip with its own
    // destination.
    if (c == '*') { // an optional destination this reader does not know
        st_.dest = Dest::Skip;
        return;
    }
    if (skipchars_ > 0) {
        --skipchars_;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}': Byte(c); break;
    case '~': AddText("\u00A0"); break;
    case '_': AddText("\u2011"); break;
    case '\n':
    case '\r':
        if (!Skipping())
            EndParagraph();
        break;
    default: break; // \- optional hyphen and unknown symbols
    }
}

// Takes one byte of text, whether plain or escaped. Fallback bytes are dropped before anything
// else, so they neither reach a table nor break a surrogate pair.
void RtfReader::Byte(char c)
{
    if (skipchars_ > 0) {
        --skipchars_;
        return;
    }
    if (st_.dest == Dest::FontTable) {
        Font& font = fonts_[fontdef_];
        // After the ";" the entry is closed, and stray characters between entries do not get into
        // its name.
        if (c == ';')
            font.complete = true;
        else if (!font.complete)
            font.name.push_back(c);
        return;
    }
    if (st_.dest == Dest::ColourTable) {
        // Each ";" closes one entry, even an empty one, which keeps the indexes right:
        // ";\red255\green0\blue0;" gives an unset entry 0 and red as entry 1.
        if (c == ';') {
            colours_.push_back(colour_);
            colour_ = Colour{};
        }
        return;
    }
    if (Skipping())
        return;
    if (static_cast<unsigned char>(c) >= 0x80) {
        bytes_.push_back(c);
        return;
    }
    FlushBytes();
    // An ordinary character between two surrogate halves parts them, so the first half is
    // forgotten.
    high_ = 0;
    AddText(std::string_view(&c, 1));
}

void RtfReader::Unicode(char32_t c)
{
    if (Skipping())
        return;
    if (c > 0xFFFF) {
        high_ = 0;
        return; // \u holds 16 bits: anything beyond is no character
    }
    if (c >= 0xD800 && c < 0xDC00) {
        high_ = static_cast<char16_t>(c);
        return;
    }
    if (c >= 0xDC00 && c < 0xE000) {
        if (high_ == 0)
            return; // a lone low surrogate is no character
        // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        c = 0x10000 + ((static_cast<char32_t>(high_) - 0xD800) << 10) + (c - 0xDC00);
    }
    high_ = 0;
    std::string s;
    AppendUtf8(s, c);
    AddText(s);
}

void RtfReader::FlushBytes()
{
    if (bytes_.empty())
        return;
    const std::string text = CodePageToUtf8(bytes_, codepage_);
    bytes_.clear();
    AddText(text);
}

// Extends the last run while the format is unchanged, so a switch on and off with no text between
// leaves no extra run.
void RtfReader::AddText(std::string_view utf8)
{
    if (!para_.empty() && para_.back().chr == st_.chr)
        para_.back().text += utf8;
    else
        para_.push_back(Run{st_.chr, std::string(utf8)});
}

// Alignment is read from st_ now, so the value in force at the paragraph's end applies to the
// whole of it. Callers check that the text is shown.
void RtfReader::EndParagraph()
{
    FlushBytes();
    if (para_.empty()) // an empty paragraph still takes a line of its own size
        para_.push_back(Run{st_.chr, "\u00A0"});
    static const char* aligns[] = {"", ";text-align:center", ";text-align:right", ";text-align:justify"};
    body_ += "<p style=\"margin:0;white-space:pre-wrap";
    body_ += aligns[st_.align];
    body_ += "\">";
    for (const Run& run : para_)
        body_ += RunHtml(run);
    body_ += "</p>\n";
    para_.clear();
}

// Gives one declaration without a closing semicolon, such as font-family:'Arial',sans-serif, or an
// empty string when the font is unknown or has neither name nor family.
std::string RtfReader::FontCss(int font) const
{
    const auto it = fonts_.find(font);
    if (it == fonts_.end())
        return {};
    // The name's bytes are in the document's code page, like its text.
    std::string name;
    for (char c : CodePageToUtf8(it->second.name, codepage_)) {
        // The name stands in single quotes inside a double-quoted style attribute, so characters
        // that could end either of them or start markup are left out.
        if (c != '\'' && c != '"' && c != ';' && c != '<' && c != '>' && c != '&' && c != '\\')
            name.push_back(c);
    }
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    while (!name.empty() && name.front() == ' ')
        name.erase(0, 1);
    std::string css;
    if (!name.empty())
        css = "'" + name + "'";
    if (!it->second.family.empty())
        css += (css.empty() ? "" : ",") + it->second.family;
    return css.empty() ? css : "font-family:" + css;
}

std::string RtfReader::RunHtml(const Run& run) const
{
    const Format& f = run.chr;
    std::string style;
    // The default font already stands on the body, so runs in it need no style.
    if (f.font >= 0 && f.font != deffont_) {
        if (std::string css = FontCss(f.font); !css.empty())
            style += css + ";";
    }
    if (f.halfpoints > 0) {
        // Sizes are in half points: 23 gives 11.5pt, 24 gives 12pt.
        style += "font-size:" + std::to_string(f.halfpoints / 2);
        style += f.halfpoints % 2 ? ".5pt;" : "pt;";
    }
    const size_t colour = static_cast<size_t>(f.colour);
    // An index past the table or an entry without components leaves the view's own colour.
    if (f.colour > 0 && colour < colours_.size() && colours_[colour].set) {
        const Colour& c = colours_[colour];
        // Exactly "#", six digits and the closing NUL, given parts from 0 to 255.
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.red, c.green, c.blue);
        style += std::string("color:") + hex + ";";
    }
    std::string html;
    if (!style.empty()) {
        // Each part above ends in a semicolon; the last one is removed.
        style.pop_back();
        html += "<span style=\"" + style + "\">";
    }
    const std::pair<bool, std::string> tags[] = {{f.bold, "b"}, {f.italic, "i"}, {f.underline, "u"}};
    for (const auto& [on, tag] : tags)
        html += on ? "<" + tag + ">" : "";
    AppendEscaped(html, run.text);
    // Closed in reverse order so that the elements nest properly.
    for (auto it = std::rbegin(tags); it != std::rend(tags); ++it)
        html += it->first ? "</" + it->second + ">" : "";
    if (!style.empty())
        html += "</span>";
    return html;
}

} // namespace kit
