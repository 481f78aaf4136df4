#include "CFrame.h"

#include <mutex>

#include "AEffGUIEditor.h"
#include "CBitmap.h"
#include "CDrawContext.h"
#include "COffscreenContext.h"
#include "PopupList.h"
#include "backend/PlatformWindow.h"

namespace VSTGUI {

namespace {

// Beyond this many separate areas one repaint of their union is cheaper than many small ones.
constexpr std::size_t kMaxAreas = 16;

void addArea(std::vector<CRect>& rects, CRect area) {
    if (area.isEmpty()) return;
    // Merge with everything it touches, repeatedly, so the list stays disjoint.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (rects[i].rectOverlap(area)) {
                area.unite(rects[i]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    rects.push_back(area);
}

}  // namespace

CFrame::CFrame(const CRect& frameSize, void* parentWindow, AEffGUIEditor* owner)
    : CViewContainer(frameSize, this, nullptr), editor(owner), systemWindow(parentWindow) {
    parentFrame = this;
    window = PlatformWindow::create(systemWindow, size.width(), size.height(), this);
    setDirty(true);
}

CFrame::~CFrame() {
    if (CView* modal = modalView.exchange(nullptr)) {
        modal->removed(this);
        modal->forget();
    }
    removeAll(true);
    if (frameOffscreen) frameOffscreen->forget();
    window.reset();
}

bool CFrame::isHeadless() const { return !window || window->isHeadless(); }

bool CFrame::isShowing() const { return window && window->isShowing(); }

void CFrame::setDirty(bool val) { CView::setDirty(val); }

bool CFrame::isDirty() const {
    if (CViewContainer::isDirty()) return true;
    const CView* modal = getModalView();
    return modal && modal->isDirty();
}

void CFrame::idle() {
    if (!window) return;
    // A click handled here may lead the host to close the editor, dropping the frame's last
    // reference; the frame and its window stay until this pass is over.
    remember();
    window->pumpEvents();
    redrawDirty();
    forget();
}

void CFrame::doIdleStuff() {
    if (inIdleStuff || !window) return;
    remember();
    inIdleStuff = true;
    // A tracking loop calls this continuously; a short wait keeps it from spinning.
    window->waitForEvents(5);
    window->pumpEvents();
    redrawDirty();
    if (editor) editor->doIdleStuff();
    inIdleStuff = false;
    forget();
}

void CFrame::clearDirty(CView* view) {
    view->setDirty(false);
    if (auto* container = dynamic_cast<CViewContainer*>(view))
        for (int32_t i = 0; i < container->getNbViews(); ++i) clearDirty(container->getView(i));
}

void CFrame::collectDirty(CViewContainer* container, const CPoint& origin, std::vector<CRect>& rects) {
    for (int32_t i = 0; i < container->getNbViews(); ++i) {
        CView* view = container->getView(i);
        if (!view->isDirty()) continue;
        auto* inner = dynamic_cast<CViewContainer*>(view);
        if (inner && !inner->CView::isDirty()) {
            // Only some children changed: repaint just those.
            collectDirty(inner, origin + CPoint(view->size.left, view->size.top), rects);
            continue;
        }
        CRect area = view->getViewSize();
        area.offset(origin.h, origin.v);
        clearDirty(view);
        addArea(rects, area);
    }
}

void CFrame::redrawDirty() {
    if (!window || !window->isShowing()) return;
    std::vector<CRect> rects;
    const CRect whole(0, 0, size.width(), size.height());
    if (CView::isDirty() || !painted) {
        clearDirty(this);
        if (CView* modal = getModalView()) clearDirty(modal);
        rects.push_back(whole);
    } else {
        collectDirty(this, CPoint(0, 0), rects);
        if (CView* modal = getModalView(); modal && modal->isDirty()) {
            clearDirty(modal);
            addArea(rects, modal->getViewSize());
        }
    }
    if (rects.empty()) return;
    if (rects.size() > kMaxAreas) {
        CRect all;
        for (const CRect& r : rects) all.unite(r);
        rects.assign(1, all);
    }
    for (CRect r : rects) {
        r.bound(whole);
        if (!r.isEmpty()) paint(r);
    }
    painted = true;
}

void CFrame::paint(const CRect& area) {
    if (!window) return;
    // The frame's own repaint draws the modal view too, so it does not give way to it.
    auto* windowContext = new CDrawContext(this, window.get());
    if (drawInOffscreen) {
        if (!frameOffscreen || frameOffscreen->getWidth() != size.width() ||
            frameOffscreen->getHeight() != size.height()) {
            if (frameOffscreen) frameOffscreen->forget();
            frameOffscreen = new COffscreenContext(this, size.width(), size.height(), backgroundColor);
        }
        frameOffscreen->resetClipRect();
        drawRect(frameOffscreen, area);
        frameOffscreen->copyFrom(windowContext, area, area.getTopLeft());
    } else {
        drawRect(windowContext, area);
    }
    for (int32_t i = 0; i < getNbViews(); ++i)
        if (CView* view = getView(i); view->getViewSize().rectOverlap(area)) view->paintedOver();
    windowContext->forget();
}

void CFrame::draw(CDrawContext* context) { drawRect(context, CRect(0, 0, size.width(), size.height())); }

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect) {
    if (!context) return;
    CRect area = updateRect;
    area.bound(CRect(0, 0, size.width(), size.height()));
    if (area.isEmpty()) return;
    drawContents(context, area);
    if (CView* modal = getModalView(); modal && modal->getViewSize().rectOverlap(area)) modal->drawRect(context, area);
}

void CFrame::mouse(CDrawContext* context, CPoint& where, int32_t buttons) {
    if (CView* modal = getModalView()) {
        // The modal view takes every click; those beside it go nowhere.
        if (modal->getMouseEnabled() && modal->getViewSize().pointInside(where)) {
            modal->remember();
            modal->mouse(context, where, buttons);
            modal->forget();
        }
        return;
    }
    CViewContainer::mouse(context, where, buttons);
}

bool CFrame::onWheel(CDrawContext* context, const CPoint& where, float distance) {
    if (CView* modal = getModalView()) {
        if (!modal->getMouseEnabled() || !modal->getViewSize().pointInside(where)) return false;
        modal->remember();
        const bool used = modal->onWheel(context, where, distance);
        modal->forget();
        return used;
    }
    return CViewContainer::onWheel(context, where, distance);
}

CDrawContext* CFrame::createDrawContext() {
    if (!window) return nullptr;
    auto* context = new CDrawContext(this, window.get());
    context->beneathModal = true;
    return context;
}

bool CFrame::setModalView(CView* view) {
    if (view && getModalView()) return false;
    if (!view) {
        CView* old = nullptr;
        {
            // Contexts drawing beneath the modal view look at it under the window's lock; it is
            // released only once none of them can be doing so.
            std::unique_lock<std::mutex> guard;
            if (window) guard = std::unique_lock<std::mutex>(window->lock());
            old = modalView.exchange(nullptr);
        }
        if (old) {
            old->removed(this);
            old->forget();
            setDirty();
        }
        return true;
    }
    view->remember();
    view->attached(this);
    view->setDirty();
    modalView.store(view, std::memory_order_release);
    return true;
}

int32_t CFrame::getCurrentMouseButtons() const { return window ? window->mouseButtons() : 0; }

void CFrame::getCurrentMouseLocation(CPoint& where) const { where = window ? window->mouseLocation() : lastMouse; }

int32_t CFrame::runPopup(PopupList& list) { return window ? window->runPopup(list) : -1; }

void CFrame::platformMouseDown(const CPoint& where, int32_t buttons) {
    lastMouse = where;
    // Presses that arrive while a control tracks the mouse belong to that loop.
    if (inMouse) return;
    inMouse = true;
    remember();
    CDrawContext* context = createDrawContext();
    CPoint at = where;
    mouse(context, at, buttons);
    if (context) context->forget();
    inMouse = false;
    redrawDirty();
    forget();
}

void CFrame::platformMouseUp(const CPoint& where, int32_t) { lastMouse = where; }

void CFrame::platformMouseMoved(const CPoint& where, int32_t) { lastMouse = where; }

void CFrame::platformWheel(const CPoint& where, float distance, int32_t) {
    lastMouse = where;
    if (inMouse) return;
    inMouse = true;
    CDrawContext* context = createDrawContext();
    onWheel(context, where, distance);
    if (context) context->forget();
    inMouse = false;
    redrawDirty();
}

void CFrame::platformFirstShow() {
    if (!painted) redrawDirty();
}

void CFrame::platformShowingChanged(bool showing) {
    remember();
    if (showing) redrawDirty();
    if (editor) editor->windowShowingChanged(showing);
    forget();
}

}  // namespace VSTGUI
