// Any bytes as RTF: the reader ends and gives HTML that is valid UTF-8 and the same every time.
#include "kit/core/RtfReader.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view rtf(reinterpret_cast<const char*>(data), size);
    const std::string html = kit::RtfReader::ToHtml(rtf);
    const auto* p = reinterpret_cast<const uint8_t*>(html.data());
    const auto n = static_cast<int32_t>(html.size());
    for (int32_t i = 0; i < n;) {
        UChar32 c;
        U8_NEXT(p, i, n, c);
        if (c < 0)
            abort();
    }
    if (kit::RtfReader::ToHtml(rtf) != html)
        abort();
    return 0;
}
