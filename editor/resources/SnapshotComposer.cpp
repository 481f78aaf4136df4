#include "SnapshotComposer.h"

#include "Palette.h"
#include "PanelLayout.h"

#include <algorithm>
#include <array>
#include <string>

using namespace PanelLayout;

Canvas SnapshotComposer::enlarge(const Canvas& picture, int zoom) {
    Canvas out(picture.width() * zoom, picture.height() * zoom);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.set(x, y, picture.pixel(x / zoom, y / zoom));
    return out;
}

void SnapshotComposer::bar(Canvas& c, int x, int litId, int unlitId, int level, int hold) const {
    // The bar meter's own drawing: unlit rows above the level, lit rows below, and a three-row
    // marker taken from the lit picture whose lowest row is the hold's top row.
    const Canvas& lit = art_.at(litId);
    const Canvas& unlit = art_.at(unlitId);
    const int split = kBarRows - level;
    c.draw(unlit, {0, 0, kBarWidth, split}, x, kBarTop);
    if (level == 0) return;
    c.draw(lit, {0, split, kBarWidth, kBarRows}, x, kBarTop + split);
    const int y0 = std::max(0, kBarRows - hold - 2);
    c.draw(lit, {0, y0, kBarWidth, std::min(kBarRows, y0 + 3)}, x, kBarTop + y0);
}

Canvas SnapshotComposer::window(MeterScale::Kind kind) const {
    const MeterScale scale(kind);
    const int k = static_cast<int>(kind);  // the "Kxx" value
    const ScaleBitmaps& ids = kScaleBitmaps[k];
    Canvas c = art_.at(ids.background);

    // Sample levels in the scale's own units, bars in meter order.
    const std::array<double, 4> now =
        scale.isK() ? std::array<double, 4>{5, 7.5, -3, -1.5} : std::array<double, 4>{-4.5, -1.2, -15, -13};
    const std::array<double, 4> held =
        scale.isK() ? std::array<double, 4>{8, 10.5, -1, 0.5} : std::array<double, 4>{-2.5, -0.4, -12, -11};
    for (int b = 0; b < 4; ++b) {
        const int level = kBarRows - scale.markRow(now[static_cast<std::size_t>(b)]);
        const int hold = kBarRows - scale.markRow(held[static_cast<std::size_t>(b)]);
        bar(c, kBarLefts[b], ids.lit, kBarIsPeak[b] ? ids.unlitPeak : ids.unlitLoudness, level, hold);
    }

    // Keys: the K scale lit (none for plain), RMS, peak hold off.
    for (int i = 0; i < 3; ++i)
        c.draw(art_.at(k == i + 1 ? kBitmapRadioLit : kBitmapRadioUnlit), kButtonColumn, kKModeTops[i]);
    for (int i = 0; i < 2; ++i)
        c.draw(art_.at(i == 0 ? kBitmapRadioLit : kBitmapRadioUnlit), kButtonColumn, kMethodTops[i]);
    const Canvas& hold = art_.at(kBitmapPeakHold);
    c.draw(hold, {0, 0, hold.width(), kButtonHeight}, kButtonColumn, kPeakHoldTop);

    // Left lamp dark, right lamp lit.
    const Canvas& lamp = art_.at(kBitmapClipLamp);
    c.draw(lamp, {0, 0, 27, 14}, kClipLamps[0].left, kClipLamps[0].top);
    c.draw(lamp, {0, 14, 27, 28}, kClipLamps[1].left, kClipLamps[1].top);

    const Rgb white{255, 255, 255};
    const char* holds[4] = {scale.isK() ? "8.3" : "-2.4", scale.isK() ? "10.7" : "-0.3", scale.isK() ? "-0.6" : "-11.8",
                            scale.isK() ? "0.9" : "-10.6"};
    for (int i = 0; i < 4; ++i) {
        const Rect& r = kHoldReadouts[i];
        const Canvas& bg = art_.at(kHoldReadoutBitmaps[i]);
        c.draw(bg, {0, 0, std::min(bg.width(), r.width()), std::min(bg.height(), r.height())}, r.left, r.top);
        regular_.drawCentered(c, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0, holds[i], 11, white);
    }
    const char* overs[2] = {"", "12"};
    for (int i = 0; i < 2; ++i) {
        const Rect& r = kOversReadouts[i];
        const Canvas& bg = art_.at(kOversReadoutBitmaps[i]);
        c.draw(bg, {0, 0, std::min(bg.width(), r.width()), std::min(bg.height(), r.height())}, r.left, r.top);
        if (*overs[i])
            regular_.drawCentered(c, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0, overs[i], 11, white);
    }

    const Rgb selectorText{204, 204, 204};
    const Canvas& face = art_.at(kBitmapSelectorFace);
    const struct {
        int top;
        const char* text;
    } selectors[2] = {{kCalibrationTop, "L/R"}, {kOversTop, "OS"}};
    for (const auto& s : selectors) {
        c.draw(face, kSelectorLeft, s.top);
        regular_.drawCentered(c, kSelectorLeft + kSelectorWidth / 2.0, s.top + kSelectorHeight / 2.0, s.text, 9,
                              selectorText);
    }

    const Canvas& leds = art_.at(kBitmapCorrelationLeds);
    const int led = 8;
    c.draw(leds, {0, led * kCorrelationFrameHeight, leds.width(), (led + 1) * kCorrelationFrameHeight},
           kCorrelationStrip.left, kCorrelationStrip.top);
    return c;
}

