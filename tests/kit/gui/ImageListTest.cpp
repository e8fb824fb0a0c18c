/*
 * Checks how named images are read out of zlib-compressed blocks. Solid builds pixels, Pack turns
 * several pictures into one block, and Bytes passes that block to AddBlock as raw memory. Image
 * numbers run on from block to block in the order they were added, and Get unpacks the block that
 * holds the number asked for. The last test covers names and the table in which lists are
 * registered.
 */
#include "kit/gui/ImageList.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

// A block as the image packer writes it: sizes first, then the RGBA pixels of each image.
struct Picture {
    // Each is packed into two bytes, low byte first, so 65535 is the largest that survives.
    int w, h;
    std::string rgba; // w * h * 4 bytes
};

std::string Pack(const std::vector<Picture>& pictures)
{
    std::string raw;
    for (const Picture& p : pictures)
        for (int v : {p.w, p.h}) {
            raw += static_cast<char>(v & 0xff);
            raw += static_cast<char>(v >> 8);
        }
    for (const Picture& p : pictures)
        raw += p.rgba;
    // compress2 reads the room of the buffer from size and leaves the number of bytes written
    // there, so the string starts at the worst case and is cut down afterwards.
    uLongf size = compressBound(raw.size());
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 9);
    packed.resize(size);
    return packed;
}

Picture Solid(int w, int h, unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    Picture p{w, h, {}};
    for (int i = 0; i < w * h; ++i)
        p.rgba += std::string{static_cast<char>(r), static_cast<char>(g), static_cast<char>(b), static_cast<char>(a)};
    return p;
}

const unsigned char* Bytes(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

} // namespace

TEST(ImageList, UnpacksABlockOnlyWhenOneOfItsImagesIsAskedFor)
{
    Picture corner = Solid(3, 2, 10, 20, 30, 255);
    // Pixel (2, 1) of a 3 by 2 image is number 1 * 3 + 2 = 5, hence byte 20. The length 4 is
    // spelled out because the literal contains zero bytes, at which the string would otherwise
    // end.
    corner.rgba.replace(4 * 5, 4, std::string("\xff\x00\x00\x80", 4)); // bottom-right: half-transparent red
    const std::string first = Pack({Solid(2, 2, 0, 0, 255, 255), corner});
    const std::string second = Pack({Solid(5, 4, 0, 255, 0, 0), Solid(1, 1, 1, 2, 3, 255), Solid(7, 3, 9, 9, 9, 9)});

    kit::ImageList list({"a", "b", "c", "d", "e"});
    list.AddBlock(Bytes(first), first.size(), 2);
    list.AddBlock(Bytes(second), second.size(), 3);
    EXPECT_FALSE(list.IsUnpacked(0));
    EXPECT_FALSE(list.IsUnpacked(1));

    const QImage b = list.Get(1);
    EXPECT_TRUE(list.IsUnpacked(0));
    EXPECT_FALSE(list.IsUnpacked(1));
    ASSERT_EQ(b.size(), QSize(3, 2));
    EXPECT_EQ(b.pixelColor(0, 0), QColor(10, 20, 30, 255));
    EXPECT_EQ(b.pixelColor(2, 1).red(), 255);
    EXPECT_EQ(b.pixelColor(2, 1).alpha(), 128);
    EXPECT_EQ(b.pixelColor(1, 1), QColor(10, 20, 30, 255));

    const struct {
        int index;
        QSize size;
        QColor colour;
    } cases[] = {
        {0, {2, 2}, QColor(0, 0, 255)}, {2, {5, 4}, QColor(0, 0, 0, 0)}, {3, {1, 1}, QColor(1, 2, 3)},
        {4, {7, 3}, QColor(9, 9, 9, 9)},
    };
    for (const auto& c : cases) {
        const QImage image = list.Get(c.index);
        EXPECT_EQ(image.size(), c.size) << c.index;
        const QColor last = image.pixelColor(c.size.width() - 1, c.size.height() - 1);
        // The colour of a see-through pixel is not compared: image 2 is packed as green with alpha
        // 0 but listed as black, and only its alpha has to match.
        if (c.colour.alpha() == 255) {
            EXPECT_EQ(last, c.colour) << c.index;
        } else {
            EXPECT_EQ(last.alpha(), c.colour.alpha()) << c.index;
        }
    }
    EXPECT_TRUE(list.Get(5).isNull());
    EXPECT_TRUE(list.Get(-1).isNull());
}

TEST(ImageList, ADamagedBlockGivesNullImagesAndSparesTheOthers)
{
    const std::string good = Pack({Solid(2, 2, 1, 1, 1, 255)});
    std::string cut = Pack({Solid(4, 4, 1, 1, 1, 255), Solid(4, 4, 2, 2, 2, 255)});
    // Half the stream keeps its proper beginning but ends early; both images of the block have to
    // come out null.
    cut.resize(cut.size() / 2);
    const std::string garbage = "not zlib at all";
    // Unpacks without error, but promises 8 * 8 * 4 = 256 bytes of pixels and holds 10.
    const std::string shortPixels = Pack({Picture{8, 8, std::string(10, 'x')}});

    kit::ImageList list({"good", "cut1", "cut2", "garbage", "short"});
    list.AddBlock(Bytes(good), good.size(), 1);
    list.AddBlock(Bytes(cut), cut.size(), 2);
    list.AddBlock(Bytes(garbage), garbage.size(), 1);
    list.AddBlock(Bytes(shortPixels), shortPixels.size(), 1);
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(list.Get(i).isNull()) << i;
    // Asked for last, to show that the failures before it did not touch the good block.
    EXPECT_EQ(list.Get(0).size(), QSize(2, 2));
}

TEST(ImageList, NamesAndTheTableOfLists)
{
    kit::ImageList list({"folder", "quarrow64"});
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Find("quarrow64"), 1);
    EXPECT_EQ(list.Find("nothing"), -1);
    EXPECT_EQ(list.GetName(0), "folder");

    kit::ImageList other({"x"});
    kit::ImageList::Register("ImageListTest", list);
    EXPECT_EQ(kit::ImageList::Lookup("ImageListTest"), &list);
    kit::ImageList::Register("ImageListTest", other); // the same name replaces the entry
    EXPECT_EQ(kit::ImageList::Lookup("ImageListTest"), &other);
    EXPECT_EQ(kit::ImageList::Lookup("NoSuchList"), nullptr);
}
