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

    // The credits, top to bottom: face, size, colour, and the rows from this line to the next.
    struct Line {
        const FontFace& face;
        const char* text;
        int px;
        Rgb colour;
        int advance;
    };
    const Line credits[] = {
        {regular_, "Stereo level meter", 9, Palette::kLabel, 14},
        {regular_, "peak, loudness, overs", 9, Palette::kLabel, 14},
        {regular_, "and correlation", 9, Palette::kLabel, 14},
        {regular_, "dBFS, K-20, K-14, K-12", 9, Palette::kLabel, 28},
        {bold_, "Design and engineering", 8, Palette::kHeading, 15},
        {bold_, "Tarvelo Audio", 11, Palette::kTitle, 15},
        {bold_, "Engineering", 11, Palette::kTitle, 24},
        {regular_, "\xC2\xA9 2026 Tarvelo Audio Engineering", 8, Palette::kLabelDim, 12},
        {regular_, "All rights reserved.", 8, Palette::kLabelDim, 18},
        {regular_, "VST is a trademark of", 8, Palette::kLabelDim, 12},
        {regular_, "Steinberg Media Technologies GmbH", 7, Palette::kLabelDim, 0},
    };
    int y = 392;
    for (const Line& line : credits) {
        line.face.drawCentered(c, mid, y + 0.5, line.text, line.px, line.colour);
        y += line.advance;
    }

    bold_.drawCentered(c, mid, kHeight - 18.5, "Click to close", 8, Palette::kHeading);
    return c;
}
