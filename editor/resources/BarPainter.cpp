#include "BarPainter.h"

#include "Palette.h"
#include "PanelLayout.h"

namespace {

// Across the bar the LEDs are brightest in the middle and roll off to the edges, like a lens.
constexpr double kProfile[PanelLayout::kBarWidth] = {0.58, 0.78, 0.92, 1.0, 1.0, 1.0, 1.0, 0.98, 0.92, 0.78, 0.58};
constexpr int kHighlightColumn = 3;

}  // namespace

Rgb BarPainter::zoneColour(const MeterScale& scale, int row) {
    if (row < scale.amberTop()) return Palette::kLedRed;
    if (row <= scale.amberBottom()) return Palette::kLedAmber;
    return Palette::kLedGreen;
}

Canvas BarPainter::paint(const MeterScale& scale, double brightness, double desaturate) {
    Canvas bar(PanelLayout::kBarWidth, PanelLayout::kBarRows);
    for (int y = 0; y < bar.height(); ++y) {
        const Rgb zone = zoneColour(scale, y);
        const std::uint8_t grey = static_cast<std::uint8_t>((zone.r * 3 + zone.g * 6 + zone.b) / 10);
        const Rgb base = zone.mix({grey, grey, grey}, desaturate).scaled(brightness);
        for (int x = 0; x < bar.width(); ++x) {
            Rgb c = base.scaled(kProfile[x]);
            if (x == kHighlightColumn) c = c.mix({255, 255, 255}, 0.14 * brightness);
            bar.set(x, y, c);
        }
    }
    return bar;
}

Canvas BarPainter::lit(const MeterScale& scale) { return paint(scale, 1.0, 0.0); }

Canvas BarPainter::unlit(const MeterScale& scale, bool peak) {
    return peak ? paint(scale, 0.27, 0.25) : paint(scale, 0.15, 0.25);
}
