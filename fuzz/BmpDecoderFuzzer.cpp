// The toolkit's bitmap decoder over any bytes: it either refuses, leaving the surface empty, or
// gives a picture within the size limit whose every pixel can be read.
#include <cstddef>
#include <cstdint>

#include "BmpDecoder.h"
#include "PixelSurface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VSTGUI::PixelSurface surface(0, 0);
    bool alpha = false;
    if (!VSTGUI::BmpDecoder::decode(data, size, surface, &alpha)) {
        if (surface.width() != 0 || surface.height() != 0) __builtin_trap();
        return 0;
    }
    const std::int32_t w = surface.width();
    const std::int32_t h = surface.height();
    if (w <= 0 || h <= 0 || w > VSTGUI::BmpDecoder::kMaxDimension || h > VSTGUI::BmpDecoder::kMaxDimension)
        __builtin_trap();
    // Touch the corners and the middle: the address sanitizer checks the picture is all there.
    volatile std::uint32_t sink = 0;
    for (std::int32_t y : {0, h / 2, h - 1})
        for (std::int32_t x : {0, w / 2, w - 1}) sink = sink + surface.row(y)[x];
    return 0;
}
