#include "CAPluginSelector.h"

#include "CControlListener.h"

using namespace VSTGUI;

CAPluginSelector::CAPluginSelector(const CRect& rect, CControlListener* l, int32_t t, CBitmap* background,
                                   CBitmap* clickBackground, int32_t menuStyle)
    : COptionMenu(rect, l, t, background, clickBackground, menuStyle) {}

CAPluginSelector::~CAPluginSelector() = default;

void CAPluginSelector::mouse(CDrawContext* context, CPoint& where, int32_t buttons) {
    const CCoord h = where.h - size.left;
    const CCoord v = where.v - size.top;
    if (h < getWidth() / 2) {
        COptionMenu::mouse(context, where, buttons);
        return;
    }
    // Arrow half, whichever button: no wrap-around, the base ignores indices past either end.
    COptionMenu::setValue(v < getHeight() / 2 ? getValue() + 1.0f : getValue() - 1.0f);
    // Reported even at an end, so the effect re-applies the unchanged value.
    if (listener) listener->valueChanged(context, this);
}

bool CAPluginSelector::onWheel(CDrawContext* context, const CPoint& /*where*/, float distance) {
    if (!getMouseEnabled()) return false;
    const float before = getValue();
    COptionMenu::setValue(before + distance);
    // Only a step that was taken is reported; a turn past either end changes nothing.
    if (getValue() != before && listener) {
        beginEdit();
        listener->valueChanged(context, this);
        endEdit();
    }
    return true;
}
