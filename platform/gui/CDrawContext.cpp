#include "CDrawContext.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "CFrame.h"
#include "PixelSurface.h"
#include "TextRenderer.h"
#include "backend/PlatformWindow.h"

namespace VSTGUI {

namespace {

// Holds the window's lock for the duration of one primitive; offscreen contexts need none.
class SurfaceGuard {
public:
    explicit SurfaceGuard(PlatformWindow* window) {
        if (window) held = std::unique_lock<std::mutex>(window->lock());
    }

private:
    std::unique_lock<std::mutex> held;
};

CCoord floorHalf(CCoord value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

}  // namespace

CDrawContext::CDrawContext(CFrame* ownerFrame, PlatformWindow* platformWindow)
    : frame(ownerFrame), window(platformWindow), surface(platformWindow ? &platformWindow->surface() : nullptr) {
    resetClipRect();
}

CDrawContext::CDrawContext(CFrame* ownerFrame, PixelSurface* target) : frame(ownerFrame), surface(target) {
    // The surface may not be constructed yet; the derived class resets the clip rectangle.
}

CDrawContext::~CDrawContext() { flush(); }

CRect CDrawContext::toSurface(const CRect& rect) const {
    CRect r = rect;
    r.offset(offset.h, offset.v);
    r.bound(clipRect);
    return r;
}

void CDrawContext::damage(const CRect& surfaceRect) {
    if (!window || surfaceRect.isEmpty()) return;
    // Joins the area it touches; when all are taken, the one it enlarges least.
    int32_t into = -1;
    int64_t leastGrowth = 0;
    for (int32_t i = 0; i < damagedCount; ++i) {
        CRect joined = damaged[i];
        joined.unite(surfaceRect);
        const bool touches = joined.width() <= damaged[i].width() + surfaceRect.width() &&
                             joined.height() <= damaged[i].height() + surfaceRect.height();
        const int64_t growth = static_cast<int64_t>(joined.width()) * joined.height() -
                               static_cast<int64_t>(damaged[i].width()) * damaged[i].height();
        if (touches) {
            into = i;
            break;
        }
        if (damagedCount == kDamageAreas && (into < 0 || growth < leastGrowth)) {
            into = i;
            leastGrowth = growth;
        }
    }
    if (into < 0)
        damaged[damagedCount++] = surfaceRect;
    else
        damaged[into].unite(surfaceRect);
}

bool CDrawContext::coveredByModal(const CRect& surfaceRect) const {
    if (!beneathModal || !frame) return false;
    const CView* modal = frame->getModalView();
    return modal && modal->getViewSize().rectOverlap(surfaceRect);
}

void CDrawContext::flush() {
    if (!window || damagedCount == 0) return;
    std::lock_guard<std::mutex> guard(window->lock());
    window->presentAreas(damaged, damagedCount);
    damagedCount = 0;
}

void CDrawContext::moveTo(const CPoint& point) { penLocation = point; }

void CDrawContext::lineTo(const CPoint& point) {
    lineSegment(penLocation, point);
    penLocation = point;
}

void CDrawContext::drawLine(const CPoint& start, const CPoint& end) {
    lineSegment(start, end);
    penLocation = end;
}

void CDrawContext::lineSegment(const CPoint& from, const CPoint& to) {
    if (!surface) return;
    // Bresenham, end point excluded so joined segments do not paint their joints twice; the pen
    // is a square of lineWidth pixels.
    const CCoord pen = lineWidth < 1 ? 1 : lineWidth;
    const CCoord before = (pen - 1) / 2;
    SurfaceGuard guard(window);
    CCoord x = from.h + offset.h;
    CCoord y = from.v + offset.v;
    const CCoord x1 = to.h + offset.h;
    const CCoord y1 = to.v + offset.v;
    const CCoord dx = std::abs(x1 - x);
    const CCoord dy = -std::abs(y1 - y);
    const CCoord sx = x < x1 ? 1 : -1;
    const CCoord sy = y < y1 ? 1 : -1;
    CCoord err = dx + dy;
    CRect reach(std::min(x, x1) - before, std::min(y, y1) - before, std::max(x, x1) - before + pen,
                std::max(y, y1) - before + pen);
    if (coveredByModal(reach.bound(clipRect))) return;
    CRect touched;
    while (x != x1 || y != y1) {
        const CRect dot(x - before, y - before, x - before + pen, y - before + pen);
        surface->fillRect(dot, frameColor, clipRect);
        touched.unite(CRect(dot).bound(clipRect));
        const CCoord e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    damage(touched);
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
    if (!surface || rect.isEmpty()) return;
    if (style == kDrawFilled || style == kDrawFilledAndStroked) {
        // Inside the outline when stroked as well.
        CRect inner = rect;
        if (style == kDrawFilledAndStroked) inner.inset(lineWidth, lineWidth);
        SurfaceGuard guard(window);
        const CRect r = toSurface(inner);
        if (!coveredByModal(r)) {
            surface->fillRect(r, fillColor, clipRect);
            damage(r);
        }
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked) {
        const CCoord pen = lineWidth < 1 ? 1 : lineWidth;
        const CRect edges[4] = {CRect(rect.left, rect.top, rect.right, rect.top + pen),
                                CRect(rect.left, rect.bottom - pen, rect.right, rect.bottom),
                                CRect(rect.left, rect.top + pen, rect.left + pen, rect.bottom - pen),
                                CRect(rect.right - pen, rect.top + pen, rect.right, rect.bottom - pen)};
        SurfaceGuard guard(window);
        for (const CRect& edge : edges) {
            const CRect r = toSurface(edge);
            if (coveredByModal(r)) continue;
            surface->fillRect(r, frameColor, clipRect);
            damage(r);
        }
    }
}

void CDrawContext::fillRect(const CRect& rect) {
    if (!surface) return;
    SurfaceGuard guard(window);
    const CRect r = toSurface(rect);
    if (coveredByModal(r)) return;
    surface->fillRect(r, fillColor, clipRect);
    damage(r);
}

void CDrawContext::drawPoint(const CPoint& point, CColor color) {
    if (!surface) return;
    SurfaceGuard guard(window);
    const CRect r = toSurface(CRect(point.h, point.v, point.h + 1, point.v + 1));
    if (coveredByModal(r)) return;
    surface->fillRect(r, color, clipRect);
    damage(r);
}

void CDrawContext::drawString(const char* string, const CRect& rect, bool opaque, CHoriTxtAlign hAlign) {
    if (!surface || !string) return;
    if (opaque) fillRect(rect);
    TextRenderer& text = TextRenderer::instance();
    int32_t ascent = 0;
    int32_t descent = 0;
    text.lineMetrics(fontSize, ascent, descent);
    const int32_t width = text.stringWidth(string, fontSize);
    CCoord x = rect.left;
    if (hAlign == kCenterText)
        x = rect.left + floorHalf(rect.width() - width);
    else if (hAlign == kRightText)
        x = rect.right - width;
    const CCoord baseline = rect.top + floorHalf(rect.height() - (ascent + descent)) + ascent;
    const CRect textClip = toSurface(rect);
    SurfaceGuard guard(window);
    if (coveredByModal(textClip)) return;
    text.drawString(*surface, string, x + offset.h, baseline + offset.v, fontSize, fontColor, textClip);
    damage(textClip);
}

int32_t CDrawContext::getStringWidth(const char* string) {
    return TextRenderer::instance().stringWidth(string, fontSize);
}

void CDrawContext::setLineWidth(CCoord width) { lineWidth = width < 1 ? 1 : width; }

void CDrawContext::setFont(CFont fontID, int32_t size, int32_t) {
    font = fontID;
    fontSize = size > 0 ? size : fontPixelSize(fontID);
}

void CDrawContext::setClipRect(const CRect& clip) {
    clipRect = clip;
    clipRect.offset(offset.h, offset.v);
    if (surface) clipRect.bound(surface->bounds());
}

CRect& CDrawContext::getClipRect(CRect& clip) const {
    clip = clipRect;
    clip.offset(-offset.h, -offset.v);
    return clip;
}

void CDrawContext::resetClipRect() { clipRect = surface ? surface->bounds() : CRect(); }

void CDrawContext::setOffset(const CPoint& newOffset) { offset = newOffset; }

int32_t CDrawContext::getMouseButtons() {
    if (window) return window->mouseButtons();
    return frame ? frame->getCurrentMouseButtons() : 0;
}

void CDrawContext::getMouseLocation(CPoint& point) {
    if (window)
        point = window->mouseLocation();
    else if (frame)
        frame->getCurrentMouseLocation(point);
    else
        point = CPoint(0, 0);
    point.offset(-offset.h, -offset.v);
}

void CDrawContext::drawSurface(const PixelSurface& source, const CRect& rect, const CPoint& sourceOffset, bool blend,
                               const uint32_t* keyRgb) {
    if (!surface) return;
    CRect target = rect;
    target.offset(offset.h, offset.v);
    SurfaceGuard guard(window);
    if (coveredByModal(CRect(target).bound(clipRect))) return;
    surface->blit(source, target, sourceOffset, clipRect, blend, keyRgb);
    damage(CRect(target).bound(clipRect));
}

void CDrawContext::readSurface(PixelSurface& target, const CRect& rect) {
    target.resize(rect.width(), rect.height());
    if (!surface) return;
    SurfaceGuard guard(window);
    target.blit(*surface, target.bounds(), CPoint(rect.left + offset.h, rect.top + offset.v), target.bounds());
}

}  // namespace VSTGUI
