// Text from the glyph table compiled into the module (GlyphTable.h): the same pixels on every
// machine and platform, whatever fonts it has, and no font engine at run time. The table holds the
// pixel sizes of the standard fonts; another size is drawn with the nearest one held. Stateless
// over read-only data, so any thread may call it.
#pragma once

#include <cstdint>

#include "CColor.h"
#include "CRect.h"
#include "PixelSurface.h"

namespace VSTGUI {

struct GlyphSet;

class TextRenderer {
public:
    static TextRenderer& instance();

    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool isAvailable() const;
    // Whether the table holds this pixel size itself (rather than drawing it with a near one).
    bool hasPixelSize(int32_t pixelSize) const;
    // Advance width of the text in pixels.
    int32_t stringWidth(const char* text, int32_t pixelSize) const;
    // Line metrics in pixels: ascent above the baseline, descent below it (both positive).
    void lineMetrics(int32_t pixelSize, int32_t& ascent, int32_t& descent) const;
    // Draws one line with its baseline at y, starting at x, anti-aliased in color.
    void drawString(PixelSurface& target, const char* text, int32_t x, int32_t baselineY, int32_t pixelSize,
                    CColor color, const CRect& clip) const;

private:
    TextRenderer() = default;
    static const GlyphSet* setFor(int32_t pixelSize);
};

}  // namespace VSTGUI
