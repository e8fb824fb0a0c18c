// Runs a fuzz target's corpus through the target once, with the target's own checks, as a unit test:
// every build then tries the inputs the fuzzer kept for reaching new code. A failed check aborts, and
// the input is named first. Usage: <target>_replay CORPUS_FOLDER [gtest options]
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::string g_corpus;
std::string g_running; // the line that names the input being run, ready before a check can abort

void NameTheInput(int sig)
{
    (void)!write(STDERR_FILENO, g_running.data(), g_running.size());
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

TEST(CorpusReplay, EveryInputPassesTheTargetsChecks)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(g_corpus))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no inputs in " << g_corpus;
    std::signal(SIGABRT, NameTheInput);
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        g_running = "the target's check failed on " + file.string() + "\n";
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::signal(SIGABRT, SIG_DFL);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER [gtest options]\n", argv[0]);
        return 2;
    }
    g_corpus = argv[1];
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    return RUN_ALL_TESTS();
}
