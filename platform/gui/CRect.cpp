#include "CRect.h"

namespace VSTGUI {

CRect::CRect(const CPoint& origin, const CPoint& extent)
    : left(origin.h), top(origin.v), right(origin.h + extent.h), bottom(origin.v + extent.v) {}

CRect& CRect::moveTo(CCoord x, CCoord y) {
    const CCoord w = width();
    const CCoord h = height();
    left = x;
    top = y;
    right = x + w;
    bottom = y + h;
    return *this;
}

CRect& CRect::inset(CCoord deltaX, CCoord deltaY) {
    left += deltaX;
    right -= deltaX;
    top += deltaY;
    bottom -= deltaY;
    return *this;
}

}  // namespace VSTGUI
