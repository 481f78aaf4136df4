#include "CPoint.h"

#include "CRect.h"

namespace VSTGUI {

CPoint& CPoint::offset(CCoord x, CCoord y) {
    h += x;
    v += y;
    return *this;
}

CPoint& CPoint::operator()(CCoord x, CCoord y) {
    h = x;
    v = y;
    return *this;
}

bool CPoint::isInside(const CRect& rect) const { return rect.pointInside(*this); }

}  // namespace VSTGUI
