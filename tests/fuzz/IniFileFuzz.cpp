// Any settings text, split at NUL bytes into up to four files that may include one another: the load
// ends, keeps each key once with a well-formed name, and a second load of the same files adds nothing.
#include "FuzzFolder.h"
#include "kit/core/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace {

bool IsKey(const std::string& key)
{
    if (key.empty() || !(isalpha(static_cast<unsigned char>(key[0])) || key[0] == '_'))
        return false;
    for (char c : key)
        if (!(isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const char* const names[] = {"a.ini", "b.ini", "c.ini", "d.ini"};
    size_t pos = 0;
    for (const char* name : names) {
        const size_t nul = std::min(bytes.find('\0', pos), bytes.size());
        std::ofstream(FuzzFolder() + "/" + name, std::ios::binary | std::ios::trunc) << bytes.substr(pos, nul - pos);
        pos = std::min(nul + 1, bytes.size());
    }

    const std::string path = FuzzFolder() + "/a.ini";
    kit::IniFile ini;
    if (!ini.Load(path))
        abort();
    const auto pairs = ini.Pairs();
    if (pairs.size() > kit::IniFile::kMaxKeys)
        abort();
    for (const auto& [key, value] : pairs) {
        const std::string* found = ini.Find(key);
        if (!IsKey(key) || !found || *found != value || value.find('\n') != std::string::npos)
            abort();
    }
    // The first occurrence of a key counts, so the same files read again change nothing.
    if (!ini.Load(path) || ini.Pairs() != pairs)
        abort();
    return 0;
}
