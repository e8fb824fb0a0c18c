// Any criteria, lookup, match mode, code length and rows: the prepared matcher answers as the plain
// lookups do for every row text (fields of any bytes, as the search builds it), and raw bytes are safe.
#include "kit/core/Text.h"
#include "search/Lookups.h"
#include "search/RowMatcher.h"
#include "search/SplitCsv.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

std::string Hex(std::string_view bytes)
{
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    return out;
}

void Check(RowMatcher& matcher, int lookup, const std::string& criteria, const std::vector<std::string>& terms,
           int mode, int codelength, const std::string& row)
{
    const bool got = matcher.Matches(row), want = LookupByKind(lookup, row, terms, mode, codelength);
    if (got != want) {
        fprintf(stderr, "matcher %d, lookup %d: criteria [%s] lookup %d mode %d codelength %d row [%s]\n", got, want,
                Hex(criteria).c_str(), lookup, mode, codelength, Hex(row).c_str());
        abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int lookup = in.ConsumeIntegralInRange(-1, 6);
    const int mode = in.ConsumeIntegralInRange(-1, 2);
    const int codelength = in.ConsumeIntegralInRange(-1, 12);
    const bool raw = in.ConsumeBool();
    std::string criteria = in.ConsumeRandomLengthString(64);
    // The search lower-cases the criteria; raw criteria hold any bytes at all.
    if (!raw)
        criteria = kit::ToLower(kit::TrimBoth(criteria));
    std::vector<std::string> terms = kit::Split(criteria, ",", true);
    if (lookup >= 1 && lookup <= 4)
        TrimTerms(terms);
    RowMatcher matcher(criteria, lookup, mode, codelength);
    if (matcher.Terms() != terms)
        abort();
    // Several rows through one matcher: nothing of one row may stay behind for the next.
    while (in.remaining_bytes() > 0) {
        const std::string text = in.ConsumeRandomLengthString(256);
        if (in.ConsumeBool()) {
            // The search passes only row texts; other bytes must be safe, but need not answer alike.
            matcher.Matches(text);
        } else {
            const std::vector<std::string> fields = SplitCsv(text, '\t');
            Check(matcher, lookup, criteria, terms, mode, codelength, RowText(fields, fields.size()));
        }
    }
    return 0;
}
