// Text through FreeType from the sans-serif face embedded in the module: the same pixels on every
// machine, whatever fonts it has. One process-wide instance; calls are serialised internally.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "CColor.h"
#include "CRect.h"
#include "PixelSurface.h"

namespace VSTGUI {

class TextRenderer {
public:
    static TextRenderer& instance();

    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool isAvailable() const;
    // Advance width of the text in pixels.
    int32_t stringWidth(const char* text, int32_t pixelSize);
    // Line metrics in pixels: ascent above the baseline, descent below it (both positive).
    void lineMetrics(int32_t pixelSize, int32_t& ascent, int32_t& descent);
    // Draws one line with its baseline at y, starting at x, anti-aliased in color.
    void drawString(PixelSurface& target, const char* text, int32_t x, int32_t baselineY, int32_t pixelSize,
                    CColor color, const CRect& clip);

private:
    TextRenderer();
    struct Impl;
    std::unique_ptr<Impl> impl;
    std::mutex mutex;
};

}  // namespace VSTGUI
