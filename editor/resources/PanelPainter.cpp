#include "PanelPainter.h"

#include "BarPainter.h"
#include "ControlPainter.h"
#include "Palette.h"
#include "PanelLayout.h"

#include <cmath>

using namespace PanelLayout;

namespace {

constexpr Rect kMeterWindow{2, 28, 117, 601};
constexpr Rect kCorrelationWindow{2, 603, 155, 643};
constexpr double kColumnCenter = kButtonColumn + kButtonWidth / 2.0;

// Tick columns beside the bar sockets: {first column, direction away from the socket}.
struct TickSide {
    int x;
    int dir;
};
// The gap between the peak bars carries the figures instead.
constexpr TickSide kTickSides[] = {{10, -1}, {24, +1}, {36, -1}, {82, +1}, {94, -1}, {108, +1}};
constexpr double kScaleLabelCenter = 59.5;  // midway between the peak bars

}  // namespace

void PanelPainter::glassWindow(Canvas& c, const Rect& r) {
    // Cut into the panel: shadow above and left, light catching the lower and right lips.
    c.hline(r.left - 1, r.right + 1, r.top - 1, Palette::kPanelShadow);
    c.vline(r.left - 1, r.top - 1, r.bottom + 1, Palette::kPanelShadow);
    c.hline(r.left - 1, r.right + 1, r.bottom, Palette::kPanelLight);
    c.vline(r.right, r.top, r.bottom + 1, Palette::kPanelLight);
    c.fill(r, Palette::kGlass);
    c.hline(r.left, r.right, r.top, Palette::kGlassEdge);
    c.vline(r.left, r.top, r.bottom, Palette::kGlassEdge);
}

void PanelPainter::heading(Canvas& c, double centerX, double centerY, const char* text, int room) const {
    // Letter-spaced where there is room: the control column is only 36 pixels wide inside.
    const int tracking = bold_.textWidth(text, 7, 1) <= room ? 1 : 0;
    bold_.drawCentered(c, centerX, centerY, text, 7, Palette::kHeading, tracking);
}

void PanelPainter::separator(Canvas& c, int y) const {
    c.hline(119, 155, y, Palette::kPanelShadow);
    c.hline(119, 155, y + 1, Palette::kPanelLight);
}

void PanelPainter::titleStrip(Canvas& c) const {
    const Rect& t = kTitleStrip;
    c.gradientV({t.left, t.top, t.right, t.bottom - 1}, Palette::kTitleTop, Palette::kTitleBottom);
    c.hline(t.left, t.right, 0, Palette::kTitleTop.mix({255, 255, 255}, 0.12));
    c.hline(t.left, t.right, t.bottom - 1, Palette::kAccent.scaled(0.8));
    const int px = 14;
    const double mid = 12.0;
    bold_.drawCentered(c, 7 + bold_.textWidth("Tarvelo", px) / 2.0, mid, "Tarvelo", px, Palette::kTitle);
    const int x = 7 + bold_.textWidth("Tarvelo ", px);
    regular_.drawCentered(c, x + regular_.textWidth("Meter", px) / 2.0, mid, "Meter", px, Palette::kTitle);
    // The strip opens the about screen: an information mark says so.
    const Rect ring{140, 6, 152, 18};
    c.roundRect(ring, 6, Palette::kLabelDim);
    c.roundRect(ring.inset(1), 5, Palette::kTitleTop.mix(Palette::kTitleBottom, 0.5));
    bold_.drawCentered(c, 146.0, 12.0, "i", 9, Palette::kLabel);
}

void PanelPainter::meterWindow(Canvas& c, const MeterScale& scale) const {
    glassWindow(c, kMeterWindow);
    heading(c, (5 + 58) / 2.0, 33.0, "LEFT");
    heading(c, (61 + 113) / 2.0, 33.0, "RIGHT");

    // Lamps and readouts are drawn by their controls; the panel carries the same pictures so
    // the window reads right wherever a control paints a little less than its rectangle.
    const Canvas lamps = ControlPainter(bold_).clipLamp();
    for (const Rect& r : kClipLamps) c.draw(lamps, {0, 0, r.width(), r.height()}, r.left, r.top);
    auto well = [&](const Rect& r, Rgb fill) {
        c.draw(ControlPainter::readoutWell(r.width(), r.height(), fill), r.left, r.top);
        c.hline(r.left, r.right + 1, r.bottom, Palette::kGlass.mix({255, 255, 255}, 0.08));
        c.vline(r.right, r.top, r.bottom, Palette::kGlass.mix({255, 255, 255}, 0.08));
    };
    for (const Rect& r : kOversReadouts) well(r, Palette::kOversWell);
    for (const Rect& r : kHoldReadouts) well(r, Palette::kWell);

    for (int b = 0; b < 4; ++b) {
        const int x = kBarLefts[b];
        c.frame({x - 1, kBarTop - 1, x + kBarWidth + 1, kBarTop + kBarRows + 1}, Palette::kSocket);
        c.draw(BarPainter::unlit(scale, kBarIsPeak[b]), x, kBarTop);
        heading(c, x + kBarWidth / 2.0, 590.5, kBarIsPeak[b] ? "PEAK" : "AVG");
    }
    bold_.drawCentered(c, kScaleLabelCenter, 33.0, scale.name(), 8, Palette::kScaleAmber);
    scaleMarks(c, scale);
}

