#include "search/LineFields.h"

#include "kit/core/Text.h"
#include "search/LinePrefilter.h"

#include <cstring>

#include <emmintrin.h>

void LineFields::Split(std::string_view line, int delim)
{
    fields_.clear();
    copies_.clear();
    if (copies_.capacity() < line.size())
        copies_.reserve(line.size());
    const char* p = line.data();
    const size_t n = line.size();
    const char d = static_cast<char>(delim);
    bool quoted = false, nul = false;
    size_t start = 0;
    // Handles the byte at i, one of those that need a decision.
    auto special = [&](size_t i) {
        const char c = p[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '\0') {
            nul = true;
        } else if (!quoted && (c == d || c == '\n')) {
            Close(p + start, p + i, nul);
            nul = false;
            start = i + 1;
        }
    };
    // Sixteen bytes at a time, visiting only the quotes, delimiters, line feeds and NUL bytes.
    const __m128i quote = _mm_set1_epi8('"'), dv = _mm_set1_epi8(d), lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, dv)),
            _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, zero)))));
        for (; mask; mask &= mask - 1)
            special(i + static_cast<size_t>(__builtin_ctz(mask)));
    }
    for (; i < n; ++i)
        if (p[i] == '"' || p[i] == d || p[i] == '\n' || p[i] == '\0')
            special(i);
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
    const unsigned kinds = FindByteKinds(f.data(), f.size());
    if (!(kinds & (kHigh | kUpper)))
        return false;
    const size_t offset = out.size();
    if (!(kinds & kHigh)) {
        out.resize(offset + f.size());
        char* o = out.data() + offset;
        for (size_t i = 0; i < f.size(); ++i)
            o[i] = kit::LowerAscii(f[i]);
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
