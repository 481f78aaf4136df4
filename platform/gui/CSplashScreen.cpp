#include "CSplashScreen.h"

#include "CBitmap.h"
#include "CControlListener.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "CSplashScreenView.h"

namespace VSTGUI {

CSplashScreen::CSplashScreen(const CRect& splashSize, CControlListener* splashListener, int32_t splashTag,
                             CBitmap* background, const CRect& displayRect, const CPoint& bitmapOffset)
    : CControl(splashSize, splashListener, splashTag, background), toDisplay(displayRect), offset(bitmapOffset) {}

CSplashScreen::~CSplashScreen() = default;

bool CSplashScreen::removed(CView* parent) {
    // A frame going away has released its modal view already; then only our pointer is left.
    if (splashView && parentFrame && parentFrame->getModalView() == splashView) {
        parentFrame->setModalView(nullptr);
        parentFrame->setDirty();
    }
    splashView = nullptr;
    value = 0.0f;
    return CControl::removed(parent);
}

void CSplashScreen::draw(CDrawContext*) {
    // The click area is part of the panel artwork; only the modal picture shows anything.
    setDirty(false);
}

void CSplashScreen::mouse(CDrawContext* context, CPoint&, int32_t buttons) {
    if (!mouseEnabled || !context || !parentFrame || splashView) return;
    if (buttons == -1) buttons = context->getMouseButtons();
    if (!(buttons & kLButton)) return;
    if (parentFrame->getModalView()) return;
    // The picture covers the display rectangle in frame coordinates.
    auto* view = new CSplashScreenView(toDisplay, pBackground, offset, this);
    if (!parentFrame->setModalView(view)) {
        view->forget();
        return;
    }
    view->forget();  // the frame holds it now
    splashView = view;
    value = 1.0f;
    if (listener) listener->valueChanged(context, this);
    setDirty();
}

void CSplashScreen::unSplash(CDrawContext* context) {
    if (!splashView) return;
    CFrame* frame = parentFrame;
    splashView = nullptr;
    value = 0.0f;
    if (frame) {
        frame->setModalView(nullptr);
        // Everything under the picture shows again.
        frame->setDirty();
    }
    if (listener) listener->valueChanged(context, this);
}

}  // namespace VSTGUI
