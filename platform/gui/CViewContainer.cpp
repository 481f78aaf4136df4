#include "CViewContainer.h"

#include <algorithm>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "COffscreenContext.h"

namespace VSTGUI {

CViewContainer::CViewContainer(const CRect& containerSize, CFrame* frame, CBitmap* background) : CView(containerSize) {
    parentFrame = frame;
    setBackground(background);
}

CViewContainer::~CViewContainer() {
    removeAll(true);
    if (offscreen) offscreen->forget();
}

void CViewContainer::addView(CView* view) {
    if (!view || isChild(view)) return;
    children.push_back(view);
    view->attached(this);
    view->setDirty();
}

void CViewContainer::removeView(CView* view, const bool& withForget) {
    auto found = std::find(children.begin(), children.end(), view);
    if (found == children.end()) return;
    children.erase(found);
    view->removed(this);
    if (withForget) view->forget();
    // What the child covered shows the container again.
    setDirty();
}

void CViewContainer::removeAll(const bool& withForget) {
    while (!children.empty()) {
        CView* view = children.back();
        children.pop_back();
        view->removed(this);
        if (withForget) view->forget();
    }
}

bool CViewContainer::isChild(CView* view) const {
    return view && std::find(children.begin(), children.end(), view) != children.end();
}

CView* CViewContainer::getView(int32_t index) const {
    if (index < 0 || index >= getNbViews()) return nullptr;
    return children[static_cast<std::size_t>(index)];
}

CView* CViewContainer::getViewAt(const CPoint& where, bool deep) const {
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* view = *it;
        if (!view->getViewSize().pointInside(where)) continue;
        if (deep)
            if (auto* container = dynamic_cast<CViewContainer*>(view)) {
                CPoint local = where - container->contentOrigin();
                if (CView* inner = container->getViewAt(local, true)) return inner;
            }
        return view;
    }
    return nullptr;
}

void CViewContainer::setBackgroundColor(const CColor& color) {
    backgroundColor = color;
    setDirty();
}

void CViewContainer::useOffscreen(bool b) {
    drawInOffscreen = b;
    if (!b && offscreen) {
        offscreen->forget();
        offscreen = nullptr;
    }
}

CPoint CViewContainer::originInFrame() const {
    CPoint origin(size.left, size.top);
    if (this == parentFrame) return CPoint(0, 0);
    localToFrame(origin);
    return origin;
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& updateRect) {
    const CRect own(0, 0, size.width(), size.height());
    CRect area = updateRect;
    area.bound(own);
    if (area.isEmpty()) return;
    if (pBackground) {
        CPoint from(area.left + backgroundOffset.h, area.top + backgroundOffset.v);
        if (transparencyEnabled)
            pBackground->drawTransparent(context, area, from);
        else
            pBackground->draw(context, area, from);
    } else if (!transparencyEnabled) {
        context->setFillColor(backgroundColor);
        context->fillRect(area);
    }
}

void CViewContainer::drawContents(CDrawContext* context, const CRect& updateRect) {
    CRect oldClip;
    context->getClipRect(oldClip);
    CRect clip = updateRect;
    clip.bound(oldClip);
    context->setClipRect(clip);
    drawBackgroundRect(context, clip);
    for (CView* view : children)
        if (view->getViewSize().rectOverlap(clip)) view->drawRect(context, clip);
    context->setClipRect(oldClip);
}

void CViewContainer::draw(CDrawContext* context) { drawRect(context, size); }

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect) {
    if (!context) return;
    CRect area = updateRect;
    area.bound(size);
    CRect oldClip;
    context->getClipRect(oldClip);
    area.bound(oldClip);
    if (area.isEmpty()) return;
    CRect local = area;
    local.offset(-size.left, -size.top);

    if (drawInOffscreen) {
        if (!offscreen || offscreen->getWidth() != size.width() || offscreen->getHeight() != size.height()) {
            if (offscreen) offscreen->forget();
            offscreen = new COffscreenContext(parentFrame, size.width(), size.height(), backgroundColor);
        }
        if (transparencyEnabled) {
            // Start from what lies beneath, so the parts the container leaves out show it.
            PixelSurface beneath;
            context->readSurface(beneath, area);
            offscreen->drawSurface(beneath, local, CPoint(0, 0));
        }
        offscreen->resetClipRect();
        drawContents(offscreen, local);
        offscreen->copyFrom(context, area, local.getTopLeft());
    } else {
        const CPoint oldOffset = context->getOffset();
        context->setOffset(CPoint(oldOffset.h + size.left, oldOffset.v + size.top));
        drawContents(context, local);
        context->setOffset(oldOffset);
    }
    setDirty(false);
}

template <typename Handle>
bool CViewContainer::offerToChildren(CDrawContext* context, const CPoint& where, Handle handle) {
    const CPoint origin = contentOrigin();
    CPoint local = where - origin;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* view = *it;
        CRect area;
        view->getMouseableArea(area);
        if (!view->getMouseEnabled() || !area.pointInside(local)) continue;
        const CPoint oldOffset = context ? context->getOffset() : CPoint();
        if (context) context->setOffset(oldOffset + origin);
        // The child may remove itself (or others) while it handles the event.
        view->remember();
        const bool taken = handle(view, local);
        view->forget();
        if (context) context->setOffset(oldOffset);
        if (taken) return true;
    }
    return false;
}

void CViewContainer::mouse(CDrawContext* context, CPoint& where, int32_t buttons) {
    // A click goes to the topmost child under it and no further.
    offerToChildren(context, where, [&](CView* view, CPoint& local) {
        view->mouse(context, local, buttons);
        return true;
    });
}

bool CViewContainer::onWheel(CDrawContext* context, const CPoint& where, float distance) {
    // The wheel passes down to the views beneath until one uses it.
    return offerToChildren(context, where,
                           [&](CView* view, CPoint& local) { return view->onWheel(context, local, distance); });
}

bool CViewContainer::isDirty() const {
    if (CView::isDirty()) return true;
    for (const CView* view : children)
        if (view->isDirty()) return true;
    return false;
}

bool CViewContainer::attached(CView* parent) {
    CView::attached(parent);
    // Children added before the container was placed learn their frame now.
    for (CView* view : children) view->attached(this);
    return true;
}

bool CViewContainer::removed(CView* parent) {
    for (CView* view : children) view->removed(this);
    if (offscreen) {
        offscreen->forget();
        offscreen = nullptr;
    }
    return CView::removed(parent);
}

}  // namespace VSTGUI
