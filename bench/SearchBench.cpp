// Speed of the search over a generated tree: the per-line path (split, row text, lookup) and a
// whole search through the window, offscreen.
#include "app/quarrow3.h"
#include "kit/gui/Prompt.h"
#include "search/SplitCsv.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

// Seven fields, two of them quoted. The comma inside one pair of quotes means a cut at every comma
// would give eight.
const char* kLine = "10234,\"Smith, John\",\"221B Baker Street\",London,NW1 6XE,+44 20 7224 3688,john.smith@example.org";

void BM_SplitCsv(benchmark::State& state)
{
    // Kept outside the loop so that their storage can carry over from one pass to the next.
    std::vector<std::string> fields;
    size_t count = 0;
    for (auto _ : state) {
        SplitCsvInto(kLine, ',', fields, count);
        benchmark::DoNotOptimize(fields.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(strlen(kLine)));
}
BENCHMARK(BM_SplitCsv);

void BM_RowText(benchmark::State& state)
{
    std::vector<std::string> fields;
    size_t count = 0;
    // Split once before the timed loop, so that only RowTextInto is measured.
    SplitCsvInto(kLine, ',', fields, count);
    std::string row;
    for (auto _ : state) {
        RowTextInto(fields, count, row);
        benchmark::DoNotOptimize(row.data());
    }
}
BENCHMARK(BM_RowText);

// A tree of 20 files of `lines` lines each, made once.
std::string Tree(int lines)
{
    // The line count is part of the folder name, so trees of 16000 and 50000 lines stand side by
    // side and are found again by later runs.
    const auto dir = std::filesystem::temp_directory_path() / ("quarrow-bench-" + std::to_string(lines));
    // The marker is written last: a run broken off midway leaves none, and the next run writes the
    // files again. After a change to the generated lines, delete the folder, or the old tree is
    // used.
    if (!std::filesystem::exists(dir / "done")) {
        std::filesystem::create_directories(dir);
        for (int f = 0; f < 20; ++f) {
            std::ofstream out(dir / ("part" + std::to_string(f) + ".csv"), std::ios::binary);
            out << "Id,Name,Street,City,Postcode,Phone,Mail\r\n";
            for (int i = 0; i < lines; ++i)
                out << i << ",\"Name" << i % 997 << ", First\",\"" << i % 89 << " High Street\",Town" << i % 31
                    << ",AB" << i % 100 << " 1CD,+44 20 " << i << ",user" << i << "@example.org\r\n";
        }
        std::ofstream(dir / "done") << "";
    }
    return dir.string();
}

void SearchTree(benchmark::State& state, const char* criteria, int lookup)
{
    const std::string tree = Tree(static_cast<int>(state.range(0)));
    quarrow3 w;
    w.basepathedit.SetText(tree);
    w.criteria.SetText(criteria);
    w.lookupdroplist.SetKey(lookup);
    for (auto _ : state) {
        w.Search();
        benchmark::DoNotOptimize(w.resultcount);
    }
    // Takes recordssearched as the count of one search, not a running total, hence the product
    // with the iterations.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * w.recordssearched);
    state.counters["hits"] = w.resultcount;
}

void BM_SearchAll(benchmark::State& state) { SearchTree(state, "*", 0); }
void BM_SearchContains(benchmark::State& state) { SearchTree(state, "town7", 0); }
void BM_SearchSoundex(benchmark::State& state) { SearchTree(state, "town", 3); }
void BM_SearchMetaphone(benchmark::State& state) { SearchTree(state, "town", 4); }
// The argument is the lines per file: 16000 gives 20 files of 16001 lines with the heading.
BENCHMARK(BM_SearchAll)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchContains)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchSoundex)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMetaphone)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which reads it; the 0 keeps a platform already set in the
    // environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt takes its own options out of argv here, before the benchmark library parses the rest.
    QApplication app(argc, argv);
    kit::SetPromptHandler([](const kit::PromptRecord&) {}); // reports of limits need nobody
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
