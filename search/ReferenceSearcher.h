#pragma once
// The reference searcher: reads line by line, splits each line with SplitCsv and matches its row text
// with the plain lookups of Lookups.h, as the search is described, with no shortcut. It is the oracle
// the fast searcher is tested against.
#include "kit/core/FileIn.h"
#include "search/PieceSearcher.h"
#include "search/SearchPlan.h"

#include <string>
#include <string_view>
#include <vector>

class ReferenceSearcher : public PieceSearcher {
public:
    explicit ReferenceSearcher(const SearchPlan& plan);
    const std::vector<std::string>& Terms() const override { return terms_; }
    bool ReadTitles(CsvFile& file, FileResult& out, const Poll& poll) override;
    void SearchPiece(const CsvFile& file, const FilePiece& piece, FileResult& out, const Poll& poll) override;

private:
    const std::string& ReadLine();

    SearchPlan plan_;
    bool everything_;
    std::vector<std::string> terms_;
    kit::FileIn in_;
    std::string rawline_, converted_, rowtext_;
    std::vector<std::string> fields_;
    std::vector<std::string_view> cells_;
};
