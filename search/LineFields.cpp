#include "search/LineFields.h"

#include "kit/core/Text.h"

#include <cstring>

void LineFields::Split(std::string_view line, int delim)
{
    fields_.clear();
    copies_.clear();
    if (copies_.capacity() < line.size())
        copies_.reserve(line.size());
    // Bytes that need a decision; every other byte just joins the field.
    bool special[256] = {};
    special[static_cast<unsigned char>('"')] = special[static_cast<unsigned char>('\n')] = special[0] = true;
    if (delim >= -128 && delim <= 255)
        special[static_cast<unsigned char>(delim)] = true;
    const char* p = line.data();
    const size_t n = line.size();
    bool quoted = false, nul = false;
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        while (i < n && !special[static_cast<unsigned char>(p[i])])
            ++i;
        if (i == n)
            break;
        const char c = p[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '\0') {
            nul = true;
        } else if (!quoted) { // the delimiter or a line feed
            Close(p + start, p + i, nul);
            nul = false;
            start = i + 1;
        }
    }
    Close(p + start, p + n, nul);
}

// A field's text as SplitCsv closes it: NUL bytes dropped, two outer quotes removed, then every pair
// of double quotes made one, left to right.
void LineFields::Close(const char* begin, const char* end, bool nul)
{
    std::string_view t(begin, static_cast<size_t>(end - begin));
    size_t copied = std::string::npos;
    if (nul) {
        copied = copies_.size();
        for (char c : t)
            if (c != '\0')
                copies_.push_back(c);
        t = std::string_view(copies_).substr(copied);
    }
    if (!t.empty() && t.front() == '"' && t.back() == '"')
        t = t.size() == 1 ? t.substr(0, 0) : t.substr(1, t.size() - 2);
    const size_t pair = t.find("\"\"");
    if (pair != std::string_view::npos) {
        // Undone into the copy area: in place over a NUL copy (it only shrinks), else after it.
        char* out;
        if (copied != std::string::npos) {
            out = copies_.data() + (t.data() - copies_.data());
        } else {
            copied = copies_.size();
            copies_.resize(copied + t.size());
            out = copies_.data() + copied;
        }
        const char* in = t.data();
        size_t w = 0;
        for (size_t r = 0; r < t.size();) {
            if (in[r] == '"' && r + 1 < t.size() && in[r + 1] == '"') {
                out[w++] = '"';
                r += 2;
            } else {
                out[w++] = in[r++];
            }
        }
        t = std::string_view(out, w);
    }
    fields_.push_back(t);
}

// Appends the field lower-cased to out; false, with nothing appended, when lower-casing keeps it.
bool LineFields::LowerInto(std::string_view f, std::string& out)
{
    unsigned char any = 0;
    bool upper = false;
    for (char c : f) {
        any |= static_cast<unsigned char>(c);
        upper |= c >= 'A' && c <= 'Z';
    }
    if (any < 0x80 && !upper)
        return false;
    const size_t offset = out.size();
    if (any < 0x80) {
        out.resize(offset + f.size());
        char* o = out.data() + offset;
        for (size_t i = 0; i < f.size(); ++i)
            o[i] = f[i] >= 'A' && f[i] <= 'Z' ? static_cast<char>(f[i] + 32) : f[i];
    } else {
        kit::ToLowerInto(f, scratch_);
        out += scratch_;
    }
    return true;
}

std::string_view LineFields::LoweredField(size_t k)
{
    one_.clear();
    return LowerInto(fields_[k], one_) ? std::string_view(one_) : fields_[k];
}

const std::vector<std::string_view>& LineFields::Lowered()
{
    lowered_.assign(fields_.begin(), fields_.end());
    lowers_.clear();
    at_.clear();
    for (size_t k = 0; k < fields_.size(); ++k) {
        const size_t offset = lowers_.size();
        if (LowerInto(fields_[k], lowers_))
            at_.insert(at_.end(), {k, offset, lowers_.size() - offset});
    }
    // lowers_ has stopped growing: its views can be made now.
    for (size_t j = 0; j < at_.size(); j += 3)
        lowered_[at_[j]] = std::string_view(lowers_).substr(at_[j + 1], at_[j + 2]);
    return lowered_;
}
