// The glyphs the toolkit draws text from: rasterised once, at build time, from the sans-serif face
// (tvlm_glyphs, platform/gui/glyphs), and compiled into the module as data. So every platform shows
// the same pixels and the module needs no font engine at run time. Generated source defines the
// sets; nothing here changes after start-up, so any thread may read it without a lock.
#pragma once

#include <cstddef>
#include <cstdint>

namespace VSTGUI {

struct GlyphBitmap {
    uint32_t codePoint;  // 0 for the face's missing-glyph shape
    int16_t left;        // from the pen to the coverage's left edge
    int16_t top;         // from the baseline up to the coverage's top edge
    uint16_t width;
    uint16_t height;
    int16_t advance;          // whole pixels
    uint32_t coverageOffset;  // into kGlyphCoverage: width * height bytes, rows top down
};

struct GlyphSet {
    int32_t pixelSize;  // em height in pixels
    int32_t ascent;     // line metrics in whole pixels, both positive
    int32_t descent;
    const GlyphBitmap* glyphs;  // sorted by code point; glyphs[0] is the missing-glyph shape
    std::size_t count;
};

extern const GlyphSet kGlyphSets[];  // ascending pixel size
extern const std::size_t kGlyphSetCount;
extern const uint8_t kGlyphCoverage[];

}  // namespace VSTGUI
