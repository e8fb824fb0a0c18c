/*
 * Turns a word into its sound code. The word is upper-cased, CodeUpper adjusts special beginnings
 * and then walks the bytes, and CodeByte appends nothing, one or two code bytes for each and says
 * how far to move. MetaphoneCodeAsciiInto takes the same walk but gives up once no target can be
 * reached. MetaphoneSources states the rules of CodeByte and CodeUpper backwards, so a change to a
 * rule there must be carried over to it.
 */
#include "search/Metaphone.h"

#include "kit/core/Text.h"

namespace {

// Emits the code of byte i of w; returns how many positions the walk moves on.
size_t CodeByte(const MetaphoneWord& w, size_t i, std::string& code)
{
    const char c = w[i];
    switch (c) {
    case 'A': case 'E': case 'I': case 'O': case 'U':
        if (i == 0)
            code.push_back(c);
        break;
    case 'B':
        // B is silent in a final MB: LAMB gives LM, but AMBER keeps it as AMBR.
        if (!(w.Previous(i, 'M') && w.IsLast(i)))
            code.push_back('B');
        break;
    case 'C':
        // The S before has already given the sound: SCENE codes as SN.
        if (w.Previous(i, 'S') && w.FrontVowelAt(i + 1))
            break;
        if (w.At(i, "CIA"))
            code.push_back('X');
        else if (w.FrontVowelAt(i + 1))
            code.push_back('S');
        else if (w.Previous(i, 'S') && w.Next(i, 'H'))
            code.push_back('K');
        else if (w.Next(i, 'H'))
            code.push_back('X');
        else
            code.push_back('K');
        break;
    case 'D':
        // Moving on by 3 passes the G and the vowel, so that the G does not add a second J: EDGE
        // gives EJ.
        if (w.Next(i, 'G') && w.FrontVowelAt(i + 2)) {
            code.push_back('J');
            return 3;
        }
        code.push_back('T');
        break;
    case 'G':
        // GH is silent at the end or before a consonant, as in NIGHT, which gives NT. Before a
        // vowel the G goes on to the rules below: GHOST gives KST.
        if (w.Next(i, 'H') && (w.IsLast(i + 1) || !w.VowelAt(i + 2)))
            break;
        if (i > 0 && w.Next(i, 'N'))
            break;
        code.push_back(w.FrontVowelAt(i + 1) ? 'J' : 'K');
        break;
    case 'H':
        if (w.IsLast(i))
            break;
        // The rules of these letters have already dealt with the H.
        if (i > 0 && std::string_view("CGPST").find(w[i - 1]) != std::string_view::npos)
            break;
        if (w.VowelAt(i + 1))
            code.push_back('H');
        break;
    case 'F': case 'J': case 'L': case 'M': case 'N': case 'R':
        code.push_back(c);
        break;
    case 'K':
        if (i == 0 || !w.Previous(i, 'C'))
            code.push_back('K');
        break;
    case 'P':
        code.push_back(w.Next(i, 'H') ? 'F' : 'P');
        break;
    case 'Q':
        code.push_back('K');
        break;
    case 'S':
        code.push_back(w.At(i, "SH") || w.At(i, "SIO") || w.At(i, "SIA") ? 'X' : 'S');
        break;
    case 'T':
        // TCH adds nothing because the C that follows gives the X: MATCH is MX. The digit 0 is the
        // code for TH, so THIN is 0N.
        if (w.At(i, "TIA") || w.At(i, "TIO"))
            code.push_back('X');
        else if (w.At(i, "TCH"))
            break;
        else if (w.At(i, "TH"))
            code.push_back('0');
        else
            code.push_back('T');
        break;
    case 'V':
        code.push_back('F');
        break;
    case 'W': case 'Y':
        if (w.VowelAt(i + 1))
            code.push_back(c);
        break;
    case 'X':
        // The one rule that adds two bytes; it can overshoot the length, and CodeUpper cuts the
        // code back.
        code += "KS";
        break;
    case 'Z':
        code.push_back('S');
        break;
    default:
        break;
    }
    return 1;
}

} // namespace

