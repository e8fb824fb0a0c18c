#pragma once
// A seeded random tree of CSV files with the bytes that trouble a reader: CR LF and LF, empty lines,
// quoted fields with inner quotes and delimiters, NUL, no final line end, and entries that cannot be
// read (dangling links and FIFOs named .csv).
#include "TempDir.h"

#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

struct RandomTree {
    std::vector<std::string> files; // every entry written, in name order
    std::vector<std::string> words; // what the lines are made of; good criteria
};

// Files are up to maxBytes long; about one in four is that long, and one in ten cannot be read. They
// go into the folder top of dir, with a third of them in its sub-folder "sub".
inline RandomTree WriteRandomTree(const TempDir& dir, const std::string& top, uint32_t seed, int count, size_t maxBytes)
{
    std::mt19937 rng(seed);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    RandomTree tree;
    tree.words = {"rome", "Paris", "ROME", "smith", "smyth", "a", "rome rome", "Köln"};
    for (int i = 0; i < count; ++i) {
        const std::string name = top + (i % 3 == 0 ? "/sub/f" : "/f") + std::to_string(100 + i) + ".csv";
        const std::string path = dir / name;
        tree.files.push_back(path);
        if (pick(10) == 0) {
            dir.Mkdir(top + "/sub");
            if (pick(2) == 0)
                (void)symlink((dir / "nowhere").c_str(), path.c_str());
            else
                mkfifo(path.c_str(), 0600);
            continue;
        }
        const char delim = pick(2) ? ',' : ';';
        const size_t size = pick(4) == 0 ? maxBytes : pick(maxBytes + 1);
        std::string bytes = std::string("Name") + delim + "City" + delim + "\"No" + delim + " te\"\n";
        while (bytes.size() < size) {
            const size_t fields = pick(4);
            for (size_t f = 0; f < fields; ++f) {
                if (f > 0)
                    bytes += delim;
                const std::string& w = tree.words[pick(tree.words.size())];
                switch (pick(6)) {
                case 0: bytes += "\"" + w + delim + "\"\"" + w + "\""; break;
                case 1: bytes += std::string(1, '\0') + w; break;
                default: bytes += w;
                }
            }
            bytes += pick(3) == 0 ? "\r\n" : "\n";
        }
        if (pick(3) == 0 && !bytes.empty() && bytes.back() == '\n')
            bytes.pop_back();
        dir.Write(name, bytes);
    }
    return tree;
}
