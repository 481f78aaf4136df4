#include "CSplashScreenView.h"

#include "CBitmap.h"
#include "CSplashScreen.h"

namespace VSTGUI {

CSplashScreenView::CSplashScreenView(const CRect& viewSize, CBitmap* picture, const CPoint& bitmapOffset,
                                     CSplashScreen* splash)
    : CView(viewSize), offset(bitmapOffset), owner(splash) {
    setBackground(picture);
}

CSplashScreenView::~CSplashScreenView() = default;

void CSplashScreenView::draw(CDrawContext* context) {
    if (pBackground) pBackground->draw(context, size, offset);
    setDirty(false);
}

void CSplashScreenView::mouse(CDrawContext* context, CPoint&, int32_t) {
    // unSplash releases this view through the frame: nothing of it may be touched afterwards.
    if (owner) owner->unSplash(context);
}

}  // namespace VSTGUI
