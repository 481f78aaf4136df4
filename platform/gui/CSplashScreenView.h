// The picture a CSplashScreen shows as the frame's modal view; a click on it hands back to the
// splash screen.
#pragma once

#include "CView.h"

namespace VSTGUI {

class CSplashScreen;

class CSplashScreenView : public CView {
public:
    CSplashScreenView(const CRect& size, CBitmap* picture, const CPoint& offset, CSplashScreen* owner);
    ~CSplashScreenView() override;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, int32_t buttons = -1) override;

private:
    CPoint offset;
    CSplashScreen* owner;
};

}  // namespace VSTGUI
