// Cost of one lookup per data row, the search's inner loop: the prepared matcher for each kind, and
// the plain lookups it must agree with, on a row of a typical customer file.
#include "search/Lookups.h"
#include "search/RowMatcher.h"
#include "search/SplitCsv.h"

#include <benchmark/benchmark.h>

namespace {

std::string SampleRow()
{
    const std::vector<std::string> fields = {"104233", "Smithson", "Anne-Marie", "42 High Street", "Leeds",
                                             "LS1 4AB", "anne.smithson@example.com", "2019-03-04", "Customer",
                                             "Gold, since 2011"};
    return RowText(fields, fields.size());
}

const char* const kKindNames[] = {"Contains", "StartsWith", "Exact", "Soundex", "Metaphone"};

void BM_RowMatcher(benchmark::State& state)
{
    const int lookup = static_cast<int>(state.range(0));
    const std::string row = SampleRow();
    RowMatcher matcher("jones,c==leeds", lookup == 3 || lookup == 4 ? 0 : lookup, 1, 9);
    RowMatcher phonetic("jones,brown", lookup, 1, 9);
    RowMatcher& m = lookup >= 3 ? phonetic : matcher;
    for (auto _ : state)
        benchmark::DoNotOptimize(m.Matches(row));
    state.SetLabel(kKindNames[lookup]);
}
BENCHMARK(BM_RowMatcher)->DenseRange(0, 4);

void BM_RowMatcherPlainTerm(benchmark::State& state)
{
    const int lookup = static_cast<int>(state.range(0));
    const std::string row = SampleRow();
    RowMatcher m("jones", lookup, 0, 9);
    for (auto _ : state)
        benchmark::DoNotOptimize(m.Matches(row));
    state.SetLabel(kKindNames[lookup]);
}
BENCHMARK(BM_RowMatcherPlainTerm)->DenseRange(0, 4);

void BM_PlainLookup(benchmark::State& state)
{
    const int lookup = static_cast<int>(state.range(0));
    const std::string row = SampleRow();
    const std::vector<std::string> terms = {"jones"};
    for (auto _ : state)
        benchmark::DoNotOptimize(LookupByKind(lookup, row, terms, 0, 9));
    state.SetLabel(kKindNames[lookup]);
}
BENCHMARK(BM_PlainLookup)->DenseRange(0, 4);

} // namespace
