// A vertical bar meter that the meter refresh paints directly, outside the toolkit's redraw: the
// refresh stores a level and a hold position and calls drawLevels.
#pragma once

#include <atomic>
#include <cstdint>

#include "CVuMeter.h"

class CAPluginVuMeter : public VSTGUI::CVuMeter {
public:
    CAPluginVuMeter(const VSTGUI::CRect& size, VSTGUI::CBitmap* onBitmap, VSTGUI::CBitmap* offBitmap, int32_t nbLed,
                    int32_t style);
    ~CAPluginVuMeter() override;

    // The toolkit never paints the bar.
    void draw(VSTGUI::CDrawContext* context) override;
    bool isDirty() const override;

    // Paints the bar for levelPosition and holdPosition through its offscreen and copies it onto
    // the control's rectangle in context: only the rows that changed since the last call, unless
    // whole or the frame has painted over the bar since. Allocates nothing once the offscreen
    // exists.
    void drawLevels(VSTGUI::CDrawContext* context, bool whole = false);
    void paintedOver() override;
    // Replaces both pictures (one reference held on each non-null one); nothing is redrawn.
    void setOnOffBitmaps(VSTGUI::CBitmap* on, VSTGUI::CBitmap* off);

    VSTGUI::CBitmap* getOnBitmap() const { return onBitmap; }
    VSTGUI::CBitmap* getOffBitmap() const { return offBitmap; }

    // Written by the refresh before each drawLevels; atomic so that other threads may read them.
    std::atomic<int32_t> holdPosition{0};   // hold marker, rows counted from the bottom edge
    std::atomic<int32_t> levelPosition{0};  // lit rows from the bottom edge; 0 lights nothing

private:
    VSTGUI::CRect markerRect;
    // What the window shows of the bar, valid while the frame has not painted over it; the
    // refresh's own (its mutex), except windowStale.
    int32_t drawnSplit = -1;
    VSTGUI::CRect drawnMarker;
    bool offscreenStale = true;
    std::atomic<bool> windowStale{true};
};
