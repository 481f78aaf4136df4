#include "CHorizontalSwitch.h"

#include <cmath>

#include "CBitmap.h"
#include "CControlListener.h"
#include "CDrawContext.h"

namespace VSTGUI {

CHorizontalSwitch::CHorizontalSwitch(const CRect& switchSize, CControlListener* switchListener, int32_t switchTag,
                                     int32_t pictures, CCoord imageHeight, int32_t positions, CBitmap* background,
                                     const CPoint& bitmapOffset)
    : CControl(switchSize, switchListener, switchTag, background),
      offset(bitmapOffset),
      subPixmaps(pictures),
      heightOfOneImage(imageHeight),
      maxPositions(positions) {}

CHorizontalSwitch::~CHorizontalSwitch() = default;

int32_t CHorizontalSwitch::getShownImage() const {
    const float v = value;
    if (!std::isfinite(v) || maxPositions < 2) return 0;
    const double position = std::round(static_cast<double>(maxPositions - 1) * static_cast<double>(v));
    if (position <= 0.0) return 0;
    const int32_t last = subPixmaps > 0 ? subPixmaps - 1 : 0;
    return position >= last ? last : static_cast<int32_t>(position);
}

void CHorizontalSwitch::draw(CDrawContext* context) {
    if (pBackground) pBackground->draw(context, size, CPoint(offset.h, offset.v + getShownImage() * heightOfOneImage));
    setDirty(false);
}

void CHorizontalSwitch::mouse(CDrawContext* context, CPoint& where, int32_t buttons) {
    if (!mouseEnabled || !context) return;
    if (buttons == -1) buttons = context->getMouseButtons();
    if (listener && (buttons & (kShift | kControl | kAlt)))
        if (listener->controlModifierClicked(context, this, buttons) != 0) return;
    if (!(buttons & kLButton) || maxPositions < 1) return;

    const CCoord width = size.width() > 0 ? size.width() : 1;
    auto pick = [&](const CPoint& at) {
        CCoord x = at.h - size.left;
        if (x < 0) x = 0;
        if (x >= width) x = width - 1;
        const int32_t position = static_cast<int32_t>(static_cast<int64_t>(x) * maxPositions / width);
        value = maxPositions > 1 ? static_cast<float>(position) / static_cast<float>(maxPositions - 1) : 0.0f;
    };
    beginEdit();
    do {
        pick(where);
        if (isDirty() && listener) listener->valueChanged(context, this);
        if (!(context->getMouseButtons() & kLButton)) break;
        getMouseLocation(context, where);
        doIdleStuff();
    } while (context->getMouseButtons() & kLButton);
    endEdit();
}

}  // namespace VSTGUI
