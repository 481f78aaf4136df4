#include "CAPluginVuMeter.h"

#include <algorithm>

#include "CBitmap.h"
#include "CFrame.h"
#include "COffscreenContext.h"

using namespace VSTGUI;

CAPluginVuMeter::CAPluginVuMeter(const CRect& rect, CBitmap* on, CBitmap* off, int32_t leds, int32_t barStyle)
    : CVuMeter(rect, on, off, leds, barStyle) {
    setUseOffscreen(true);
}

CAPluginVuMeter::~CAPluginVuMeter() = default;

void CAPluginVuMeter::draw(CDrawContext*) {}

bool CAPluginVuMeter::isDirty() const { return false; }

void CAPluginVuMeter::drawLevels(CDrawContext* context, bool whole) {
    if (!onBitmap || !context) return;
    CFrame* frame = getFrame();
    if (frame && frame->getModalView()) return;  // the about screen covers the window
    const CCoord width = getWidth();
    const CCoord height = getHeight();
    if (!pOScreen) {
        pOScreen = new COffscreenContext(frame, width, height, kBlackCColor);
        rectOn(0, 0, width, height);
        rectOff(0, 0, width, height);
        offscreenStale = true;
    }
    // A position outside the bar would address rows outside both pictures.
    const int32_t level = std::clamp(levelPosition.load(std::memory_order_relaxed), 0, nbLed);
    const CCoord split = nbLed - level;
    rectOff.bottom = split;
    rectOn.top = split;
    // A band three rows high whose lowest row is the top row a bar of holdPosition would light;
    // only its part inside the control is drawn.
    const CCoord y0 = nbLed - holdPosition.load(std::memory_order_relaxed) - 2;
    markerRect(0, y0, width, y0 + 3);
    CRect marker = level != 0 ? markerRect : CRect();
    marker.bound(CRect(0, 0, width, height));

    // Rows whose picture changed: between the old and the new top of the lit part, and where
    // the hold marker was and is. Everything after the frame painted over the bar.
    CRect bands[3];
    int count = 0;
    const bool all = whole || offscreenStale || windowStale.exchange(false) || drawnSplit < 0;
    if (all) {
        bands[count++] = CRect(0, 0, width, height);
    } else {
        if (split != drawnSplit)
            bands[count++] = CRect(0, std::min(split, drawnSplit), width, std::max(split, drawnSplit));
        if (marker != drawnMarker) {
            if (!drawnMarker.isEmpty()) bands[count++] = drawnMarker;
            if (!marker.isEmpty()) bands[count++] = marker;
        }
    }
    for (int i = 0; i < count; ++i) {
        const CRect& band = bands[i];
        pOScreen->setClipRect(band);
        if (offBitmap) offBitmap->draw(pOScreen, CRect(0, 0, width, split), CPoint(0, 0));
        if (level != 0) {
            onBitmap->draw(pOScreen, CRect(0, split, width, height), CPoint(0, split));
            if (!marker.isEmpty()) onBitmap->draw(pOScreen, marker, CPoint(0, marker.top));
        }
        CRect target = band;
        target.offset(size.left, size.top);
        pOScreen->copyFrom(context, target, CPoint(0, band.top));
    }
    pOScreen->resetClipRect();
    offscreenStale = false;
    drawnSplit = split;
    drawnMarker = marker;
    setDirty(false);
}

void CAPluginVuMeter::paintedOver() { windowStale.store(true); }

void CAPluginVuMeter::setOnOffBitmaps(CBitmap* on, CBitmap* off) {
    offscreenStale = true;
    if (on) on->remember();
    if (off) off->remember();
    if (onBitmap) onBitmap->forget();
    if (offBitmap) offBitmap->forget();
    onBitmap = on;
    offBitmap = off;
}
