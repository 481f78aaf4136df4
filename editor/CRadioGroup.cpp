#include "CRadioGroup.h"

#include <cmath>

#include "CBitmap.h"
#include "CControlListener.h"
#include "CDrawContext.h"

using namespace VSTGUI;

namespace {

int32_t wholePart(float value) {
    if (!(value > -2147483648.0f && value < 2147483647.0f)) return 0;  // NaN and out of range: none lit
    return static_cast<int32_t>(value);
}

}  // namespace

CRadioGroup::CRadioGroup(const CRect& rect, CControlListener* l, int32_t t, int32_t buttons, int32_t stepX,
                         int32_t stepY, bool none)
    : CControl(rect, l, t, nullptr),
      unlitBitmaps(new CBitmap*[static_cast<std::size_t>(buttons > 0 ? buttons : 0)]()),
      litBitmaps(new CBitmap*[static_cast<std::size_t>(buttons > 0 ? buttons : 0)]()),
      origin(rect),
      count(buttons > 0 ? buttons : 0),
      allowNone(none),
      xStep(stepX),
      yStep(stepY) {}

CRadioGroup::~CRadioGroup() = default;

void CRadioGroup::addButton(CBitmap* unlit, CBitmap* lit) {
    if (added >= count) return;
    unlitBitmaps[static_cast<std::size_t>(added)] = unlit;
    litBitmaps[static_cast<std::size_t>(added)] = lit;
    ++added;
}

CRect CRadioGroup::buttonRect(int32_t number) const {
    CRect r(origin.left, origin.top, origin.left, origin.top);
    if (number < 1 || number > count) return r;
    r.offset((number - 1) * xStep, (number - 1) * yStep);
    if (CBitmap* b = unlitBitmaps[static_cast<std::size_t>(number - 1)]) {
        r.setWidth(b->getWidth());
        r.setHeight(b->getHeight());
    }
    return r;
}

int32_t CRadioGroup::buttonAt(const CPoint& where) const {
    for (int32_t i = 1; i <= count; ++i)
        if (buttonRect(i).pointInside(where)) return i;
    return 0;
}

void CRadioGroup::draw(CDrawContext* context) {
    current = wholePart(getValue());
    for (int32_t i = 1; i <= count; ++i) {
        CBitmap* picture = (current == i ? litBitmaps : unlitBitmaps)[static_cast<std::size_t>(i - 1)];
        if (picture) picture->draw(context, buttonRect(i), CPoint(0, 0));
    }
    setDirty(false);
}

void CRadioGroup::mouse(CDrawContext* context, CPoint& where, int32_t buttons) {
    if (!getMouseEnabled()) return;
    if (buttons == -1) buttons = context ? context->getMouseButtons() : 0;
    if (!(buttons & kLButton)) return;
    const int32_t hit = buttonAt(where);
    if (hit == 0) return;
    const int32_t lit = wholePart(getValue());
    int32_t next = hit;
    if (hit == lit) {
        if (!allowNone) return;  // the lit button of a group that needs a choice stays lit
        next = 0;
    }
    beginEdit();
    setValue(static_cast<float>(next));
    setDirty(true);
    if (listener) listener->valueChanged(context, this);
    endEdit();
}
