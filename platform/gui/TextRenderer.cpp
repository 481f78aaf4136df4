#include "TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <vector>

#include "EmbeddedFont.h"

namespace VSTGUI {

namespace {

struct Glyph {
    std::vector<uint8_t> coverage;
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;  // from the pen to the bitmap's left edge
    int32_t top = 0;   // from the baseline up to the bitmap's top edge
    int32_t advance = 0;
};

// Next code point of a UTF-8 string; malformed bytes read as U+FFFD.
uint32_t nextCodePoint(const unsigned char*& p) {
    const uint32_t c = *p++;
    if (c < 0x80) return c;
    int extra = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < extra; ++i) {
        if ((*p & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    return cp;
}

}  // namespace

struct TextRenderer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int32_t currentSize = 0;
    std::map<uint64_t, Glyph> glyphs;
    const Glyph none{};

    bool setSize(int32_t pixelSize) {
        if (!face || pixelSize <= 0) return false;
        if (pixelSize == currentSize) return true;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        currentSize = pixelSize;
        return true;
    }

    const Glyph& glyph(uint32_t codePoint, int32_t pixelSize) {
        // Control characters take no room: text is one line.
        if (codePoint < 0x20 || codePoint == 0x7F) return none;
        const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codePoint;
        auto found = glyphs.find(key);
        if (found != glyphs.end()) return found->second;
        Glyph& g = glyphs[key];
        if (!setSize(pixelSize)) return g;
        if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return g;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        g.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.width > 0 && bitmap.rows > 0) {
            g.width = static_cast<int32_t>(bitmap.width);
            g.height = static_cast<int32_t>(bitmap.rows);
            g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
            for (int32_t y = 0; y < g.height; ++y) {
                const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
                for (int32_t x = 0; x < g.width; ++x) g.coverage[static_cast<std::size_t>(y * g.width + x)] = src[x];
            }
        }
        return g;
    }
};

TextRenderer& TextRenderer::instance() {
    static TextRenderer renderer;
    return renderer;
}

TextRenderer::TextRenderer() : impl(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl->library) != 0) {
        impl->library = nullptr;
        return;
    }
    if (FT_New_Memory_Face(impl->library, kEmbeddedFontData, static_cast<FT_Long>(kEmbeddedFontSize), 0, &impl->face) !=
        0)
        impl->face = nullptr;
}

TextRenderer::~TextRenderer() {
    if (impl->face) FT_Done_Face(impl->face);
    if (impl->library) FT_Done_FreeType(impl->library);
}

bool TextRenderer::isAvailable() const {
    return impl->face != nullptr;
}

int32_t TextRenderer::stringWidth(const char* text, int32_t pixelSize) {
    if (!text) return 0;
    std::lock_guard<std::mutex> guard(mutex);
    int32_t width = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) width += impl->glyph(nextCodePoint(p), pixelSize).advance;
    return width;
}

void TextRenderer::lineMetrics(int32_t pixelSize, int32_t& ascent, int32_t& descent) {
    std::lock_guard<std::mutex> guard(mutex);
    ascent = 0;
    descent = 0;
    if (!impl->setSize(pixelSize)) return;
    const FT_Size_Metrics& m = impl->face->size->metrics;
    ascent = static_cast<int32_t>((m.ascender + 32) >> 6);
    descent = static_cast<int32_t>((-m.descender + 32) >> 6);
}

void TextRenderer::drawString(PixelSurface& target, const char* text, int32_t x, int32_t baselineY, int32_t pixelSize,
                              CColor color, const CRect& clip) {
    if (!text) return;
    std::lock_guard<std::mutex> guard(mutex);
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    int32_t pen = x;
    while (*p) {
        const Glyph& g = impl->glyph(nextCodePoint(p), pixelSize);
        if (!g.coverage.empty())
            target.blendMask(g.coverage.data(), g.width, g.height, g.width, pen + g.left, baselineY - g.top, color,
                             clip);
        pen += g.advance;
    }
}

}  // namespace VSTGUI
