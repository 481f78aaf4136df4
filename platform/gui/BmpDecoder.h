// Windows bitmap files and packed DIBs (BITMAPINFOHEADER and later headers): 8-bit paletted, 24-bit and 32-bit,
// stored bottom-up or top-down. Anything truncated, inconsistent or of another kind is refused.
#pragma once

#include <cstddef>
#include <cstdint>

#include "PixelSurface.h"

namespace VSTGUI {

class BmpDecoder {
public:
    // Largest width or height accepted; guards against absurd allocations from broken headers.
    static constexpr int32_t kMaxDimension = 16384;

    // On success out holds the picture and hasAlpha tells whether it carries real alpha (32-bit
    // files whose alpha bytes are not all zero); on failure out is left empty.
    static bool decode(const unsigned char* data, std::size_t size, PixelSurface& out, bool* hasAlpha = nullptr);
    // The same for a packed DIB, a bitmap without its 14-byte file header, as a Windows BITMAP
    // resource holds it: the pixels follow the header, masks and palette.
    static bool decodeDib(const unsigned char* data, std::size_t size, PixelSurface& out, bool* hasAlpha = nullptr);

private:
    static constexpr uint32_t kPixelsAfterTables = 0xFFFFFFFFu;
    // info: the BITMAPINFOHEADER; pixelOffset from it, or kPixelsAfterTables.
    static bool decodeInfo(const unsigned char* info, std::size_t size, uint32_t pixelOffset, PixelSurface& out,
                           bool* hasAlpha);
};

}  // namespace VSTGUI
