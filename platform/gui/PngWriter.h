// PNG files of surfaces, for tests, snapshots and the render tool.
#pragma once

#include <string>

#include "PixelSurface.h"

namespace VSTGUI {

class PngWriter {
public:
    // 8-bit RGBA.
    static bool write(const PixelSurface& surface, const std::string& path);
    // Any PNG libpng reads, converted to 0xAARRGGBB; on failure out is left empty.
    static bool read(const std::string& path, PixelSurface& out);
};

}  // namespace VSTGUI
