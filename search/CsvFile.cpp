/*
 * Holds the descriptor from Open until destruction, closing it only if opening succeeded.
 */
#include "search/CsvFile.h"

#include "kit/core/FileIn.h"

#include <unistd.h>

CsvFile::~CsvFile()
{
    if (fd >= 0)
        ::close(fd);
}

bool CsvFile::Open(const std::string& nativepath)
{
    fd = kit::FileIn::OpenPlain(nativepath, &size);
    return fd >= 0;
}
