// Where CBitmap finds its pictures: Windows bitmaps embedded in the module, by numeric id. The
// module's resource library (editor/resources) defines the lookup: generated data on Linux, the
// module's own BITMAP resources on Windows.
#pragma once

#include <cstddef>

namespace VSTGUI {

struct BitmapResource {
    int id;
    const unsigned char* data;  // a complete .bmp file, or a packed DIB (below)
    std::size_t size;
    bool packedDib = false;  // no file header: the BITMAPINFOHEADER comes first, as in a resource
};

// Null when the module has no picture with that id.
const BitmapResource* findBitmapResource(int id);

}  // namespace VSTGUI
