#pragma once
// The cells of the result grid, stored flat: every row's cells are packed (PackedRow) into one growing
// buffer, so 320,000 rows cost little more than their text. A row that is changed is packed again at the
// end of the buffer; only the row being filled and the closing empty row ever change, so the space left
// behind stays small. Whole sets of rows packed elsewhere (PackedRows) join the grid without a copy.
#include "kit/core/PackedRows.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class GridStore {
public:
    static constexpr uint32_t kNoColor = 0xffffffffu;

    struct Column {
        std::string title;  // the header cell
        int width = 0;      // pixels
        uint32_t color = kNoColor; // 0xRRGGBB background of the column
    };

    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    int GetColumnCount() const { return static_cast<int>(columns_.size()); }

    void Clear();      // no rows, no columns
    void ClearRows();  // no rows

    void AddColumn(std::string_view title, int width);
    void AddColumns(int count, int width); // untitled columns of one width
    const Column& GetColumn(int col) const { return columns_[static_cast<size_t>(col)]; }
    void SetHeader(int col, std::string_view title) { columns_[static_cast<size_t>(col)].title = title; }
    void SetColumnWidth(int col, int width) { columns_[static_cast<size_t>(col)].width = width; }
    void SetColumnColor(int col, uint32_t rgb) { columns_[static_cast<size_t>(col)].color = rgb; }

    // Cell text; empty for a cell that was never set or lies outside the grid.
    std::string_view Get(int row, int col) const;
    int GetCellCount(int row) const;
    // Sets one cell; a row past the last appends empty rows up to it.
    void Set(int row, int col, std::string_view text);
    // Sets cells 0..n-1 of a row at once, keeping the row's cells beyond them.
    void SetRow(int row, const std::vector<std::string_view>& cells);
    void SetRow(int row, const std::vector<std::string>& cells);

    // Puts the rows as rows row, row + 1, ... (replacing those there whole), each with the decimal of
    // lines[j] + lineOffset as its number cell; their storage moves into the grid and rows is left empty.
    void AppendRows(int row, PackedRows& rows, const std::vector<int64_t>& lines, int64_t lineOffset);

    void SetRowColor(int row, uint32_t rgb) { rows_[static_cast<size_t>(row)].color = rgb; }
    uint32_t GetRowColor(int row) const { return rows_[static_cast<size_t>(row)].color; }

    size_t GetBufferBytes() const;

private:
    struct Row {
        uint64_t offset = 0;
        uint32_t color = kNoColor;
        uint32_t chunk = 0; // 0: data_; k: the k-th chunk taken from PackedRows
    };
    const char* RowBytes(int row) const;
    void StartBuffer();
    void EnsureRow(int row);
    void Pack(int row, const std::vector<std::string_view>& cells);

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    std::vector<char> data_;
    std::vector<PackedRows::Chunk> chunks_;
    uint32_t ownChunk_ = 0; // 1 + the chunk that small sets of rows were last copied into; 0: none
};

} // namespace kit
