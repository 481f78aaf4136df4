// A window without a screen: the frame draws into memory, and tests or the render tool feed it
// mouse events and read its pixels. Modal tracking loops see scripted pointer states, one per idle
// pass; once the script runs out every button counts as released. Pop-up lists take queued
// answers; with none queued a list closes without a choice.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "PlatformWindow.h"
#include "PopupList.h"

namespace VSTGUI {

class HeadlessWindow : public PlatformWindow {
public:
    HeadlessWindow(int32_t width, int32_t height, PlatformWindowClient* client);
    ~HeadlessWindow() override;

    bool isHeadless() const override { return true; }
    void* nativeHandle() const override { return nullptr; }
    void present(const CRect& rect) override;
    void pumpEvents() override;
    void waitForEvents(int32_t milliseconds) override;
    int32_t mouseButtons() override;
    CPoint mouseLocation() override;
    int32_t runPopup(PopupList& list) override;

    // Injected events; buttons are CButton sets with modifiers. held tells whether the button is
    // still down while the press is handled (a tracking loop then runs on the script).
    void pressMouse(const CPoint& where, int32_t buttons, bool held = true);
    void releaseMouse(const CPoint& where, int32_t buttons);
    void moveMouse(const CPoint& where, int32_t buttons = 0);
    void turnWheel(const CPoint& where, float distance, int32_t modifiers = 0);
    // Press and release.
    void click(const CPoint& where, int32_t buttons = 1);

    // The pointer state a tracking loop sees after its next idle pass.
    void scriptPointer(const CPoint& where, int32_t buttons);

    // Answers for the next pop-up lists, in order: an entry index, a click at a frame position
    // (resolved like a real click: outside the list or on a separator closes it), or a dismissal.
    void queuePopupChoice(int32_t index);
    void queuePopupClick(const CPoint& framePoint);
    void queuePopupCancel();
    // The last list shown (entries, check marks, position), null before the first.
    const PopupList* lastPopup() const { return shownPopup.get(); }
    int32_t popupCount() const { return popupsShown; }

    // A copy of the window's pixels, taken under the lock.
    PixelSurface snapshot();
    uint32_t pixel(int32_t x, int32_t y);

private:
    struct PointerState {
        CPoint where;
        int32_t buttons;
    };
    struct PopupAnswer {
        enum Kind { Choice, Click, Cancel } kind;
        int32_t index;
        CPoint where;
    };

    PointerState pointer{CPoint(0, 0), 0};
    std::deque<PointerState> script;
    std::deque<PopupAnswer> popupAnswers;
    std::unique_ptr<PopupList> shownPopup;
    int32_t popupsShown = 0;
};

}  // namespace VSTGUI
