// A view holding other views, in its own coordinates (a child's size is relative to the
// container's top-left corner). Later children lie above earlier ones. The container owns the
// reference each child came with and releases it when the child is removed with forget or when the
// container goes.
#pragma once

#include <cstdint>
#include <vector>

#include "CColor.h"
#include "CView.h"

namespace VSTGUI {

class COffscreenContext;

class CViewContainer : public CView {
public:
    CViewContainer(const CRect& size, CFrame* frame, CBitmap* background = nullptr);
    ~CViewContainer() override;

    // Adds on top and calls the child's attached. A view already held is not added twice.
    virtual void addView(CView* view);
    // Calls the child's removed; withForget also drops the container's reference.
    virtual void removeView(CView* view, const bool& withForget = true);
    virtual void removeAll(const bool& withForget = true);
    virtual bool isChild(CView* view) const;
    virtual int32_t getNbViews() const { return static_cast<int32_t>(children.size()); }
    virtual CView* getView(int32_t index) const;
    // The topmost child under where (container coordinates), descending into containers when deep.
    virtual CView* getViewAt(const CPoint& where, bool deep = false) const;

    virtual void setBackgroundColor(const CColor& color);
    CColor getBackgroundColor() const { return backgroundColor; }
    virtual void setBackgroundOffset(const CPoint& offset) { backgroundOffset = offset; }
    const CPoint& getBackgroundOffset() const { return backgroundOffset; }
    // Composes the container and its children in a picture of its own before showing it.
    virtual void useOffscreen(bool b);
    void setUseOffscreen(bool b) { useOffscreen(b); }
    bool getUseOffscreen() const { return drawInOffscreen; }

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void mouse(CDrawContext* context, CPoint& where, int32_t buttons = -1) override;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
    // Dirty when it or any child is.
    bool isDirty() const override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;

protected:
    // Background and children inside updateRect, given in the context's coordinates, which are
    // the container's own.
    void drawContents(CDrawContext* context, const CRect& updateRect);
    void drawBackgroundRect(CDrawContext* context, const CRect& updateRect);
    // Hands an event at where (parent coordinates) to the children under it, topmost first, in
    // their own coordinates, until handle answers true; answers whether one did.
    template <typename Handle>
    bool offerToChildren(CDrawContext* context, const CPoint& where, Handle handle);
    // Where the container's origin lies in frame coordinates.
    CPoint originInFrame() const;
    // Where the children's coordinate origin lies in the container's parent coordinates (the
    // frame's children use the frame's own coordinates).
    virtual CPoint contentOrigin() const { return CPoint(size.left, size.top); }

    std::vector<CView*> children;
    CColor backgroundColor = kBlackCColor;
    CPoint backgroundOffset;
    COffscreenContext* offscreen = nullptr;
    bool drawInOffscreen = false;
};

}  // namespace VSTGUI
