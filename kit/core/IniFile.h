#pragma once
// Reader of a text settings file: key lines ("KEY = value" or "KEY: value"), "@include name" and "@end";
// blanks, "//" and "/* */" comments are skipped and every other line is ignored. Includes are read in
// place; the first occurrence of a key counts, compared with its case, and later ones are dropped.
// Whatever the files hold, a load ends soon: each file is read at most once, includes nest at most
// kMaxDepth deep, at most kMaxBytes are read in all, through one buffer, and at most kMaxKeys keys kept.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kit {

class IniFile {
public:
    static constexpr int kMaxDepth = 32;
    static constexpr size_t kMaxBytes = size_t{16} << 20;
    static constexpr size_t kMaxKeys = 10000;

    // Adds the file's pairs to those read so far; false (nothing added) when it cannot be opened.
    bool Load(std::string_view path);

    // Each key once, with the value of its first occurrence, in the order first read.
    const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs_; }
    // The value of the key's first occurrence, or nullptr.
    const std::string* Find(std::string_view key) const;
    std::string Get(std::string_view key, std::string_view otherwise) const;

private:
    // State of one Load: the files read so far (device and inode), and the buffer of the open files' bytes.
    struct LoadState {
        std::set<std::pair<unsigned long long, unsigned long long>> read;
        std::string buffer;
        size_t bytes = 0;
    };
    bool Read(const std::string& path, int depth, LoadState& state);
    void Add(std::string_view key, std::string_view value);

    std::vector<std::pair<std::string, std::string>> pairs_;
    std::unordered_map<std::string, size_t> index_;
};

} // namespace kit
