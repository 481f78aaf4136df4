// An axis-aligned pixel rectangle; right and bottom are exclusive. The small operations are
// inline: the meter refresh calls them dozens of times a pass.
#pragma once

#include "CPoint.h"

namespace VSTGUI {

class CRect {
public:
    constexpr CRect() = default;
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}
    CRect(const CPoint& origin, const CPoint& extent);

    CRect& operator()(CCoord l, CCoord t, CCoord r, CCoord b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
        return *this;
    }
    bool operator==(const CRect& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const CRect& other) const { return !(*this == other); }

    CCoord width() const { return right - left; }
    CCoord height() const { return bottom - top; }
    CCoord getWidth() const { return width(); }
    CCoord getHeight() const { return height(); }
    void setWidth(CCoord w) { right = left + w; }
    void setHeight(CCoord h) { bottom = top + h; }
    CPoint getTopLeft() const { return CPoint(left, top); }
    CPoint getBottomRight() const { return CPoint(right, bottom); }
    bool isEmpty() const { return right <= left || bottom <= top; }

    CRect& offset(CCoord x, CCoord y) {
        left += x;
        right += x;
        top += y;
        bottom += y;
        return *this;
    }
    CRect& offset(const CPoint& by) { return offset(by.h, by.v); }
    CRect& moveTo(CCoord x, CCoord y);
    CRect& moveTo(const CPoint& where) { return moveTo(where.h, where.v); }
    CRect& inset(CCoord deltaX, CCoord deltaY);
    // Shrinks to the overlap with other (empty when they do not meet).
    CRect& bound(const CRect& other) {
        left = left > other.left ? left : other.left;
        top = top > other.top ? top : other.top;
        right = right < other.right ? right : other.right;
        bottom = bottom < other.bottom ? bottom : other.bottom;
        if (right < left) right = left;
        if (bottom < top) bottom = top;
        return *this;
    }
    // Grows to cover other as well; an empty rectangle takes other as it is.
    CRect& unite(const CRect& other) {
        if (other.isEmpty()) return *this;
        if (isEmpty()) return *this = other;
        left = left < other.left ? left : other.left;
        top = top < other.top ? top : other.top;
        right = right > other.right ? right : other.right;
        bottom = bottom > other.bottom ? bottom : other.bottom;
        return *this;
    }
    bool rectOverlap(const CRect& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool pointInside(const CPoint& where) const {
        return where.h >= left && where.h < right && where.v >= top && where.v < bottom;
    }
    bool isInside(const CPoint& where) const { return pointInside(where); }

    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;
};

}  // namespace VSTGUI