namespace {

// Whether code is the beginning of one of the targets.
bool Begins(const std::string& code, const std::vector<std::string>& targets)
{
    for (const std::string& t : targets)
        if (t.compare(0, code.size(), code) == 0 && code.size() <= t.size())
            return true;
    return false;
}

// The code of work, upper-cased and of two bytes or more; false when it stopped early as its code could
// no longer begin one of the targets (when given).
bool CodeUpper(std::string& work, int codelength, std::string& code, const std::vector<std::string>* targets)
{
    // The view shares work's memory, so the changes made to work below show through w.
    std::string_view w = work;
    if (w.starts_with("KN") || w.starts_with("GN") || w.starts_with("PN") || w.starts_with("AE")
        || w.starts_with("WR")) {
        // The next byte becomes position 0, where a vowel is coded: KNIGHT is walked as NIGHT.
        w.remove_prefix(1);
    } else if (w.starts_with("WH")) {
        work[1] = 'W'; // the H goes: W followed by the word from its third byte
        w.remove_prefix(1);
    } else if (w.starts_with("X")) {
        work[0] = 'S';
    }
    const MetaphoneWord wordview(w);
    // A length of zero or less gives an empty code.
    const size_t length = codelength > 0 ? static_cast<size_t>(codelength) : 0;
    size_t i = 0;
    while (code.size() < length && i < w.size()) {
        // A doubled letter is coded once, except C, whose two bytes can sound different: ACCENT
        // gives AKSNT.
        if (w[i] != 'C' && wordview.Previous(i, w[i])) {
            ++i;
            continue;
        }
        const size_t before = code.size();
        i += CodeByte(wordview, i, code);
        if (code.size() > length)
            code.resize(length);
        // Only a code that has grown needs the test; an unchanged one passed it before.
        if (targets && code.size() != before && !Begins(code, *targets))
            return false;
    }
    return true;
}

} // namespace

void MetaphoneCodeInto(std::string_view word, int codelength, std::string& work, std::string& code)
{
    code.clear();
    const std::string_view trimmed = kit::TrimView(word);
    if (trimmed.empty())
        return;
    // The untrimmed word is coded, so a leading blank holds position 0 and the rules for
    // beginnings do not apply: " KNOT" gives KNT, "KNOT" gives NT.
    kit::ToUpperInto(word, work);
    // This result is not cut to codelength.
    if (trimmed.size() == 1) {
        code = work;
        return;
    }
    CodeUpper(work, codelength, code, nullptr);
}

bool MetaphoneCodeAsciiInto(std::string_view trimmed, int codelength, std::string& work, std::string& code,
                            const std::vector<std::string>& targets)
{
    code.clear();
    work.resize(trimmed.size());
    unsigned char any = 0;
    for (size_t i = 0; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        // Gathering all bits lets one test after the loop find a byte outside ASCII.
        any |= static_cast<unsigned char>(c);
        work[i] = kit::UpperAscii(c);
    }
    // False means that the word was not coded here, not that its code is empty.
    if (any >= 0x80)
        return false;
    // A one-byte word is its own code and is not held against the targets. An abandoned walk
    // leaves part of a code, which is cleared so that it cannot pass for a finished one.
    if (trimmed.size() == 1)
        code = work;
    else if (trimmed.size() > 1 && !CodeUpper(work, codelength, code, &targets))
        code.clear();
    return true;
}

std::string MetaphoneCode(std::string_view word, int codelength)
{
    std::string work, code;
    MetaphoneCodeInto(word, codelength, work, code);
    return code;
}

std::string MetaphoneSources(char c)
{
    // The letter itself always counts, even one like X that no rule turns into itself, because of
    // one-byte words.
    std::string sources(1, c);
    switch (c) {
    case 'X':
        sources += "SCT";
        break;
    case 'S':
        sources += "CZX"; // X also becomes S at the start of a word
        break;
    case 'K':
        // X belongs here for the K of its KS.
        sources += "CGQX";
        break;
    case 'J':
        sources += "DG";
        break;
    case 'T':
        sources += "D";
        break;
    case 'F':
        sources += "PV";
        break;
    case '0':
        sources += "T";
        break;
    // The remaining code letters come only from themselves.
    default:
        break;
    }
    return sources;
}
