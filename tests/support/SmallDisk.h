#pragma once
// A folder on a file system of its own, a tmpfs of a few KiB, so that writes fail as on a full disk.
// Mounting needs root, as the tests have on CI; elsewhere IsMounted() is false and the test skips.
#include "TempDir.h"

#include <sys/mount.h>

#include <string>

class SmallDisk : public TempDir {
public:
    explicit SmallDisk(int kib = 16)
    {
        mounted_ = ::mount("tmpfs", path().c_str(), "tmpfs", 0, ("size=" + std::to_string(kib) + "k").c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(path().c_str(), MNT_DETACH);
    }
    bool IsMounted() const { return mounted_; }
    // More bytes than the disk holds.
    static std::string TooMuch() { return std::string(256 << 10, 'x'); }

private:
    bool mounted_ = false;
};

#define SKIP_UNLESS_MOUNTED(disk)                                                                                     \
    if (!(disk).IsMounted())                                                                                          \
    GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root)"
