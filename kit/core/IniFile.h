#pragma once
// Reader of a text settings file: key lines ("KEY = value" or "KEY: value"), "@include name" and "@end";
// blanks, "//" and "/* */" comments are skipped and every other line is ignored. The pairs are kept in
// file order, includes read in place; the first occurrence of a key counts, compared with its case.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

class IniFile {
public:
    // Adds the file's pairs to those read so far; false (nothing added) when it cannot be opened.
    bool Load(std::string_view path);

    const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs_; }
    // The value of the key's first occurrence, or nullptr.
    const std::string* Find(std::string_view key) const;
    std::string Get(std::string_view key, std::string_view otherwise) const;

private:
    // Each open file's identity, so that an include leading back to one of them is skipped.
    struct FileId {
        unsigned long long dev, ino;
        bool operator==(const FileId&) const = default;
    };
    bool Read(const std::string& path, std::vector<FileId>& open);

    std::vector<std::pair<std::string, std::string>> pairs_;
};

} // namespace kit
