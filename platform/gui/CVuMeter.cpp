#include "CVuMeter.h"

#include <cmath>

#include "CBitmap.h"
#include "COffscreenContext.h"

namespace VSTGUI {

CVuMeter::CVuMeter(const CRect& meterSize, CBitmap* on, CBitmap* off, int32_t ledCount, int32_t meterStyle)
    : CControl(meterSize), onBitmap(on), offBitmap(off), nbLed(ledCount), style(meterStyle) {
    if (onBitmap) onBitmap->remember();
    if (offBitmap) offBitmap->remember();
    rectOn = CRect(0, 0, size.width(), size.height());
    rectOff = rectOn;
}

CVuMeter::~CVuMeter() {
    if (pOScreen) pOScreen->forget();
    if (onBitmap) onBitmap->forget();
    if (offBitmap) offBitmap->forget();
}

void CVuMeter::setUseOffscreen(bool val) { useOffscreen = val; }

void CVuMeter::makeOffscreen() {
    if (pOScreen) pOScreen->forget();
    pOScreen = new COffscreenContext(parentFrame, size.width(), size.height(), kBlackCColor);
    rectOn = CRect(0, 0, size.width(), size.height());
    rectOff = rectOn;
}

bool CVuMeter::attached(CView* parent) {
    const bool result = CControl::attached(parent);
    if (useOffscreen) makeOffscreen();
    return result;
}

bool CVuMeter::removed(CView* parent) {
    if (pOScreen) {
        pOScreen->forget();
        pOScreen = nullptr;
    }
    return CControl::removed(parent);
}

void CVuMeter::draw(CDrawContext* context) {
    if (!context || !onBitmap) return;
    float shown = value;
    if (shown < 0.0f || !std::isfinite(shown)) shown = 0.0f;
    if (shown > 1.0f) shown = 1.0f;

    const CCoord w = size.width();
    const CCoord h = size.height();
    const int32_t leds = nbLed > 0 ? nbLed : 1;
    const int32_t lit = static_cast<int32_t>(std::lround(static_cast<double>(shown) * leds));

    if (useOffscreen && !pOScreen) makeOffscreen();
    CDrawContext* target = useOffscreen && pOScreen ? pOScreen : context;
    const CPoint origin = target == context ? CPoint(size.left, size.top) : CPoint(0, 0);

    if (style & kHorizontal) {
        const CCoord split = static_cast<CCoord>(static_cast<int64_t>(w) * lit / leds);
        rectOn = CRect(0, 0, split, h);
        rectOff = CRect(split, 0, w, h);
    } else {
        const CCoord split = h - static_cast<CCoord>(static_cast<int64_t>(h) * lit / leds);
        rectOff = CRect(0, 0, w, split);
        rectOn = CRect(0, split, w, h);
    }
    CRect on = rectOn;
    CRect off = rectOff;
    on.offset(origin.h, origin.v);
    off.offset(origin.h, origin.v);
    if (offBitmap && !off.isEmpty()) offBitmap->draw(target, off, rectOff.getTopLeft());
    if (!on.isEmpty()) onBitmap->draw(target, on, rectOn.getTopLeft());
    if (target != context) pOScreen->copyFrom(context, size, CPoint(0, 0));
    setDirty(false);
}

}  // namespace VSTGUI
