#pragma once
// The sound-code lookups, Soundex and Metaphone, as a LineMatcher: every field's code against every
// term's code. Most fields cannot give a term's code, and are passed over without being coded: a
// Soundex code begins with the field's first byte, and a Metaphone code's bytes come from bytes of the
// field, in their order.
#include "search/LineMatcher.h"

#include <cstdint>

class SoundMatcher final : public LineMatcher {
public:
    SoundMatcher(std::string_view criteria, LookupKind kind, MatchMode mode, int codelength);

private:
    struct ByteSet {
        uint64_t bits[4] = {0, 0, 0, 0};
        void Add(unsigned char c) { bits[c >> 6] |= uint64_t{1} << (c & 63); }
        bool Meets(const ByteSet& o) const
        {
            return (bits[0] & o.bits[0]) | (bits[1] & o.bits[1]) | (bits[2] & o.bits[2]) | (bits[3] & o.bits[3]);
        }
    };

    struct Term {
        std::string code;
        std::string anchor;      // see LineAnchors; empty: none
        bool filtered = false;   // Metaphone: needs holds, per byte of the code, the bytes that can give it
        std::vector<ByteSet> needs;
        uint64_t sets = 0;           // the needs as bits of classes_
        std::vector<uint64_t> order; // the same, one for each byte of the code in its order
    };

    Outcome Prepare(const std::string& text) override;
    void PrepareMetaphoneClasses();
    void PrepareSoundexFirsts();
    // No when the line, as the split will read it, cannot match: Soundex needs a field that begins with
    // a code's first byte.
    LineAnswer ByText(std::string_view line) override;
    bool ByFields(LineFields& line) override;
    // False when the trimmed field, before lower-casing, cannot give a code that a term not yet found
    // in the line stands in.
    bool FieldMayMatch(std::string_view word) const;
    bool MayMatchByFirstByte(std::string_view word) const; // Soundex
    bool MayMatchByBytes(std::string_view word) const;     // Metaphone
    bool MayMatchByClasses(std::string_view word) const;   // Metaphone with positionsOn_

    LookupKind kind_;
    int codelength_;
    std::vector<Term> tests_;

    // Per-line scratch, kept for its memory.
    std::string work_, code_;
    std::vector<char> done_;
    std::string firsts_;      // Soundex: the first bytes of the codes, lower-cased where letters
    bool blankCodes_ = false; // Soundex: a term coded kBlankSoundex, as blank fields are
    bool settled_ = false;           // Metaphone: every term's code has the full length
    std::vector<std::string> codes_; // the terms' codes
    bool positionsOn_ = false; // Metaphone with every code in ASCII: fields are filtered by classes_
    uint64_t classes_[256] = {}; // per byte: bit k when it is in set k; bit 63 outside ASCII
};
