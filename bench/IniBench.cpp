// Loading "quarrow.ini" files made to be slow: a start-up must stay well under a second whatever they hold.
#include "kit/core/IniFile.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A folder of hostile ini files, made once for all the benchmarks here and removed at exit.
struct HostileFolder {
    std::string path;
    ~HostileFolder()
    {
        // With an error code the removal reports failure instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::string& Folder()
{
    // Built on the first call and destroyed at exit, so the files are written once however often a
    // benchmark is entered.
    static const HostileFolder folder{[] {
        // mkdtemp replaces the six X in place, so it needs this writable string.
        std::string tmpl = (std::filesystem::temp_directory_path() / "quarrow-inibench-XXXXXX").string();
        const std::string dir = ::mkdtemp(tmpl.data());
        const auto write = [&dir](const std::string& name, const std::string& text) {
            std::ofstream(dir + "/" + name, std::ios::binary) << text;
        };
        std::string keys, includes;
        for (size_t i = 0; keys.size() < (size_t{20} << 20); ++i)
            keys.append("K").append(std::to_string(i)).append("=1\n");
        for (size_t i = 0; includes.size() < (size_t{20} << 20); ++i)
            includes.append("@include n").append(std::to_string(i)).append("\n");
        write("keys.ini", keys);
        write("includes.ini", includes);
        // The files d0 to d30 form a chain that doubles at each step: a loader following each
        // include would read d1 twice, d2 four times and d30 2^30 times. The d31.ini named by the
        // last one is not written.
        for (int i = 0; i < 31; ++i) {
            std::string text = "D=1\n";
            for (int k = 0; k < 2; ++k)
                text.append("@include d").append(std::to_string(i + 1)).append(".ini\n");
            write(std::string("d").append(std::to_string(i)).append(".ini"), text);
        }
        return dir;
    }()};
    return folder.path;
}

void BM_IniLoad(benchmark::State& state, const char* name)
{
    // Taken before the timed loop, so making the files is not measured.
    const std::string path = Folder() + "/" + name;
    for (auto _ : state) {
        kit::IniFile ini;
        benchmark::DoNotOptimize(ini.Load(path));
    }
}
BENCHMARK_CAPTURE(BM_IniLoad, distinct_keys_20MiB, "keys.ini")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IniLoad, missing_includes_20MiB, "includes.ini")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IniLoad, each_includes_the_next_twice_31, "d0.ini")->Unit(benchmark::kMillisecond);

} // namespace
