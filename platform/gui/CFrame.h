// The root view of an editor window: a container the size of the window, living in a child window
// of the host's parent (or headless). The host's UI thread drives it through idle(); the editor's
// worker thread may draw at any time through createDrawContext().
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "CViewContainer.h"
#include "backend/PlatformWindowClient.h"

class AEffGUIEditor;

namespace VSTGUI {

class PlatformWindow;
class PopupList;

class CFrame : public CViewContainer, private PlatformWindowClient {
public:
    // systemWindow: the platform's parent window (an X11 window id on Linux), null for headless.
    CFrame(const CRect& size, void* systemWindow, AEffGUIEditor* editor);
    ~CFrame() override;

    // Pumps the window's events, then redraws every dirty view. The frame outlives the pass even
    // if a handler drops its last reference meanwhile.
    void idle();
    // One pass of the frame's idle work from inside a modal loop (a control tracking the mouse):
    // events, pending paints and the editor's idle, waiting briefly on a real window.
    void doIdleStuff();
    // Redraws the dirty views (all of the window if the frame itself is dirty) now.
    void redrawDirty();

    void setDirty(bool val = true) override;
    bool isDirty() const override;
    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void mouse(CDrawContext* context, CPoint& where, int32_t buttons = -1) override;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;

    // A new context drawing onto the window, retained for the caller, who releases it with
    // forget(). Safe to call from the editor's worker thread while the frame exists. It draws
    // beneath the modal view: nothing it draws covers the modal view while that is shown.
    CDrawContext* createDrawContext();

    // The modal view lies above everything and takes every click while shown. The frame holds
    // the view's reference until it is replaced or cleared (then released). Answers false while
    // another modal view is shown.
    bool setModalView(CView* view);
    CView* getModalView() const { return modalView.load(std::memory_order_acquire); }

    AEffGUIEditor* getEditor() const { return editor; }
    void* getSystemWindow() const { return systemWindow; }
    PlatformWindow* getPlatformWindow() const { return window.get(); }
    bool isHeadless() const;
    // Whether the window can be seen now; drawing that nobody can see may be skipped (the frame
    // itself leaves its dirty views until it shows again). Any thread.
    bool isShowing() const;

    // Live pointer state: CButton set and position in frame coordinates.
    int32_t getCurrentMouseButtons() const;
    void getCurrentMouseLocation(CPoint& where) const;

    // Shows an option menu's list and answers the chosen index or -1.
    int32_t runPopup(PopupList& list);

private:
    void platformMouseDown(const CPoint& where, int32_t buttons) override;
    void platformMouseUp(const CPoint& where, int32_t buttons) override;
    void platformMouseMoved(const CPoint& where, int32_t buttons) override;
    void platformWheel(const CPoint& where, float distance, int32_t modifiers) override;
    void platformFirstShow() override;
    void platformShowingChanged(bool showing) override;

    CPoint contentOrigin() const override { return CPoint(0, 0); }
    // Frame rectangles of the views to redraw, their dirty marks cleared.
    void collectDirty(CViewContainer* container, const CPoint& origin, std::vector<CRect>& rects);
    void clearDirty(CView* view);
    void paint(const CRect& area);

    AEffGUIEditor* editor;
    void* systemWindow;
    std::unique_ptr<PlatformWindow> window;
    std::atomic<CView*> modalView{nullptr};
    COffscreenContext* frameOffscreen = nullptr;
    CPoint lastMouse;
    bool inMouse = false;
    bool inIdleStuff = false;
    bool painted = false;
};

}  // namespace VSTGUI
