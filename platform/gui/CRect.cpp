#include "CRect.h"

#include <algorithm>

namespace VSTGUI {

CRect::CRect(const CPoint& origin, const CPoint& extent)
    : left(origin.h), top(origin.v), right(origin.h + extent.h), bottom(origin.v + extent.v) {}

CRect& CRect::operator()(CCoord l, CCoord t, CCoord r, CCoord b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
    return *this;
}

bool CRect::operator==(const CRect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}

CRect& CRect::offset(CCoord x, CCoord y) {
    left += x;
    right += x;
    top += y;
    bottom += y;
    return *this;
}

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

CRect& CRect::bound(const CRect& other) {
    left = std::max(left, other.left);
    top = std::max(top, other.top);
    right = std::min(right, other.right);
    bottom = std::min(bottom, other.bottom);
    if (right < left) right = left;
    if (bottom < top) bottom = top;
    return *this;
}

CRect& CRect::unite(const CRect& other) {
    if (other.isEmpty()) return *this;
    if (isEmpty()) {
        *this = other;
        return *this;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
    return *this;
}

bool CRect::rectOverlap(const CRect& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
}

bool CRect::pointInside(const CPoint& where) const {
    return where.h >= left && where.h < right && where.v >= top && where.v < bottom;
}

}  // namespace VSTGUI
