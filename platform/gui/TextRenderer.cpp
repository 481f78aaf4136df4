#include "TextRenderer.h"

#include <algorithm>
#include <cstdlib>

#include "GlyphTable.h"

namespace VSTGUI {

namespace {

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

// Null for characters that take no room: control characters (text is one line).
const GlyphBitmap* glyphOf(const GlyphSet& set, uint32_t codePoint) {
    if (codePoint < 0x20 || codePoint == 0x7F) return nullptr;
    const GlyphBitmap* begin = set.glyphs + 1;
    const GlyphBitmap* end = set.glyphs + set.count;
    const GlyphBitmap* found =
        std::lower_bound(begin, end, codePoint, [](const GlyphBitmap& g, uint32_t cp) { return g.codePoint < cp; });
    return found != end && found->codePoint == codePoint ? found : set.glyphs;
}

}  // namespace

TextRenderer& TextRenderer::instance() {
    static TextRenderer renderer;
    return renderer;
}

const GlyphSet* TextRenderer::setFor(int32_t pixelSize) {
    if (pixelSize <= 0 || kGlyphSetCount == 0) return nullptr;
    const GlyphSet* best = &kGlyphSets[0];
    for (std::size_t i = 1; i < kGlyphSetCount; ++i) {
        const int32_t distance = kGlyphSets[i].pixelSize - pixelSize;
        const int32_t bestDistance = best->pixelSize - pixelSize;
        // Ties go to the smaller size: text must not outgrow the box it was laid out for.
        if (std::abs(distance) < std::abs(bestDistance)) best = &kGlyphSets[i];
    }
    return best;
}

bool TextRenderer::isAvailable() const { return kGlyphSetCount > 0 && kGlyphSets[0].count > 0; }

bool TextRenderer::hasPixelSize(int32_t pixelSize) const {
    const GlyphSet* set = setFor(pixelSize);
    return set && set->pixelSize == pixelSize;
}

int32_t TextRenderer::stringWidth(const char* text, int32_t pixelSize) const {
    const GlyphSet* set = setFor(pixelSize);
    if (!text || !set) return 0;
    int32_t width = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p)
        if (const GlyphBitmap* g = glyphOf(*set, nextCodePoint(p))) width += g->advance;
    return width;
}

void TextRenderer::lineMetrics(int32_t pixelSize, int32_t& ascent, int32_t& descent) const {
    const GlyphSet* set = setFor(pixelSize);
    ascent = set ? set->ascent : 0;
    descent = set ? set->descent : 0;
}

void TextRenderer::drawString(PixelSurface& target, const char* text, int32_t x, int32_t baselineY, int32_t pixelSize,
                              CColor color, const CRect& clip) const {
    const GlyphSet* set = setFor(pixelSize);
    if (!text || !set) return;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    int32_t pen = x;
    while (*p) {
        const GlyphBitmap* g = glyphOf(*set, nextCodePoint(p));
        if (!g) continue;
        if (g->width > 0 && g->height > 0)
            target.blendMask(kGlyphCoverage + g->coverageOffset, g->width, g->height, g->width, pen + g->left,
                             baselineY - g->top, color, clip);
        pen += g->advance;
    }
}

}  // namespace VSTGUI
