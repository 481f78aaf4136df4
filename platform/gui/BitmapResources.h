// Where CBitmap finds its pictures: Windows BMP files embedded in the module, by numeric id. The
// module's resource library (editor/resources) defines the lookup; on Windows it becomes the
// module's own bitmap resources.
#pragma once

#include <cstddef>

namespace VSTGUI {

struct BitmapResource {
    int id;
    const unsigned char* data;  // a complete .bmp file
    std::size_t size;
};

// Null when the module has no picture with that id.
const BitmapResource* findBitmapResource(int id);

}  // namespace VSTGUI
