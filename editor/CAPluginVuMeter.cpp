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

void CAPluginVuMeter::drawLevels(CDrawContext* context) {
    if (!onBitmap || !context) return;
    CFrame* frame = getFrame();
    if (frame && frame->getModalView()) return;  // the about screen covers the window
    const CCoord width = getWidth();
    const CCoord height = getHeight();
    if (!pOScreen) {
        pOScreen = new COffscreenContext(frame, width, height, kBlackCColor);
        rectOn(0, 0, width, height);
        rectOff(0, 0, width, height);
    }
    // A position outside the bar would address rows outside both pictures.
    const int32_t level = std::clamp(levelPosition.load(std::memory_order_relaxed), 0, nbLed);
    const CCoord split = nbLed - level;
    rectOff.bottom = split;
    rectOn.top = split;
    if (offBitmap) offBitmap->draw(pOScreen, CRect(0, 0, width, split), CPoint(0, 0));
    if (level != 0) {
        onBitmap->draw(pOScreen, CRect(0, split, width, height), CPoint(0, split));
        // A band three rows high whose lowest row is the top row a bar of holdPosition would light;
        // only its part inside the control is drawn.
        const CCoord y0 = nbLed - holdPosition.load(std::memory_order_relaxed) - 2;
        markerRect(0, y0, width, y0 + 3);
        CRect visible = markerRect;
        visible.bound(CRect(0, 0, width, height));
        if (!visible.isEmpty()) onBitmap->draw(pOScreen, visible, CPoint(0, visible.top));
    }
    pOScreen->copyFrom(context, size, CPoint(0, 0));
    setDirty(false);
}

void CAPluginVuMeter::setOnOffBitmaps(CBitmap* on, CBitmap* off) {
    if (on) on->remember();
    if (off) off->remember();
    if (onBitmap) onBitmap->forget();
    if (offBitmap) offBitmap->forget();
    onBitmap = on;
    offBitmap = off;
}
