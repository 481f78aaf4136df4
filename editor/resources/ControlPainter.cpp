#include "ControlPainter.h"

#include "Palette.h"
#include "PanelLayout.h"

namespace {

constexpr Rgb kWhite{255, 255, 255};

}  // namespace

Canvas ControlPainter::key(bool lit, Rgb colour) {
    Canvas c(PanelLayout::kButtonWidth, PanelLayout::kButtonHeight, Palette::kPanel);
    const Rect all{0, 0, c.width(), c.height()};
    c.roundRect(all, 3, Palette::kKeyRim);
    const Rect face = all.inset(1);
    if (lit) {
        c.roundRect(face, 2, colour.mix(kWhite, 0.22), colour.scaled(0.72));
        // The lamp behind the cap glows brightest in the middle.
        c.roundRect(face.inset(3), 2, colour.mix(kWhite, 0.35), 0.45);
        c.hline(face.left + 2, face.right - 2, face.top, colour.mix(kWhite, 0.55));
    } else {
        c.roundRect(face, 2, Palette::kKeyTop, Palette::kKeyBottom);
        c.hline(face.left + 2, face.right - 2, face.top, Palette::kKeyTop.mix(kWhite, 0.18));
    }
    c.hline(face.left + 2, face.right - 2, face.bottom - 1,
            lit ? colour.scaled(0.55) : Palette::kKeyBottom.scaled(0.8));
    return c;
}

Canvas ControlPainter::twoStateKey(Rgb colour) { return Canvas::stack({key(false, colour), key(true, colour)}); }

Canvas ControlPainter::selectorFace() {
    Canvas c(PanelLayout::kSelectorWidth, PanelLayout::kSelectorHeight, Palette::kPanel);
    const Rect all{0, 0, c.width(), c.height()};
    c.roundRect(all, 3, Palette::kKeyRim);
    c.roundRect(all.inset(1), 2, Rgb::hex(0x16181B), Rgb::hex(0x1D2024));
    c.hline(3, c.width() - 3, 1, Palette::kSocket);
    c.hline(3, c.width() - 3, c.height() - 2, Rgb::hex(0x2A2D32));
    // Step marks on the right half: the upper half of the face steps up, the lower half down.
    const Rgb mark = Rgb::hex(0xA9AEB5);
    c.triangle(25, 6, 3, true, mark);
    c.triangle(25, 16, 3, false, mark);
    return c;
}

Canvas ControlPainter::pointer() {
    Canvas c(5, 9, Palette::kPanel);
    for (int x = 0; x < 5; ++x) c.vline(x, x, 9 - x, Palette::kLabel);
    return c;
}

Canvas ControlPainter::readoutWell(int width, int height, Rgb fill) {
    // Only the top and left edges carry the recess: the readouts show a little less than the
    // picture at the right and bottom, so nothing depends on those edges.
    Canvas c(width, height, fill);
    c.hline(0, width, 0, Palette::kSocket);
    c.vline(0, 0, height, Palette::kSocket);
    c.hline(1, width, 1, fill.mix(Palette::kSocket, 0.5));
    return c;
}

Rgb ControlPainter::correlationColour(int led) {
    if (led <= 3) return Palette::kLedRed;
    if (led <= 6) return Palette::kLedYellow;
    return Palette::kLedGreen;
}

Canvas ControlPainter::correlationRow(int lit) {
    Canvas c(141, PanelLayout::kCorrelationFrameHeight, Palette::kGlass);
    for (int k = 0; k < PanelLayout::kCorrelationLeds; ++k) {
        const int l = PanelLayout::correlationLedEdge(k), r = PanelLayout::correlationLedEdge(k + 1);
        const Rect led{l + 1, 4, r - 1, 11};
        const Rgb colour = correlationColour(k);
        if (k == lit) {
            c.fill({l, 3, r, 12}, Palette::kGlass.mix(colour, 0.22));  // glow, kept inside the cell
            c.roundRect(led, 1, colour.mix(kWhite, 0.3), colour.scaled(0.85));
            c.hline(led.left + 1, led.right - 1, led.top + 1, colour.mix(kWhite, 0.6));
        } else {
            c.roundRect(led, 1, colour.scaled(0.22), colour.scaled(0.16));
        }
    }
    return c;
}

Canvas ControlPainter::clipFrame(bool lit) const {
    Canvas c(27, 14, Palette::kGlass);
    const Rect all{0, 0, c.width(), c.height()};
    c.roundRect(all, 2, Palette::kGlassEdge);
    if (lit) {
        c.roundRect(all.inset(1), 2, Rgb::hex(0xFF4A3A), Rgb::hex(0xB8150D));
        c.hline(3, c.width() - 3, 1, Rgb::hex(0xFF8A7E));
        bold_.drawCentered(c, 13.5, 7.0, "Clip", 8, kWhite, 1);
    } else {
        c.roundRect(all.inset(1), 2, Rgb::hex(0x34373C), Rgb::hex(0x26292D));
        c.hline(3, c.width() - 3, 1, Rgb::hex(0x43474D));
        bold_.drawCentered(c, 13.5, 7.0, "Clip", 8, Rgb::hex(0x9A9FA6), 1);
    }
    return c;
}

Canvas ControlPainter::clipLamp() const { return Canvas::stack({clipFrame(false), clipFrame(true)}); }
