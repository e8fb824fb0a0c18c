/*
 * Parses settings files line by line into an ordered list of pairs, with a hash index from key to
 * list position. Load starts a fresh LoadState and Read does the work, calling itself where an
 * include stands, so included keys come before those of the lines that follow. The shared buffer
 * works as a stack: an included file's bytes sit above its includer's and are cut off on return.
 */
#include "kit/core/IniFile.h"

#include "kit/core/FileIn.h"
#include "kit/core/NativePath.h"

#include <sys/stat.h>

namespace kit {

namespace {

bool IsKeyStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsKeyChar(char c)
{
    return IsKeyStart(c) || (c >= '0' && c <= '9');
}

// Skips bytes 1..32, "//" to the end of the line and "/*" to the next "*/" or the end of the line.
size_t SkipBlanks(std::string_view line, size_t i)
{
    while (i < line.size()) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c >= 1 && c <= 32) {
            ++i;
        } else if (line.substr(i, 2) == "//") {
            return line.size();
        } else if (line.substr(i, 2) == "/*") {
            // The search starts after both opening characters, so the opening star cannot also
            // serve as the closing one.
            const size_t close = line.find("*/", i + 2);
            if (close == std::string_view::npos)
                return line.size();
            i = close + 2;
        } else {
            break;
        }
    }
    return i;
}

size_t SkipWord(std::string_view line, size_t i)
{
    while (i < line.size() && IsKeyChar(line[i]))
        ++i;
    return i;
}

} // namespace

bool IniFile::Load(std::string_view path)
{
    LoadState state;
    return Read(std::string(path), 0, state);
}

const std::string* IniFile::Find(std::string_view key) const
{
    const auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &pairs_[it->second].second;
}

std::string IniFile::Get(std::string_view key, std::string_view otherwise) const
{
    const std::string* v = Find(key);
    return v ? *v : std::string(otherwise);
}

void IniFile::Add(std::string_view key, std::string_view value)
{
    // The index stores the list size before the append, which is the new pair's position. A key
    // already known, even from an earlier Load, leaves both untouched.
    if (pairs_.size() < kMaxKeys && index_.try_emplace(std::string(key), pairs_.size()).second)
        pairs_.emplace_back(key, value);
}

bool IniFile::Read(const std::string& path, int depth, LoadState& state)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    const std::pair<unsigned long long, unsigned long long> id{st.st_dev, st.st_ino};
    if (state.read.count(id) != 0)
        return false;
    // This file's bytes go after those of the files that include it, and are dropped when it is done.
    const size_t begin = state.buffer.size();
    std::string& buf = state.buffer;
    if (!FileIn::Append(path, kMaxBytes - state.bytes, buf))
        return false;
    // Marked before parsing, so a file that includes itself, directly or through others, is
    // refused by the check above.
    state.read.insert(id);
    state.bytes += buf.size() - begin;
    size_t end = buf.size();
    if (state.bytes == kMaxBytes) { // the budget cut this file: its unfinished last line counts for nothing
        const size_t lastLf = buf.rfind('\n');
        end = lastLf == std::string::npos || lastLf < begin ? begin : lastLf + 1;
    }

    for (size_t pos = begin; pos < end;) {
        size_t lf = buf.find('\n', pos);
        if (lf == std::string::npos || lf > end)
            lf = end;
        size_t len = lf - pos;
        if (len && buf[pos + len - 1] == '\r')
            --len;
        const size_t next = lf + 1;
        // Positions, not views, outlive an include: its bytes may move the buffer.
        const std::string_view l(buf.data() + pos, len);
        pos = next;

        size_t i = SkipBlanks(l, 0);
        if (i >= l.size())
            continue;
        if (IsKeyStart(l[i])) {
            const size_t keyEnd = SkipWord(l, i);
            const size_t sep = SkipBlanks(l, keyEnd);
            // Blanks and comments are skipped before the value but kept once it has begun, so "KEY
            // = a // b" gives "a // b".
            if (sep < l.size() && (l[sep] == '=' || l[sep] == ':'))
                Add(l.substr(i, keyEnd - i), l.substr(SkipBlanks(l, sep + 1)));
        } else if (l[i] == '@') {
            const size_t word = SkipBlanks(l, i + 1);
            const size_t wordEnd = SkipWord(l, word);
            const std::string_view command = l.substr(word, wordEnd - word);
            // Ends this file only; the including file goes on with its next line.
            if (command == "end")
                break;
            if (command == "include" && depth < kMaxDepth && state.bytes < kMaxBytes) {
                const std::string name(l.substr(SkipBlanks(l, wordEnd)));
                // A relative name counts from the including file's folder: "conf/a.ini" asking for
                // "b.ini" reads "conf/b.ini". The result is ignored, so an include that cannot be
                // read does not stop this file.
                Read(name.starts_with('/') ? name : AppendFileName(GetFileFolder(path), name), depth + 1, state);
            }
        }
    }
    // state.bytes is not lowered, as the budget counts the bytes read, not those held.
    buf.resize(begin);
    return true;
}

} // namespace kit
