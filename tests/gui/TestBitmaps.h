// Pictures for the toolkit tests: BMP files built in memory, and the bitmap resource lookup the
// toolkit calls (the module's own resource table is not linked into these tests).
#pragma once

#include <cstdint>
#include <vector>

#include "PixelSurface.h"

namespace tvlm_test {

struct BmpOptions {
    int bitsPerPixel = 24;  // 8, 24 or 32
    bool topDown = false;
    bool bitfields = false;  // 32-bit with BI_BITFIELDS masks after the header
    bool zeroAlpha = false;  // 32-bit with every alpha byte 0
};

// A BMP file of the picture. For 8 bits, the palette is the picture's distinct colours in order of
// first appearance (at most 256).
std::vector<unsigned char> makeBmp(const VSTGUI::PixelSurface& picture, const BmpOptions& options = {});

// A picture whose every pixel differs: red = x, green = y, blue = seed.
VSTGUI::PixelSurface gradient(int32_t width, int32_t height, uint8_t seed = 0);

// Makes findBitmapResource(id) answer these bytes (kept until clearBitmaps).
void registerBitmap(int id, std::vector<unsigned char> bytes);
void clearBitmaps();

}  // namespace tvlm_test
