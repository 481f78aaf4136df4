// A pixel position: h across, v down.
#pragma once

#include <cstdint>

namespace VSTGUI {

using CCoord = int32_t;

class CRect;

class CPoint {
public:
    constexpr CPoint() = default;
    constexpr CPoint(CCoord x, CCoord y) : h(x), v(y) {}

    CPoint& offset(CCoord x, CCoord y);
    CPoint& operator()(CCoord x, CCoord y);
    // Inside with right and bottom exclusive.
    bool isInside(const CRect& rect) const;

    bool operator==(const CPoint& other) const { return h == other.h && v == other.v; }
    bool operator!=(const CPoint& other) const { return !(*this == other); }
    CPoint operator+(const CPoint& other) const { return CPoint(h + other.h, v + other.v); }
    CPoint operator-(const CPoint& other) const { return CPoint(h - other.h, v - other.v); }

    CCoord h = 0;
    CCoord v = 0;
};

}  // namespace VSTGUI
