#include "ArtworkSet.h"

#include "AboutPainter.h"
#include "BarPainter.h"
#include "BitmapId.h"
#include "ControlPainter.h"
#include "MeterScale.h"
#include "Palette.h"
#include "PanelLayout.h"
#include "PanelPainter.h"

#include <stdexcept>

ArtworkSet::ArtworkSet(const std::string& fontDir)
    : regular_(fontDir + "/LiberationSans-Regular.ttf"), bold_(fontDir + "/LiberationSans-Bold.ttf") {}

std::map<int, Canvas> ArtworkSet::paint() const {
    using Kind = MeterScale::Kind;
    const MeterScale scales[ScaleOrder::kScales] = {MeterScale(Kind::Plain), MeterScale(Kind::K20),
                                                    MeterScale(Kind::K14), MeterScale(Kind::K12)};
    const PanelPainter panel(regular_, bold_);
    const ControlPainter controls(bold_);

    std::map<int, Canvas> p;
    p[kBitmapSelectorFace] = ControlPainter::selectorFace();
    p[kBitmapKeyYellow] = ControlPainter::twoStateKey(Palette::kLedYellow);
    p[kBitmapKeyGreen] = ControlPainter::twoStateKey(Palette::kLedGreen);
    p[kBitmapPeakHold] = ControlPainter::twoStateKey(Palette::kLedRed);
    p[kBitmapClipLamp] = controls.clipLamp();
    for (int s = 0; s < ScaleOrder::kScales; ++s) {
        const ScaleBitmaps& ids = kScaleBitmaps[s];
        p[ids.background] = panel.background(scales[s]);
        p[ids.lit] = BarPainter::lit(scales[s]);
        p[ids.unlitPeak] = BarPainter::unlit(scales[s], true);
        p[ids.unlitLoudness] = BarPainter::unlit(scales[s], false);
    }
    p[kBitmapWindow] = p[kScaleBitmaps[ScaleOrder::kPlain].background];
    p[kBitmapPointer] = ControlPainter::pointer();
    p[kBitmapAbout] = AboutPainter(regular_, bold_).about();
    p[kBitmapHoldWellA] = ControlPainter::readoutWell(26, 17, Palette::kWell);
    p[kBitmapHoldWellB] = ControlPainter::readoutWell(26, 17, Palette::kWell);
    p[kBitmapOversWellLeft] = ControlPainter::readoutWell(26, 18, Palette::kOversWell);
    p[kBitmapOversWellRight] = ControlPainter::readoutWell(26, 18, Palette::kOversWell);
    std::vector<Canvas> leds;
    for (int k = 0; k < PanelLayout::kCorrelationLeds; ++k) leds.push_back(ControlPainter::correlationRow(k));
    p[kBitmapCorrelationLeds] = Canvas::stack(leds);
    p[kBitmapCorrelationDark] = ControlPainter::correlationRow(-1);
    p[kBitmapRadioLit] = ControlPainter::key(true, Palette::kLedRed);
    p[kBitmapRadioUnlit] = ControlPainter::key(false, Palette::kLedRed);
    if (p.size() != kLastId - kFirstId + 1) throw std::logic_error("artwork set incomplete");
    return p;
}
