// Cost of showing a large result in the grid: the fill as the search does it (one block per file while
// the grid is not ready), switching it ready, and painting the visible part at the top and the end.
#include "kit/gui/GridCtrl.h"

#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_GridFillAndShow(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const int files = 20;
    kit::GridCtrl grid;
    grid.resize(900, 500);
    grid.show();
    std::vector<std::string> texts = {"", "Name 1234, First", "42 High Street", "Town7", "AB1 1CD", "+44 20 1234",
                                      "user1234@example.org", "", "", ""};
    for (auto _ : state) {
        grid.Reset();
        for (int c = 0; c < 10; ++c)
            grid.AddColumn("", c == 0 ? 80 : 140);
        grid.Ready(false);
        int r = 0;
        for (int f = 0; f < files; ++f)
            for (int i = 0; i < rows / files; ++i) {
                texts[0] = std::to_string(i + 2);
                grid.SetRow(r++, std::vector<std::string_view>(texts.begin(), texts.end()));
            }
        grid.Ready(true);
        benchmark::DoNotOptimize(grid.viewport()->grab());
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        benchmark::DoNotOptimize(grid.viewport()->grab());
    }
    state.counters["rows"] = grid.GetRowCount();
}
BENCHMARK(BM_GridFillAndShow)->Arg(320000)->Unit(benchmark::kMillisecond);

// A block as wide as its title line: the columns it adds while the grid is not ready, then shown.
void BM_GridWideBlock(benchmark::State& state)
{
    const int columns = static_cast<int>(state.range(0));
    kit::GridCtrl grid;
    grid.resize(900, 500);
    grid.show();
    for (auto _ : state) {
        grid.Reset();
        for (int c = 0; c < 10; ++c)
            grid.AddColumn("", c == 0 ? 80 : 140);
        grid.Ready(false);
        grid.AddColumns(columns - 10, 120);
        grid.SetRow(0, std::vector<std::string_view>(static_cast<size_t>(columns), "x"));
        grid.Ready(true);
        benchmark::DoNotOptimize(grid.viewport()->grab());
    }
    state.counters["columns"] = grid.GetColumnCount();
}
BENCHMARK(BM_GridWideBlock)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
