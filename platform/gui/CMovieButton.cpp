#include "CMovieButton.h"

#include "CBitmap.h"
#include "CControlListener.h"
#include "CDrawContext.h"

namespace VSTGUI {

CMovieButton::CMovieButton(const CRect& buttonSize, CControlListener* buttonListener, int32_t buttonTag,
                           CCoord imageHeight, CBitmap* background, const CPoint& bitmapOffset)
    : CControl(buttonSize, buttonListener, buttonTag, background),
      offset(bitmapOffset),
      heightOfOneImage(imageHeight) {}

CMovieButton::~CMovieButton() = default;

void CMovieButton::draw(CDrawContext* context) {
    if (pBackground) {
        const CCoord imageTop = value == 0.0f ? offset.v : offset.v + heightOfOneImage;
        pBackground->draw(context, size, CPoint(offset.h, imageTop));
    }
    buttonState = value;
    setDirty(false);
}

void CMovieButton::mouse(CDrawContext* context, CPoint& where, int32_t buttons) {
    if (!mouseEnabled || !context) return;
    if (buttons == -1) buttons = context->getMouseButtons();
    if (listener && (buttons & (kShift | kControl | kAlt)))
        if (listener->controlModifierClicked(context, this, buttons) != 0) return;
    if (!(buttons & kLButton)) return;

    // Like a push button: the value follows whether the pointer is over the button until the
    // button is let go; a press already released when it arrives toggles at once.
    const float entryState = value;
    const float toggled = entryState == 0.0f ? 1.0f : 0.0f;
    beginEdit();
    if (context->getMouseButtons() & kLButton) {
        do {
            const bool over =
                where.h >= size.left && where.v >= size.top && where.h <= size.right && where.v <= size.bottom;
            value = over ? toggled : entryState;
            if (isDirty() && listener) listener->valueChanged(context, this);
            getMouseLocation(context, where);
            doIdleStuff();
        } while (context->getMouseButtons() & kLButton);
    } else {
        value = toggled;
        if (listener) listener->valueChanged(context, this);
    }
    endEdit();
    buttonState = value;
}

}  // namespace VSTGUI
