// Any criteria, lookup, mode, code length and file bytes, cut once anywhere: the fast search path finds
// exactly what the plain one finds (records, hits, rows, line numbers, titles).
#include "FuzzFolder.h"
#include "SearchPathsDiffer.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = FuzzFolder() + "/f.csv";
    const std::string differ = searchpaths::DifferOnBytes(data, size, path);
    if (!differ.empty()) {
        std::fprintf(stderr, "the search paths differ: %s\n", differ.c_str());
        std::abort();
    }
    return 0;
}
