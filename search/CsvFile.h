#pragma once
// One CSV file open for a search. Every piece of the file reads through this one descriptor, so the
// search reads the file it opened whatever later happens to its name; the title line is read once,
// by the searcher that opens it, and shared.
#include <cstdint>
#include <string>
#include <vector>

struct CsvFile {
    int fd = -1;
    uint64_t size = 0;      // as the descriptor gave it when opened
    uint64_t dataBegin = 0; // the offset of the first data line
    int delimiter = ',';
    std::vector<std::string> titles;

    CsvFile() = default;
    CsvFile(const CsvFile&) = delete;
    CsvFile& operator=(const CsvFile&) = delete;
    ~CsvFile();
    // Opens a plain file and sizes it; false when it cannot be opened.
    bool Open(const std::string& nativepath);
};
