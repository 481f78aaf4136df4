#include "CView.h"

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"

namespace VSTGUI {

CView::CView(const CRect& viewSize) : size(viewSize), mouseableArea(viewSize) {}

CView::~CView() {
    if (pBackground) pBackground->forget();
}

void CView::draw(CDrawContext* context) {
    if (pBackground) pBackground->draw(context, size);
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect& updateRect) {
    if (!context) return;
    CRect oldClip;
    context->getClipRect(oldClip);
    CRect clip = updateRect;
    clip.bound(oldClip);
    context->setClipRect(clip);
    draw(context);
    context->setClipRect(oldClip);
}

void CView::mouse(CDrawContext*, CPoint&, int32_t) {}

bool CView::onWheel(CDrawContext*, const CPoint&, float) { return false; }

void CView::setDirty(bool val) { bDirty.store(val, std::memory_order_relaxed); }

bool CView::isDirty() const { return bDirty.load(std::memory_order_relaxed); }

bool CView::attached(CView* parent) {
    parentView = parent;
    if (auto* frame = dynamic_cast<CFrame*>(parent))
        parentFrame = frame;
    else if (parent)
        parentFrame = parent->getFrame();
    return true;
}

bool CView::removed(CView*) {
    parentView = nullptr;
    parentFrame = nullptr;
    return true;
}

void CView::getMouseLocation(CDrawContext* context, CPoint& point) {
    if (parentFrame) {
        parentFrame->getCurrentMouseLocation(point);
        frameToLocal(point);
    } else if (context) {
        context->getMouseLocation(point);
    } else {
        point = CPoint(0, 0);
    }
}

void CView::setViewSize(const CRect& rect) {
    size = rect;
    mouseableArea = rect;
    setDirty();
}

CRect& CView::getViewSize(CRect& rect) const {
    rect = size;
    return rect;
}

CRect& CView::getMouseableArea(CRect& rect) const {
    rect = mouseableArea;
    return rect;
}

void CView::setBackground(CBitmap* background) {
    if (background == pBackground) return;
    if (background) background->remember();
    if (pBackground) pBackground->forget();
    pBackground = background;
    setDirty();
}

CPoint& CView::localToFrame(CPoint& point) const {
    // Walk up the containers holding this view; the frame's own origin is (0, 0).
    for (const CView* container = parentView; container && container != parentFrame; container = container->parentView)
        point.offset(container->size.left, container->size.top);
    return point;
}

CPoint& CView::frameToLocal(CPoint& point) const {
    for (const CView* container = parentView; container && container != parentFrame; container = container->parentView)
        point.offset(-container->size.left, -container->size.top);
    return point;
}

void CView::redraw() {
    if (!parentFrame) return;
    CDrawContext* context = parentFrame->createDrawContext();
    if (!context) return;
    CPoint origin(0, 0);
    localToFrame(origin);
    context->setOffset(origin);
    drawRect(context, size);
    context->forget();
}

}  // namespace VSTGUI
