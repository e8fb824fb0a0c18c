#pragma once
// A list of named images whose pixels lie in the program as zlib-packed blocks. A block is unpacked
// whole when one of its images is first asked for; the images are kept for later requests.
//
// An unpacked block holds, for each of its images in order, the width and the height as 16-bit
// little-endian numbers, then the pixels of each image in the same order, row by row, 4 bytes each
// (red, green, blue, alpha, not premultiplied).
#include <QImage>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class ImageList {
public:
    explicit ImageList(std::vector<std::string> names);

    // Adds the next block, holding the next `count` images.
    void AddBlock(const unsigned char* data, size_t length, int count);

    int GetCount() const { return static_cast<int>(names_.size()); }
    const std::string& GetName(int index) const { return names_[static_cast<size_t>(index)]; }
    int Find(std::string_view name) const; // -1 when no image has the name
    // The image at the index; a null image for an index out of range or a block that cannot be unpacked.
    QImage Get(int index);
    bool IsUnpacked(int block) const { return blocks_[static_cast<size_t>(block)].unpacked; }
    int GetBlockCount() const { return static_cast<int>(blocks_.size()); }

    // The table of named lists: an entry of the same name is replaced. Lookup gives null for no entry.
    static void Register(std::string_view name, ImageList& list);
    static ImageList* Lookup(std::string_view name);

private:
    struct Block {
        const unsigned char* data;
        size_t length;
        int first;
        int count;
        bool unpacked = false;
    };
    void Unpack(Block& block);

    std::vector<std::string> names_;
    std::vector<Block> blocks_;
    std::vector<QImage> images_;
};

} // namespace kit
