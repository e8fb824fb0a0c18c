// Any criteria, lookup, match mode, code length, delimiter and lines: the search's matcher answers as
// the reference path does (the plain lookup over the line's row text), and a line it takes is split as
// the reference splits it. No files: lines go straight to both.
#include "kit/core/Text.h"
#include "search/LineFields.h"
#include "search/LineMatcher.h"
#include "search/SplitCsv.h"
#include "HexBytes.h"
#include "ReferenceLine.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int lookup = in.ConsumeIntegralInRange(-1, 6);
    const int mode = in.ConsumeIntegralInRange(-1, 2);
    const int codelength = in.ConsumeIntegralInRange(-1, 12);
    const bool raw = in.ConsumeBool();
    const int delims[] = {',', ';', '\t'}; // the delimiters a file's first line can give
    const int first = in.ConsumeIntegralInRange(0, 2);
    std::string criteria = in.ConsumeRandomLengthString(64);
    // The search lower-cases the criteria; raw criteria hold any bytes at all.
    if (!raw)
        criteria = kit::ToLower(kit::TrimBoth(criteria));
    std::vector<std::string> expected = kit::Split(criteria, ",", true);
    const std::vector<std::string> terms = expected; // the reference path keeps them untrimmed
    const LookupKind kind = LookupKindOfKey(lookup);
    const MatchMode matchMode = MatchModeOfKey(mode);
    if (kind != LookupKind::Contains)
        TrimTerms(expected);
    const std::unique_ptr<LineMatcher> matcher = LineMatcher::Make(criteria, kind, matchMode, codelength);
    if (matcher->Terms() != expected)
        abort();
    // Several lines through one matcher, now and then from a file of another delimiter: nothing of one
    // line or file may stay behind for the next.
    LineFields fields;
    int delim = delims[first];
    matcher->SetDelimiter(delim);
    while (in.remaining_bytes() > 0) {
        const std::string text = in.ConsumeRandomLengthString(256);
        if (in.ConsumeIntegralInRange(0, 7) == 0) {
            delim = delims[in.ConsumeIntegralInRange(0, 2)];
            matcher->SetDelimiter(delim);
        }
        // Lines come to the matcher without their line feed.
        for (const std::string& line : kit::Split(text, "\n", true)) {
            const bool got = matcher->MatchesLine(line, fields);
            const bool want = ReferenceLineMatches(line, delim, kind, terms, matchMode, codelength);
            const bool sameFields =
                !got || std::vector<std::string>(fields.Fields().begin(), fields.Fields().end()) == SplitCsv(line, delim);
            if (got != want || !sameFields) {
                fprintf(stderr, "matcher %d, reference %d, fields %s: criteria [%s] lookup %d mode %d codelength %d "
                        "delimiter %d line [%s]\n", got, want, sameFields ? "same" : "differ",
                        HexBytes(criteria).c_str(), lookup, mode, codelength, delim, HexBytes(line).c_str());
                abort();
            }
        }
    }
    return 0;
}
