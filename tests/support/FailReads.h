#pragma once
// Makes every later read of a file that this process holds open fail with EIO, as a failing disk or a
// lost network mount would: each descriptor open on it is replaced by one of /proc/self/mem, whose low
// addresses are never mapped.
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

inline int FailReadsOf(const std::string& path)
{
    const std::string want = std::filesystem::canonical(path).string();
    const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    int replaced = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const auto target = std::filesystem::read_symlink(entry.path(), ec);
        if (!ec && target == want) {
            const int fd = std::stoi(entry.path().filename().string());
            if (fd != mem && ::dup2(mem, fd) == fd)
                ++replaced;
        }
    }
    ::close(mem);
    return replaced;
}
