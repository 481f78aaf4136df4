// Base of everything shown in a frame. A view's size is in the coordinates of the container that
// holds it (the frame's for views added to the frame).
#pragma once

#include <atomic>
#include <cstdint>

#include "CRect.h"
#include "CReferenceCounter.h"

namespace VSTGUI {

class CBitmap;
class CDrawContext;
class CFrame;

class CView : public CReferenceCounter {
public:
    explicit CView(const CRect& size);
    ~CView() override;

    virtual void draw(CDrawContext* context);
    // Draws the part of the view inside updateRect (parent coordinates); the default draws all of
    // it clipped to updateRect.
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    // where is in parent coordinates; buttons -1 means "read them from the context".
    virtual void mouse(CDrawContext* context, CPoint& where, int32_t buttons = -1);
    // distance: wheel notches, positive away from the user. Answers whether the view used it.
    virtual bool onWheel(CDrawContext* context, const CPoint& where, float distance);

    virtual void setDirty(bool val = true);
    virtual bool isDirty() const;
    // The frame has just painted this view's area on its window from its own picture (UI thread).
    // For views that paint themselves outside the frame's repaints, from another thread.
    virtual void paintedOver() {}

    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    bool isAttached() const { return parentView != nullptr; }

    // The pointer's current position in parent coordinates (as size and mouse's where).
    void getMouseLocation(CDrawContext* context, CPoint& point);

    CFrame* getFrame() const { return parentFrame; }
    CView* getParentView() const { return parentView; }

    virtual void setMouseEnabled(bool enable = true) { mouseEnabled = enable; }
    bool getMouseEnabled() const { return mouseEnabled; }
    virtual void setTransparency(bool val) { transparencyEnabled = val; }
    bool getTransparency() const { return transparencyEnabled; }

    virtual void setViewSize(const CRect& rect);
    CRect& getViewSize(CRect& rect) const;
    const CRect& getViewSize() const { return size; }
    virtual void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    CRect& getMouseableArea(CRect& rect) const;
    CCoord getWidth() const { return size.width(); }
    CCoord getHeight() const { return size.height(); }

    // Holds one reference to the bitmap; null removes it.
    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return pBackground; }

    // Parent coordinates of this view to frame coordinates, and back.
    CPoint& localToFrame(CPoint& point) const;
    CPoint& frameToLocal(CPoint& point) const;

    // Redraws the view now, from the calling thread, into a new context on the frame's window.
    void redraw();

protected:
    CRect size;
    CRect mouseableArea;
    CFrame* parentFrame = nullptr;
    CView* parentView = nullptr;
    CBitmap* pBackground = nullptr;
    std::atomic<bool> bDirty{true};
    bool mouseEnabled = true;
    bool transparencyEnabled = false;

    friend class CViewContainer;
    friend class CFrame;
};

}  // namespace VSTGUI
