#pragma once
// A main window with its message boxes recorded, and helpers to read the grid back.
#include "TempDir.h"
#include "app/quarrow3.h"
#include "kit/gui/Prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Row = std::vector<std::string>;

class SearchFixture : public testing::Test {
protected:
    SearchFixture()
    {
        kit::SetPromptHandler([this](const kit::PromptRecord& r) { prompts.push_back(r); });
    }
    ~SearchFixture() override
    {
        kit::SetPromptHandler([](const kit::PromptRecord& r) { ADD_FAILURE() << "unexpected message box: " << r.qtf; });
    }

    void Search(const std::string& criteria, int lookup = 0, int mode = 0)
    {
        w.basepathedit.SetText(dir.path());
        w.criteria.SetText(criteria);
        w.lookupdroplist.SetKey(lookup);
        w.finddroplist.SetKey(mode);
        w.Search();
    }

    // Every grid row with as many cells as the grid has columns.
    std::vector<Row> Rows() const
    {
        std::vector<Row> rows;
        for (int r = 0; r < w.grid.GetRowCount(); ++r) {
            Row row;
            for (int c = 0; c < w.grid.GetColumnCount(); ++c)
                row.emplace_back(w.grid.Get(r, c));
            rows.push_back(row);
        }
        return rows;
    }

    // A row padded with empty cells to the grid's width.
    Row Padded(Row row) const
    {
        row.resize(static_cast<size_t>(w.grid.GetColumnCount()));
        return row;
    }

    std::vector<std::string> PromptTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& p : prompts)
            texts.push_back(p.qtf);
        return texts;
    }

    TempDir dir;
    quarrow3 w;
    std::vector<kit::PromptRecord> prompts;
};