void PanelPainter::scaleMarks(Canvas& c, const MeterScale& scale) const {
    for (const MeterScale::Mark& m : scale.marks()) {
        const int y = kBarTop + scale.markRow(m.value);
        if (y < kBarTop || y >= kBarTop + kBarRows) continue;
        const bool reference = scale.isK() && m.value == 0;
        const Rgb tick = reference ? Palette::kReference : m.major ? Palette::kTick : Palette::kTickMinor;
        const int length = m.major ? 3 : 2;
        for (const TickSide& s : kTickSides)
            for (int i = 0; i < length; ++i) c.set(s.x + s.dir * i, y, tick);
        if (!m.major) continue;
        Rgb colour = Palette::kLabel;
        if (scale.isK() ? m.value > 4 : false)
            colour = Palette::kScaleRed;
        else if (scale.isK() ? m.value > 0 : m.value > -3)
            colour = Palette::kScaleAmber;
        if (reference) colour = Palette::kReference;
        const FontFace& face = reference ? bold_ : regular_;
        face.drawCentered(c, kScaleLabelCenter, y + 0.5, MeterScale::label(m.value), 9, colour);
    }
}

void PanelPainter::controlColumn(Canvas& c) const {
    heading(c, kColumnCenter - 0.5, 79.5, "OPTIONS");
    const Rect& o = kOptionsMenu;
    c.roundRect(o, 3, Palette::kKeyRim);
    c.roundRect(o.inset(1), 2, Palette::kKeyTop, Palette::kKeyBottom);
    c.hline(o.left + 3, o.right - 3, o.top + 1, Palette::kKeyTop.mix({255, 255, 255}, 0.18));
    for (int y : {89, 92, 95}) c.hline(128, 140, y, Palette::kLabel);

    separator(c, 134);
    heading(c, kColumnCenter, 146.5, "SCALE");
    const char* kLabels[3] = {"K20", "K14", "K12"};
    const Canvas unlitKey = ControlPainter::key(false, Palette::kLedRed);
    for (int i = 0; i < 3; ++i) {
        bold_.drawCentered(c, kColumnCenter, kKModeTops[i] - 6.5, kLabels[i], 9, Palette::kLabel);
        c.draw(unlitKey, kButtonColumn, kKModeTops[i]);
    }
    separator(c, 291);
    heading(c, kColumnCenter, 303.5, "METHOD");
    const char* kMethods[2] = {"RMS", "Leq(A)"};
    for (int i = 0; i < 2; ++i) {
        bold_.drawCentered(c, kColumnCenter, kMethodTops[i] - 6.5, kMethods[i], 9, Palette::kLabel);
        c.draw(unlitKey, kButtonColumn, kMethodTops[i]);
    }
    separator(c, 414);
    heading(c, kColumnCenter, 426.5, "PEAK");
    bold_.drawCentered(c, kColumnCenter, kPeakHoldTop - 6.5, "Hold", 9, Palette::kLabel);
    c.draw(unlitKey, kButtonColumn, kPeakHoldTop);

    separator(c, 480);
    const Canvas face = ControlPainter::selectorFace();
    const double selectorCenter = kSelectorLeft + kSelectorWidth / 2.0;
    heading(c, selectorCenter, kCalibrationTop - 6.5, "CALIB");
    c.draw(face, kSelectorLeft, kCalibrationTop);
    heading(c, selectorCenter, kOversTop - 6.5, "OVERS");
    c.draw(face, kSelectorLeft, kOversTop);
}

void PanelPainter::correlationWindow(Canvas& c) const {
    glassWindow(c, kCorrelationWindow);
    const Rect& s = kCorrelationStrip;
    heading(c, (s.left + s.right) / 2.0, 607.5, "CORRELATION", s.width());
    c.frame({s.left - 1, s.top - 1, s.right + 1, s.bottom + 1}, Palette::kSocket);
    c.draw(ControlPainter::correlationRow(-1), s.left, s.top);
    const char* kLabels[3] = {"-1", "0", "+1"};
    for (int k = 0; k <= 12; k += 3) {
        const double center = s.left + (correlationLedEdge(k) + correlationLedEdge(k + 1)) / 2.0;
        const int x = static_cast<int>(std::floor(center));
        c.vline(x, s.bottom + 1, s.bottom + (k % 6 == 0 ? 4 : 3), k % 6 == 0 ? Palette::kTick : Palette::kTickMinor);
        if (k % 6 == 0) regular_.drawCentered(c, x + 0.5, 636.5, kLabels[k / 6], 9, Palette::kLabel);
    }
}

Canvas PanelPainter::background(const MeterScale& scale) const {
    Canvas c(kWidth, kHeight, Palette::kPanel);
    titleStrip(c);
    meterWindow(c, scale);
    controlColumn(c);
    correlationWindow(c);
    return c;
}
