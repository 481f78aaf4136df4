// A 32-bit picture in memory, pixels 0xAARRGGBB, rows top to bottom. Every drawing primitive of
// the toolkit ends here; all operations clip to the surface and to the rectangle they are given.
#pragma once

#include <cstdint>
#include <vector>

#include "CColor.h"
#include "CRect.h"

namespace VSTGUI {

class PixelSurface {
public:
    PixelSurface() = default;
    PixelSurface(int32_t width, int32_t height, uint32_t fill = 0xFF000000u);

    // Negative sizes count as 0.
    void resize(int32_t width, int32_t height, uint32_t fill = 0xFF000000u);
    int32_t width() const { return w; }
    int32_t height() const { return h; }
    bool isEmpty() const { return w <= 0 || h <= 0; }
    CRect bounds() const { return CRect(0, 0, w, h); }

    uint32_t* row(int32_t y) { return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w); }
    const uint32_t* row(int32_t y) const {
        return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    }
    const uint32_t* data() const { return pixels.data(); }
    uint32_t* data() { return pixels.data(); }
    // 0 outside the surface.
    uint32_t pixel(int32_t x, int32_t y) const;
    void setPixel(int32_t x, int32_t y, uint32_t argb);

    // Colours with alpha below 255 are blended over what is there.
    void fillRect(const CRect& rect, CColor color, const CRect& clip);
    // Copies the rect-sized region of source at sourceOffset onto rect. With blend, source pixels
    // are composited by their alpha; with a key colour, source pixels of that RGB are skipped.
    void blit(const PixelSurface& source, const CRect& rect, const CPoint& sourceOffset, const CRect& clip,
              bool blend = false, const uint32_t* keyRgb = nullptr);
    // An 8-bit coverage mask (glyph) in color with its top-left at x, y.
    void blendMask(const uint8_t* mask, int32_t maskWidth, int32_t maskHeight, int32_t maskPitch, int32_t x, int32_t y,
                   CColor color, const CRect& clip);

    bool operator==(const PixelSurface& other) const;
    bool operator!=(const PixelSurface& other) const { return !(*this == other); }

private:
    int32_t w = 0;
    int32_t h = 0;
    std::vector<uint32_t> pixels;
};

}  // namespace VSTGUI
