#include "BmpDecoder.h"

#include <cstring>

namespace VSTGUI {

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

uint32_t readU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t readU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int32_t readI32(const unsigned char* p) {
    const uint32_t u = readU32(p);
    int32_t s;
    std::memcpy(&s, &u, sizeof s);
    return s;
}

// Extracts a channel described by a bit mask and scales it to 8 bits.
struct MaskChannel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t maxValue = 0;

    explicit MaskChannel(uint32_t m) : mask(m) {
        if (!m) return;
        while (!(m & 1u)) {
            m >>= 1;
            ++shift;
        }
        maxValue = m;
    }
    bool valid() const {
        // Contiguous masks only.
        return mask == 0 || (maxValue & (maxValue + 1)) == 0;
    }
    uint32_t extract(uint32_t pixel) const {
        if (!mask) return 0;
        // 64-bit: a channel may be up to 32 bits wide.
        const uint64_t v = (pixel & mask) >> shift;
        return static_cast<uint32_t>((v * 255u + maxValue / 2) / maxValue);
    }
};

}  // namespace

bool BmpDecoder::decode(const unsigned char* data, std::size_t size, PixelSurface& out, bool* hasAlpha) {
    out.resize(0, 0);
    if (hasAlpha) *hasAlpha = false;
    if (!data || size < 14 + 40) return false;
    if (data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t pixelOffset = readU32(data + 10);
    if (pixelOffset < 14) return false;
    return decodeInfo(data + 14, size - 14, pixelOffset - 14, out, hasAlpha);
}

bool BmpDecoder::decodeDib(const unsigned char* data, std::size_t size, PixelSurface& out, bool* hasAlpha) {
    out.resize(0, 0);
    if (hasAlpha) *hasAlpha = false;
    if (!data || size < 40) return false;
    return decodeInfo(data, size, kPixelsAfterTables, out, hasAlpha);
}

bool BmpDecoder::decodeInfo(const unsigned char* info, std::size_t size, uint32_t pixelOffset, PixelSurface& out,
                            bool* hasAlpha) {
    const uint32_t headerSize = readU32(info);
    if (headerSize < 40 || headerSize > size) return false;

    const int32_t width = readI32(info + 4);
    const int32_t rawHeight = readI32(info + 8);
    const uint16_t planes = readU16(info + 12);
    const uint16_t bitCount = readU16(info + 14);
    const uint32_t compression = readU32(info + 16);
    uint32_t colorsUsed = readU32(info + 32);

    if (planes != 1) return false;
    if (width <= 0 || width > kMaxDimension) return false;
    if (rawHeight == 0 || rawHeight < -kMaxDimension || rawHeight > kMaxDimension) return false;
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;

    std::size_t tablesEnd = headerSize;  // where masks and palette end
    uint32_t redMask = 0x00FF0000u, greenMask = 0x0000FF00u, blueMask = 0x000000FFu, alphaMask = 0xFF000000u;
    bool useMasks = false;
    if (bitCount == 8 || bitCount == 24) {
        if (compression != kBiRgb) return false;
    } else if (bitCount == 32) {
        if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
            // Masks follow a 40-byte header, or lie inside the larger ones.
            const std::size_t maskCount = compression == kBiAlphaBitfields || headerSize >= 56 ? 4 : 3;
            const std::size_t maskStart = 40;
            if (maskStart + maskCount * 4 > size) return false;
            redMask = readU32(info + maskStart);
            greenMask = readU32(info + maskStart + 4);
            blueMask = readU32(info + maskStart + 8);
            alphaMask = maskCount == 4 ? readU32(info + maskStart + 12) : 0;
            if (headerSize == 40) tablesEnd = maskStart + maskCount * 4;
            useMasks = true;
        } else if (compression != kBiRgb) {
            return false;
        }
    } else {
        return false;
    }

    // Palette (8-bit only): after the header and any masks that follow a 40-byte header.
    uint32_t palette[256] = {};
    if (bitCount == 8) {
        if (colorsUsed == 0) colorsUsed = 256;
        if (colorsUsed > 256) return false;
        const std::size_t paletteStart = static_cast<std::size_t>(headerSize);
        if (paletteStart + static_cast<std::size_t>(colorsUsed) * 4 > size) return false;
        tablesEnd = paletteStart + static_cast<std::size_t>(colorsUsed) * 4;
        for (uint32_t i = 0; i < colorsUsed; ++i) {
            const unsigned char* p = info + paletteStart + i * 4;
            palette[i] = 0xFF000000u | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
        }
        // Indices past the palette show black.
        for (uint32_t i = colorsUsed; i < 256; ++i) palette[i] = 0xFF000000u;
    }

    const uint64_t stride = ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
    if (pixelOffset == kPixelsAfterTables) pixelOffset = static_cast<uint32_t>(tablesEnd);
    const uint64_t needed = static_cast<uint64_t>(pixelOffset) + stride * static_cast<uint64_t>(height);
    if (pixelOffset < headerSize || needed > size) return false;

    const MaskChannel red(redMask), green(greenMask), blue(blueMask), alphaChannel(alphaMask);
    if (useMasks && (!red.valid() || !green.valid() || !blue.valid() || !alphaChannel.valid())) return false;

    out.resize(width, height);
    bool anyAlpha = false;
    bool anyTranslucent = false;
    for (int32_t y = 0; y < height; ++y) {
        const int32_t fileRow = topDown ? y : height - 1 - y;
        const unsigned char* in = info + pixelOffset + stride * static_cast<uint64_t>(fileRow);
        uint32_t* line = out.row(y);
        switch (bitCount) {
            case 8:
                for (int32_t x = 0; x < width; ++x) line[x] = palette[in[x]];
                break;
            case 24:
                for (int32_t x = 0; x < width; ++x, in += 3)
                    line[x] = 0xFF000000u | (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[1]) << 8) |
                              in[0];
                break;
            default:
                for (int32_t x = 0; x < width; ++x, in += 4) {
                    const uint32_t raw = readU32(in);
                    const uint32_t a = alphaChannel.mask ? alphaChannel.extract(raw) : 255u;
                    if (alphaChannel.mask && a != 0) anyAlpha = true;
                    if (a != 255) anyTranslucent = true;
                    line[x] = (a << 24) | (red.extract(raw) << 16) | (green.extract(raw) << 8) | blue.extract(raw);
                }
                break;
        }
    }
    if (bitCount == 32 && alphaMask != 0) {
        if (!anyAlpha) {
            // Alpha bytes all zero: a plain 32-bit picture that never meant transparency.
            for (int32_t y = 0; y < height; ++y) {
                uint32_t* line = out.row(y);
                for (int32_t x = 0; x < width; ++x) line[x] |= 0xFF000000u;
            }
        } else if (hasAlpha) {
            *hasAlpha = anyTranslucent;
        }
    }
    return true;
}

}  // namespace VSTGUI
