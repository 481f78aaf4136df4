#include "AboutPainter.h"

#include "BarPainter.h"
#include "MeterScale.h"
#include "Palette.h"
#include "PanelLayout.h"

Canvas AboutPainter::about() const {
    using namespace PanelLayout;
    Canvas c(kWidth, kHeight, Palette::kPanel);
    c.gradientV({0, 0, kWidth, 24}, Palette::kTitleTop, Palette::kTitleBottom);
    c.hline(0, kWidth, 24, Palette::kAccent.scaled(0.8));
    bold_.drawCentered(c, kWidth / 2.0, 12.0, "ABOUT", 9, Palette::kHeading);

    const Rect glass{8, 36, kWidth - 8, kHeight - 36};
    c.hline(glass.left - 1, glass.right + 1, glass.top - 1, Palette::kPanelShadow);
    c.vline(glass.left - 1, glass.top - 1, glass.bottom + 1, Palette::kPanelShadow);
    c.hline(glass.left - 1, glass.right + 1, glass.bottom, Palette::kPanelLight);
    c.vline(glass.right, glass.top, glass.bottom + 1, Palette::kPanelLight);
    c.fill(glass, Palette::kGlass);

    const double mid = kWidth / 2.0;
    bold_.drawCentered(c, mid, 78.0, "Tarvelo", 20, Palette::kTitle);
    regular_.drawCentered(c, mid, 102.0, "Meter", 20, Palette::kTitle);
    c.hline(38, kWidth - 38, 120, Palette::kAccent);
    regular_.drawCentered(c, mid, 134.5, "Version 2.0.0.0", 10, Palette::kLabel);

    // A small lit meter as the emblem: four bars at different heights on the K-20 scale.
    const MeterScale k20(MeterScale::Kind::K20);
    const Canvas lit = BarPainter::lit(k20);
    const Canvas dark = BarPainter::unlit(k20, true);
    const int emblemTop = 160, emblemRows = 200, firstRow = 100;
    const int tops[4] = {62, 10, 36, 84};
    for (int b = 0; b < 4; ++b) {
        const int x = static_cast<int>(mid) - 31 + b * 16;
        c.frame({x - 1, emblemTop - 1, x + kBarWidth + 1, emblemTop + emblemRows + 1}, Palette::kSocket);
        c.draw(dark, {0, firstRow, kBarWidth, firstRow + emblemRows}, x, emblemTop);
        c.draw(lit, {0, firstRow + tops[b], kBarWidth, firstRow + emblemRows}, x, emblemTop + tops[b]);
    }

    int y = 392;
    for (const char* line : {"Stereo level meter", "peak, loudness, overs", "and correlation",
                             "dBFS, K-20, K-14, K-12"}) {
        regular_.drawCentered(c, mid, y + 0.5, line, 9, Palette::kLabel);
        y += 14;
    }
    y += 14;
    bold_.drawCentered(c, mid, y + 0.5, "Design and engineering", 8, Palette::kHeading);
    y += 15;
    bold_.drawCentered(c, mid, y + 0.5, "Tarvelo Audio", 11, Palette::kTitle);
    y += 15;
    bold_.drawCentered(c, mid, y + 0.5, "Engineering", 11, Palette::kTitle);
    y += 24;
    regular_.drawCentered(c, mid, y + 0.5, "\xC2\xA9 2026 Tarvelo Audio Engineering", 8, Palette::kLabelDim);
    y += 12;
    regular_.drawCentered(c, mid, y + 0.5, "All rights reserved.", 8, Palette::kLabelDim);
    y += 18;
    regular_.drawCentered(c, mid, y + 0.5, "VST is a trademark of", 8, Palette::kLabelDim);
    y += 12;
    regular_.drawCentered(c, mid, y + 0.5, "Steinberg Media Technologies GmbH", 7, Palette::kLabelDim);

    bold_.drawCentered(c, mid, kHeight - 18.5, "Click to close", 8, Palette::kHeading);
    return c;
}
