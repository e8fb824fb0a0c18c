/*
 * Cuts the result grid into blocks and passes each one on with a distinct file name and its CSV
 * text. Walk goes through the rows once, moving from a file row to its title row and then to data
 * rows. The next file row or the end of the grid finishes a block.
 */
#include "output/ResultExport.h"

#include "kit/core/CodePage.h"
#include "kit/core/NativePath.h"
#include "kit/core/Text.h"
#include "output/CsvText.h"

#include <set>

namespace {

// A name not yet used in this export: "-2", "-3", ... goes before the extension.
std::string DistinctName(const std::string& name, std::set<std::string>& used)
{
    std::string chosen = name;
    // Each try starts from the original name, so suffixes do not pile up: three blocks named
    // "result-a.txt" become "result-a.txt", "result-a-2.txt" and "result-a-3.txt".
    for (int n = 2; used.count(chosen) != 0; ++n)
        chosen = kit::GetFileTitle(name) + "-" + std::to_string(n) + kit::GetFileExt(name);
    used.insert(chosen);
    return chosen;
}

bool EmptyRow(const kit::GridStore& grid, int row)
{
    for (int c = 0; c < grid.GetColumnCount(); ++c)
        if (!grid.Get(row, c).empty())
            return false;
    return true;
}

} // namespace

std::string ResultExport::BlockPath(std::string_view filecell)
{
    // Only the mark in front: the path itself may hold the same words.
    std::string path = kit::TrimBoth(filecell);
    if (path.starts_with(kFileMark))
        path = kit::TrimBoth(std::string_view(path).substr(kFileMark.size()));
    return path;
}

std::string ResultExport::BlockName(std::string_view filecell)
{
    return "result-" + kit::GetFileName(BlockPath(filecell));
}

void ResultExport::Walk(const kit::GridStore& grid, bool systemcharset,
                        const std::function<void(const Block&)>& onBlock)
{
    enum class State { Seeking, TitleExpected, InBlock };
    const int rows = grid.GetRowCount();
    const int columns = grid.GetColumnCount();
    State state = State::Seeking;
    std::set<std::string> used;
    Block block;
    std::string filecell;
    int width = 0;
    std::string line;

    auto addLine = [&](int row) {
        line.clear();
        CsvText::AppendRow(line, grid, row, width);
        block.text += line;
        block.text += "\r\n";
    };
    auto finish = [&] {
        block.name = DistinctName(BlockName(filecell), used);
        // Whole or not at all, so that one file never holds lines in two encodings.
        if (systemcharset)
            block.text = kit::ToSystemCharset(block.text);
        // The block is passed by reference and reused for the next one, so a callback must copy
        // what it wants to keep.
        onBlock(block);
    };

    for (int r = 0; r < rows; ++r) {
        const bool filerow = kit::Contains(grid.Get(r, 0), kFileMark);
        if (state == State::TitleExpected) {
            // The last non-empty title sets the width for the whole block. Titles in columns 0, 1
            // and 3 give 4 cells a line, the third one empty, and data beyond column 3 is not
            // written.
            width = 1;
            for (int c = 1; c < columns; ++c)
                if (!grid.Get(r, c).empty())
                    width = c + 1;
            block.titlerow = r;
            addLine(r);
            state = State::InBlock;
        } else if (filerow) {
            if (state == State::InBlock)
                finish();
            block = Block{};
            filecell = grid.Get(r, 0);
            state = State::TitleExpected;
        } else if (state == State::InBlock && !(r == rows - 1 && EmptyRow(grid, r))) {
            addLine(r);
        }
    }
    // No file row follows the last block, so it is finished here. A file row without a title row
    // after it yields no block.
    if (state == State::InBlock)
        finish();
}
