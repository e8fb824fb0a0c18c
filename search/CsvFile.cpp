#include "search/CsvFile.h"

#include "kit/core/FileIn.h"

#include <sys/stat.h>
#include <unistd.h>

CsvFile::~CsvFile()
{
    if (fd >= 0)
        ::close(fd);
}

bool CsvFile::Open(const std::string& nativepath)
{
    fd = kit::FileIn::OpenPlain(nativepath);
    if (fd < 0)
        return false;
    struct stat st {};
    size = ::fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    return true;
}
