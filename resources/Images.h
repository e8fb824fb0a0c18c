#pragma once
// The program's own images: "folder" 24x24, quarrow64 64x64, quarrow 32x32, "filesave_2" and
// "filesave_3" 22x22, in that index order. The list is built on its first use.
#include "kit/gui/ImageList.h"

#include <QImage>

class Images {
public:
    enum { folder, quarrow64_, quarrow_, filesave_2, filesave_3, COUNT };

    static kit::ImageList& List();
    static QImage Get(int index);
    static QImage quarrow64() { return Get(quarrow64_); } // the large window icon and the About picture
    static QImage quarrow() { return Get(quarrow_); }     // the small window icon
};

// Enters the list into the table of named image lists under "Images".
void RegisterImages();
