#pragma once
// A folder of the fuzz process's own for the files a target writes per input, removed when it exits.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

inline const std::string& FuzzFolder()
{
    // Never destroyed: the handler that removes it runs at exit, after static objects may be gone.
    static const std::string* folder = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quarrow-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(FuzzFolder(), ec);
        });
        return new std::string(tmpl);
    }();
    return *folder;
}
