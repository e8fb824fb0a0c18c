// Cost of one lookup per data line, the search's inner loop: the prepared matcher for each kind, and
// the plain lookups it must agree with, on a line of a typical customer file.
#include "search/LineFields.h"
#include "search/LineMatcher.h"
#include "search/Lookups.h"
#include "search/SplitCsv.h"

#include <benchmark/benchmark.h>

namespace {

// The line with every field quoted, which is also its row text for the plain lookups.
std::string SampleRow()
{
    const std::vector<std::string> fields = {"104233", "Smithson", "Anne-Marie", "42 High Street", "Leeds",
                                             "LS1 4AB", "anne.smithson@example.com", "2019-03-04", "Customer",
                                             "Gold, since 2011"};
    return RowText(fields, fields.size());
}

const char* const kKindNames[] = {"Contains", "StartsWith", "Exact", "Soundex", "Metaphone"};

void BM_LineMatcher(benchmark::State& state)
{
    const auto lookup = static_cast<LookupKind>(state.range(0));
    const std::string row = SampleRow();
    // Column terms are for the text lookups only.
    const std::unique_ptr<LineMatcher> m = ComparesSoundCodes(lookup)
        ? LineMatcher::Make("jones,brown", lookup, MatchMode::All, 9)
        : LineMatcher::Make("jones,c==leeds", lookup, MatchMode::All, 9);
    m->SetDelimiter(',');
    LineFields fields;
    for (auto _ : state)
        benchmark::DoNotOptimize(m->MatchesLine(row, fields));
    state.SetLabel(kKindNames[state.range(0)]);
}
BENCHMARK(BM_LineMatcher)->DenseRange(0, 4);

void BM_LineMatcherPlainTerm(benchmark::State& state)
{
    const auto lookup = static_cast<LookupKind>(state.range(0));
    const std::string row = SampleRow();
    const std::unique_ptr<LineMatcher> m = LineMatcher::Make("jones", lookup, MatchMode::Any, 9);
    m->SetDelimiter(',');
    LineFields fields;
    for (auto _ : state)
        benchmark::DoNotOptimize(m->MatchesLine(row, fields));
    state.SetLabel(kKindNames[state.range(0)]);
}
BENCHMARK(BM_LineMatcherPlainTerm)->DenseRange(0, 4);

void BM_PlainLookup(benchmark::State& state)
{
    const auto lookup = static_cast<LookupKind>(state.range(0));
    const std::string row = SampleRow();
    const std::vector<std::string> terms = {"jones"};
    for (auto _ : state)
        benchmark::DoNotOptimize(LookupByKind(lookup, row, terms, MatchMode::Any, 9));
    state.SetLabel(kKindNames[state.range(0)]);
}
BENCHMARK(BM_PlainLookup)->DenseRange(0, 4);

} // namespace