Canvas SnapshotComposer::partsSheet(int zoom) const {
    const int ids[] = {kBitmapSelectorFace,    kBitmapKeyYellow,      kBitmapKeyGreen,  kBitmapPeakHold,
                       kBitmapClipLamp,        kBitmapPointer,        kBitmapHoldWellA, kBitmapHoldWellB,
                       kBitmapOversWellLeft,   kBitmapOversWellRight, kBitmapRadioLit,  kBitmapRadioUnlit,
                       kBitmapCorrelationDark, kBitmapCorrelationLeds};
    int width = 0, height = 0, rowWidth = 0, rowHeight = 0;
    // Lay out in rows no wider than the correlation row, so the sheet stays compact.
    const int maxWidth = 141 * zoom + 16;
    struct Placed {
        int id, x, y;
    };
    std::vector<Placed> placed;
    for (int id : ids) {
        const Canvas& p = art_.at(id);
        const int w = p.width() * zoom + 16, h = p.height() * zoom + 24;
        if (rowWidth + w > maxWidth) {
            height += rowHeight;
            rowWidth = rowHeight = 0;
        }
        placed.push_back({id, rowWidth + 8, height + 18});
        rowWidth += w;
        rowHeight = std::max(rowHeight, h);
        width = std::max(width, rowWidth);
    }
    height += rowHeight;
    Canvas sheet(width, height, Rgb::hex(0x606368));
    for (const Placed& p : placed) {
        sheet.draw(enlarge(art_.at(p.id), zoom), p.x, p.y);
        regular_.draw(sheet, p.x, p.y - 5, std::to_string(p.id), 11, Rgb{255, 255, 255});
    }
    return sheet;
}

Canvas SnapshotComposer::barSheet(int zoom) const {
    // In id order: each scale's lit, unlit peak and unlit loudness bars.
    constexpr ScaleOrder::Scale kIdOrder[4] = {ScaleOrder::kPlain, ScaleOrder::kK12, ScaleOrder::kK14,
                                               ScaleOrder::kK20};
    int ids[12];
    for (int i = 0; i < 4; ++i) {
        const ScaleBitmaps& set = kScaleBitmaps[kIdOrder[i]];
        ids[3 * i] = set.lit;
        ids[3 * i + 1] = set.unlitPeak;
        ids[3 * i + 2] = set.unlitLoudness;
    }
    const int cell = kBarWidth * zoom + 12;
    Canvas sheet(cell * 12 + 12, kBarRows * zoom + 30, Rgb::hex(0x606368));
    for (int i = 0; i < 12; ++i) {
        sheet.draw(enlarge(art_.at(ids[i]), zoom), 12 + i * cell, 24);
        regular_.draw(sheet, 12 + i * cell, 16, std::to_string(ids[i]), 10, Rgb{255, 255, 255});
    }
    return sheet;
}
