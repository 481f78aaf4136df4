#include "CAPluginClipButton.h"

#include "CControlListener.h"
#include "CDrawContext.h"

using namespace VSTGUI;

CAPluginClipButton::CAPluginClipButton(const CRect& rect, CControlListener* l, int32_t t, CCoord imageHeight,
                                       CBitmap* background, const CPoint& pictureOffset)
    : CMovieButton(rect, l, t, imageHeight, background, pictureOffset) {}

CAPluginClipButton::~CAPluginClipButton() = default;

bool CAPluginClipButton::touches(const CPoint& where) const {
    return where.h >= size.left && where.h <= size.right && where.v >= size.top && where.v <= size.bottom;
}

void CAPluginClipButton::mouse(CDrawContext* context, CPoint& where, int32_t buttons) {
    if (getValue() == 0.0f) return;
    if (!getMouseEnabled() || !context) return;
    if (buttons == -1) buttons = context->getMouseButtons();
    if (listener && (buttons & (kShift | kControl | kAlt)) &&
        listener->controlModifierClicked(context, this, buttons) != 0)
        return;
    if (!(buttons & kLButton)) return;

    const float entry = getValue();
    const float flipped = entry == 0.0f ? 1.0f : 0.0f;
    beginEdit();
    CPoint pointer = where;
    // While the button is held the lamp only previews the outcome; the listener hears of it once,
    // at release, and only if the lamp changed. Reporting every preview would tell the other lamp
    // of a value that the drag then takes back.
    while (context->getMouseButtons() == buttons) {
        setValue(touches(pointer) ? flipped : entry);
        doIdleStuff();
        getMouseLocation(context, pointer);
    }
    setValue(touches(pointer) ? flipped : entry);
    if (getValue() != entry && listener) listener->valueChanged(context, this);
    setDirty(true);
    endEdit();
    buttonState = getValue();
}
