/*
 * Keeps images by index and unpacks them a block at a time. AddBlock gives each block the index
 * range after the blocks before it, so blocks have to be added in the order of the names. Get
 * finds the block that covers an index, has Unpack fill images_ on first use and answers from
 * there afterwards. A separate table, shared by the program, finds whole lists by name.
 */
#include "kit/gui/ImageList.h"

#include <zlib.h>

#include <cstring>
#include <map>

namespace kit {

namespace {

// Unpacks a zlib stream whose unpacked size is not stored; empty on a damaged stream.
std::vector<unsigned char> Inflate(const unsigned char* data, size_t length)
{
    std::vector<unsigned char> out;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return out;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(length);
    unsigned char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
        // A full chunk may mean that more output is waiting, so only a chunk with room left and no
        // input shows a stream cut short. Without this test the loop would depend on inflate to
        // report the lack of progress.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            rc = Z_DATA_ERROR; // input ended before the stream did
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        out.clear();
    return out;
}

int Load16(const unsigned char* p)
{
    // The low byte comes first: bytes 44 and 1 give 44 + 256 = 300.
    return p[0] | (p[1] << 8);
}

std::map<std::string, ImageList*, std::less<>>& Table()
{
    // Made on first use, so lists can register while other statics are still being built. It holds
    // plain pointers and owns no list.
    static std::map<std::string, ImageList*, std::less<>> table;
    return table;
}

} // namespace

ImageList::ImageList(std::vector<std::string> names)
    : names_(std::move(names))
    , images_(names_.size())
{
}

void ImageList::Register(std::string_view name, ImageList& list)
{
    Table()[std::string(name)] = &list;
}

ImageList* ImageList::Lookup(std::string_view name)
{
    const auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

void ImageList::AddBlock(const unsigned char* data, size_t length, int count)
{
    // After blocks of 3 and 5 images the next one starts at index 8.
    int first = 0;
    for (const Block& b : blocks_)
        first += b.count;
    // Only the pointer is kept, so the packed bytes have to outlive the list.
    blocks_.push_back(Block{data, length, first, count});
}

int ImageList::Find(std::string_view name) const
{
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name)
            return static_cast<int>(i);
    return -1;
}

void ImageList::Unpack(Block& block)
{
    // Set before the work, so a damaged block is tried once and its images stay null.
    block.unpacked = true;
    const std::vector<unsigned char> raw = Inflate(block.data, block.length);
    const size_t head = 4 * static_cast<size_t>(block.count);
    if (raw.size() < head)
        return;
    size_t at = head;
    for (int i = 0; i < block.count; ++i) {
        const int w = Load16(raw.data() + 4 * i);
        const int h = Load16(raw.data() + 4 * i + 2);
        const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        const size_t index = static_cast<size_t>(block.first + i);
        // Images unpacked before this point are kept. at never passes raw.size(), so the
        // subtraction cannot wrap.
        if (raw.size() - at < bytes || index >= images_.size())
            return;
        QImage image(w, h, QImage::Format_RGBA8888);
        for (int y = 0; y < h; ++y)
            std::memcpy(image.scanLine(y), raw.data() + at + static_cast<size_t>(y) * w * 4, static_cast<size_t>(w) * 4);
        images_[index] = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        at += bytes;
    }
}

QImage ImageList::Get(int index)
{
    if (index < 0 || index >= GetCount())
        return {};
    for (Block& b : blocks_)
        if (index >= b.first && index < b.first + b.count) {
            if (!b.unpacked)
                Unpack(b);
            break;
        }
    return images_[static_cast<size_t>(index)];
}

} // namespace kit
