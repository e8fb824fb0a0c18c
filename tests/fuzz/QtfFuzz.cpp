// Any bytes as markup: the converters end, and escaped outside text reads back as that very text.
#include "kit/core/Qtf.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kit::QtfToHtml(text);
    kit::QtfToPlain(text);
    const std::string escaped = kit::DeQtf(text);
    if (kit::QtfToPlain(escaped) != text)
        abort();
    // Escaped text holds no markup: its HTML has no element but the line breaks.
    const std::string html = kit::QtfToHtml(escaped);
    for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1))
        if (html.compare(at, 4, "<br>") != 0)
            abort();
    return 0;
}
