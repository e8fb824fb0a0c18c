#pragma once
// One CSV line split into fields exactly as SplitCsv splits it, but as views: a field is copied only
// when it must change (doubled quotes undone, NUL bytes dropped), and lower-cased only when it holds
// a byte that lower-casing changes. The views stay valid until the next Split or until the line's
// bytes change.
#include <string>
#include <string_view>
#include <vector>

class LineFields {
public:
    void Split(std::string_view line, int delim);
    // The fields as SplitCsv gives them; at least one.
    const std::vector<std::string_view>& Fields() const { return fields_; }
    // The same fields lower-cased as kit::ToLower does.
    const std::vector<std::string_view>& Lowered();
    // Field k lower-cased; valid until the next call.
    std::string_view LoweredField(size_t k);

private:
    void Close(const char* begin, const char* end, bool nul);
    // The field lower-cased into out at offset; false (out untouched) when lower-casing keeps it as it is.
    bool LowerInto(std::string_view f, std::string& out);

    std::vector<std::string_view> fields_, lowered_;
    std::string copies_;  // reserved to the line's size, so views into it stay put while a line is split
    std::string lowers_, scratch_, one_;
    std::vector<size_t> at_; // lowered_ entries that point into lowers_: index, offset, size
};
