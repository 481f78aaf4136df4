// One TrueType face rendered with FreeType: hinted, grey-scale anti-aliased glyphs placed on whole
// pixels, so small labels stay sharp on the panel.
#pragma once

#include "Canvas.h"

#include <string>
#include <string_view>

class FontFace {
public:
    explicit FontFace(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Advance width of `text` at `px` pixels per em, in whole pixels; `tracking` adds that many
    // pixels between letters (small capitals on the panel read better spaced out).
    int textWidth(std::string_view text, int px, int tracking = 0) const;
    // Height of a capital letter above the baseline after hinting.
    int capHeight(int px) const;

    // Draw with the baseline at `baseline` and the pen starting at `x`.
    void draw(Canvas& canvas, int x, int baseline, std::string_view text, int px, Rgb colour, int tracking = 0) const;
    // Draw centred on `centerX`, capitals centred on `centerY` (continuous coordinates: pixel row r
    // spans r .. r + 1, so a label on row r passes r + 0.5), snapped to whole pixels.
    void drawCentered(Canvas& canvas, double centerX, double centerY, std::string_view text, int px, Rgb colour,
                      int tracking = 0) const;
    // Draw with the text's right edge at `right` (exclusive), capitals centred on row `centerY`.
    void drawRight(Canvas& canvas, int right, double centerY, std::string_view text, int px, Rgb colour) const;

private:
    struct Library;
    Library* ft_;
};
