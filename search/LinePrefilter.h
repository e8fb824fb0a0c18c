#pragma once
// Finds, in a buffer of whole lines as read from a file, the lines that may match, before any of them
// is split: a search without regard to ASCII case for the matcher's anchors (LineMatcher::Anchors).
// It never drops a line that the split and the matcher could match. The bytes they change before they
// compare are covered so: a buffer holding a NUL byte (dropped by the split, so it can join text) is
// given back whole; "İ" (U+0130) and "K" (U+212A), whose lower case is ASCII "i" and "k", put their
// line among the candidates when an anchor holds that letter; and where the matcher drops double
// quotes inside fields (quotesJoin), a quote run between two bytes an anchor holds does too. Every
// other character lower-cases to bytes outside ASCII, and white space, outer quotes and doubled
// quotes only remove bytes around or between quote-free stretches, which anchors never span.
#include <cstddef>
#include <string>
#include <vector>

// What the raw bytes of a line that can match must hold, as a matcher knows it from its terms.
struct LineAnchors {
    // Compared without regard to ASCII case: in mode Any one of them, in mode All the one. Empty when no
    // such text is known. ASCII, and no double quote.
    std::vector<std::string> texts;
    // The matcher drops double quotes between the bytes an anchor is sought in (Starts With and Exact
    // Match remove every quote), so quotes inside a line can join an anchor's parts.
    bool quotesJoin = false;
    // A line holding a byte outside ASCII can match without an anchor (Soundex: such bytes can begin a
    // field's code).
    bool nonAscii = false;
    // With nonAscii, for anchors of one byte: an anchor, and a byte outside ASCII, counts only where a
    // field can begin (Soundex: a field's code begins with its first byte); see FindFieldStart.
    bool fieldStarts = false;
};

class LinePrefilter {
public:
    LinePrefilter() = default;
    explicit LinePrefilter(const LineAnchors& anchors);
    bool Active() const { return !needles_.empty(); }
    // Sets the delimiter of the file whose lines come next.
    void SetDelimiter(int delim);
    // Offsets in [0, n) of bytes on lines that may match, ascending, several on one line possible.
    // False when every line must be taken.
    bool Find(const char* p, size_t n, std::vector<size_t>& hits) const;

private:
    void FindNeedle(const char* p, size_t n, const std::string& needle, std::vector<size_t>& hits) const;
    void FindJoins(const char* p, size_t n, std::vector<size_t>& hits) const;
    void FindNonAscii(const char* p, size_t n, std::vector<size_t>& hits) const;
    void FindFieldStarts(const char* p, size_t n, std::vector<size_t>& hits) const;

    std::vector<std::string> needles_;
    bool quotesJoin_ = false;
    bool nonAscii_ = false;
    std::string starts_; // fieldStarts: the anchors' bytes
    char delim_ = ',';
    bool joinBytes_[256] = {};
    char safe_[4] = {};
};

// The number of line feeds in [p, p + n).
size_t CountLineFeeds(const char* p, size_t n);

// Which kinds of bytes [p, p + n) holds: kHigh (0x80 and above), kUpper (A to Z), kNul.
constexpr unsigned kHigh = 1, kUpper = 2, kNul = 4;
unsigned FindByteKinds(const char* p, size_t n);

// The first offset in [from, n) of a byte that can begin a CSV field once trimmed, and is one of bytes
// (ASCII letters in either case) or, with high, a byte outside ASCII; n when none. Such a byte stands
// at 0, or after white space (but TAB and LF) that follows delim, a double quote, NUL, TAB, LF or 0: the
// split and the trim drop only quotes, NUL and white space before a field's first byte.
size_t FindFieldStart(const char* p, size_t n, size_t from, const std::string& bytes, bool high, char delim);
