// A bar of LEDs: the off bitmap where unlit, the on bitmap where lit, lit from the bottom (or the
// left) by the value. With offscreen drawing the bar is composed in its own picture first.
#pragma once

#include <cstdint>

#include "CControl.h"

namespace VSTGUI {

class COffscreenContext;

class CVuMeter : public CControl {
public:
    // Holds one reference to each bitmap given.
    CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed, int32_t style = kVertical);
    ~CVuMeter() override;

    void draw(CDrawContext* context) override;
    // Makes a black offscreen of the control's size and sets both rectangles to the whole control.
    bool attached(CView* parent) override;
    // Frees the offscreen.
    bool removed(CView* parent) override;

    virtual void setUseOffscreen(bool val = true);
    bool getUseOffscreen() const { return useOffscreen; }
    virtual void setNbLed(int32_t val) { nbLed = val; }
    int32_t getNbLed() const { return nbLed; }

protected:
    void makeOffscreen();

    CBitmap* onBitmap = nullptr;
    CBitmap* offBitmap = nullptr;
    COffscreenContext* pOScreen = nullptr;
    int32_t nbLed = 0;
    int32_t style = kVertical;
    CRect rectOn;
    CRect rectOff;
    bool useOffscreen = false;
};

}  // namespace VSTGUI
