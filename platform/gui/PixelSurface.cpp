#include "PixelSurface.h"

#include <algorithm>

namespace VSTGUI {

namespace {

// Source-over of one 0xAARRGGBB colour with extra coverage onto an opaque or translucent pixel.
inline uint32_t blendOver(uint32_t dst, uint32_t src, uint32_t coverage) {
    const uint32_t a = ((src >> 24) * coverage + 127) / 255;
    if (a == 0) return dst;
    if (a == 255) return src | 0xFF000000u;
    const uint32_t inv = 255 - a;
    const uint32_t dstA = dst >> 24;
    const uint32_t outA = a + (dstA * inv + 127) / 255;
    auto channel = [&](int shift) {
        const uint32_t s = (src >> shift) & 0xFFu;
        const uint32_t d = (dst >> shift) & 0xFFu;
        return ((s * a + d * inv + 127) / 255) & 0xFFu;
    };
    return (outA << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

}  // namespace

PixelSurface::PixelSurface(int32_t width, int32_t height, uint32_t fill) { resize(width, height, fill); }

void PixelSurface::resize(int32_t width, int32_t height, uint32_t fill) {
    w = std::max(width, 0);
    h = std::max(height, 0);
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill);
}

uint32_t PixelSurface::pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return row(y)[x];
}

void PixelSurface::setPixel(int32_t x, int32_t y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    row(y)[x] = argb;
}

void PixelSurface::fillRect(const CRect& rect, CColor color, const CRect& clip) {
    CRect r = rect;
    r.bound(clip).bound(bounds());
    if (r.isEmpty() || color.alpha == 0) return;
    const uint32_t argb = color.toArgb();
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint32_t* line = row(y);
        if (color.alpha == 255) {
            std::fill(line + r.left, line + r.right, argb);
        } else {
            for (int32_t x = r.left; x < r.right; ++x) line[x] = blendOver(line[x], argb, 255);
        }
    }
}

void PixelSurface::blit(const PixelSurface& source, const CRect& rect, const CPoint& sourceOffset, const CRect& clip,
                        bool blend, const uint32_t* keyRgb) {
    // The destination area that has source pixels behind it, inside clip and this surface.
    CRect r = rect;
    r.bound(clip).bound(bounds());
    CRect available(rect.left - sourceOffset.h, rect.top - sourceOffset.v, rect.left - sourceOffset.h + source.w,
                    rect.top - sourceOffset.v + source.h);
    r.bound(available);
    if (r.isEmpty()) return;
    const int32_t dx = sourceOffset.h - rect.left;
    const int32_t dy = sourceOffset.v - rect.top;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint32_t* out = row(y);
        // Source pixel for destination x is in[x - r.left]; index from the first one used so no
        // pointer ever points outside the source row.
        const uint32_t* in = source.row(y + dy) + (r.left + dx);
        if (!blend && !keyRgb) {
            std::copy(in, in + r.width(), out + r.left);
            continue;
        }
        for (int32_t x = r.left; x < r.right; ++x) {
            const uint32_t s = in[x - r.left];
            if (keyRgb && (s & 0x00FFFFFFu) == (*keyRgb & 0x00FFFFFFu)) continue;
            out[x] = blend ? blendOver(out[x], s, 255) : s;
        }
    }
}

void PixelSurface::blendMask(const uint8_t* mask, int32_t maskWidth, int32_t maskHeight, int32_t maskPitch, int32_t x,
                             int32_t y, CColor color, const CRect& clip) {
    CRect r(x, y, x + maskWidth, y + maskHeight);
    r.bound(clip).bound(bounds());
    if (r.isEmpty() || color.alpha == 0) return;
    const uint32_t argb = color.toArgb();
    for (int32_t py = r.top; py < r.bottom; ++py) {
        uint32_t* out = row(py);
        const uint8_t* in = mask + static_cast<std::ptrdiff_t>(py - y) * maskPitch + (r.left - x);
        for (int32_t px = r.left; px < r.right; ++px) {
            const uint32_t coverage = in[px - r.left];
            if (coverage) out[px] = blendOver(out[px], argb, coverage);
        }
    }
}

bool PixelSurface::operator==(const PixelSurface& other) const {
    return w == other.w && h == other.h && pixels == other.pixels;
}

}  // namespace VSTGUI
