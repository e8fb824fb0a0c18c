#include "kit/core/IniFile.h"

#include "kit/core/FileIn.h"
#include "kit/core/NativePath.h"

#include <sys/stat.h>

#include <algorithm>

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
    std::vector<FileId> open;
    return Read(std::string(path), open);
}

const std::string* IniFile::Find(std::string_view key) const
{
    for (const auto& [k, v] : pairs_)
        if (k == key)
            return &v;
    return nullptr;
}

std::string IniFile::Get(std::string_view key, std::string_view otherwise) const
{
    const std::string* v = Find(key);
    return v ? *v : std::string(otherwise);
}

bool IniFile::Read(const std::string& path, std::vector<FileId>& open)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    const FileId id{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
    if (std::find(open.begin(), open.end(), id) != open.end())
        return false;
    FileIn in;
    if (!in.Open(path))
        return false;
    open.push_back(id);
    std::string line;
    while (!in.IsEof()) {
        in.GetLine(line);
        const std::string_view l(line);
        size_t i = SkipBlanks(l, 0);
        if (i >= l.size())
            continue;
        if (IsKeyStart(l[i])) {
            const size_t keyEnd = SkipWord(l, i);
            const size_t sep = SkipBlanks(l, keyEnd);
            if (sep < l.size() && (l[sep] == '=' || l[sep] == ':'))
                pairs_.emplace_back(l.substr(i, keyEnd - i), l.substr(SkipBlanks(l, sep + 1)));
        } else if (l[i] == '@') {
            const size_t word = SkipBlanks(l, i + 1);
            const size_t wordEnd = SkipWord(l, word);
            const std::string_view command = l.substr(word, wordEnd - word);
            if (command == "end")
                break;
            if (command == "include") {
                const std::string name(l.substr(SkipBlanks(l, wordEnd)));
                Read(name.starts_with('/') ? name : AppendFileName(GetFileFolder(path), name), open);
            }
        }
    }
    open.pop_back();
    return true;
}

} // namespace kit
