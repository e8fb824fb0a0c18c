/*
 * Builds the image list from two data blocks and enters it in the named table during static
 * initialization.
 */
#include "resources/Images.h"

#include "resources/ImagesData.inc"

kit::ImageList& Images::List()
{
    static kit::ImageList list = [] {
        kit::ImageList l({"folder", "quarrow64", "quarrow", "filesave_2", "filesave_3"});
        // The counts 2 and 3 add up to the five names, whose order must match the enum because Get
        // passes its values as indexes.
        l.AddBlock(kImageBlock0, sizeof kImageBlock0, 2);
        l.AddBlock(kImageBlock1, sizeof kImageBlock1, 3);
        return l;
    }();
    return list;
}

QImage Images::Get(int index)
{
    return List().Get(index);
}

void RegisterImages()
{
    kit::ImageList::Register("Images", Images::List());
}

namespace {
// Registers the list before main runs.
const bool RegisterImagesAtStartup = (RegisterImages(), true);
} // namespace
