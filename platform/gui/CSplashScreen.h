// An invisible click area: a click shows the bitmap as the frame's modal view over the display
// rectangle; a click on the picture removes it. The value is 1 while the picture shows.
#pragma once

#include <cstdint>

#include "CControl.h"

namespace VSTGUI {

class CSplashScreenView;

class CSplashScreen : public CControl {
public:
    CSplashScreen(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                  const CRect& toDisplay, const CPoint& offset = CPoint(0, 0));
    ~CSplashScreen() override;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, int32_t buttons = -1) override;
    // Takes the picture away: it hands its clicks to this control.
    bool removed(CView* parent) override;

    // Removes the picture if it is shown.
    virtual void unSplash(CDrawContext* context = nullptr);
    bool isSplashShown() const { return splashView != nullptr; }

protected:
    CRect toDisplay;
    CPoint offset;
    CSplashScreenView* splashView = nullptr;
};

}  // namespace VSTGUI
