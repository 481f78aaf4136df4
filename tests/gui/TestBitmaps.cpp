#include "TestBitmaps.h"

#include <algorithm>
#include <map>

#include "BitmapResources.h"

namespace tvlm_test {

namespace {

void put16(std::vector<unsigned char>& b, std::size_t at, uint32_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void put32(std::vector<unsigned char>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
}

struct Stored {
    std::vector<unsigned char> bytes;
    VSTGUI::BitmapResource resource;
};

std::map<int, Stored>& table() {
    static std::map<int, Stored> bitmaps;
    return bitmaps;
}

}  // namespace

std::vector<unsigned char> makeBmp(const VSTGUI::PixelSurface& picture, const BmpOptions& options) {
    const int32_t w = picture.width();
    const int32_t h = picture.height();
    const int bpp = options.bitsPerPixel;
    std::vector<uint32_t> palette;
    if (bpp == 8) {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t c = picture.pixel(x, y) & 0x00FFFFFFu;
                if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
            }
    }
    const std::size_t masks = options.bitfields ? 12 : 0;
    const std::size_t headerEnd = 14 + 40 + masks + palette.size() * 4;
    const std::size_t stride = ((static_cast<std::size_t>(w) * static_cast<std::size_t>(bpp) + 31) / 32) * 4;
    std::vector<unsigned char> b(headerEnd + stride * static_cast<std::size_t>(h), 0);
    b.at(0) = 'B';  // at(): GCC at -O1 under TSan otherwise warns of a possible null dereference
    b.at(1) = 'M';
    put32(b, 2, static_cast<uint32_t>(b.size()));
    put32(b, 10, static_cast<uint32_t>(headerEnd));
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(w));
    put32(b, 22, static_cast<uint32_t>(options.topDown ? -h : h));
    put16(b, 26, 1);
    put16(b, 28, static_cast<uint32_t>(bpp));
    put32(b, 30, options.bitfields ? 3u : 0u);
    put32(b, 34, static_cast<uint32_t>(stride * static_cast<std::size_t>(h)));
    put32(b, 46, static_cast<uint32_t>(palette.size()));
    if (options.bitfields) {
        put32(b, 54, 0x00FF0000u);
        put32(b, 58, 0x0000FF00u);
        put32(b, 62, 0x000000FFu);
    }
    for (std::size_t i = 0; i < palette.size(); ++i) put32(b, 14 + 40 + masks + i * 4, palette[i]);
    for (int32_t y = 0; y < h; ++y) {
        const int32_t fileRow = options.topDown ? y : h - 1 - y;
        unsigned char* out = b.data() + headerEnd + stride * static_cast<std::size_t>(fileRow);
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = picture.pixel(x, y);
            if (bpp == 8) {
                out[x] = static_cast<unsigned char>(std::find(palette.begin(), palette.end(), p & 0x00FFFFFFu) -
                                                    palette.begin());
            } else if (bpp == 24) {
                out[3 * x] = static_cast<unsigned char>(p);
                out[3 * x + 1] = static_cast<unsigned char>(p >> 8);
                out[3 * x + 2] = static_cast<unsigned char>(p >> 16);
            } else {
                put32(b, static_cast<std::size_t>(out - b.data()) + 4 * static_cast<std::size_t>(x),
                      options.zeroAlpha ? (p & 0x00FFFFFFu) : p);
            }
        }
    }
    return b;
}

VSTGUI::PixelSurface gradient(int32_t width, int32_t height, uint8_t seed) {
    VSTGUI::PixelSurface s(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            s.setPixel(
                x, y,
                0xFF000000u | (static_cast<uint32_t>(x & 0xFF) << 16) | (static_cast<uint32_t>(y & 0xFF) << 8) | seed);
    return s;
}

void registerBitmap(int id, std::vector<unsigned char> bytes) {
    Stored& stored = table()[id];
    stored.bytes = std::move(bytes);
    stored.resource = VSTGUI::BitmapResource{id, stored.bytes.data(), stored.bytes.size()};
}

void clearBitmaps() { table().clear(); }

}  // namespace tvlm_test

namespace VSTGUI {

const BitmapResource* findBitmapResource(int id) {
    auto& bitmaps = tvlm_test::table();
    auto found = bitmaps.find(id);
    return found == bitmaps.end() ? nullptr : &found->second.resource;
}

}  // namespace VSTGUI
