// The one seam between the frame and a windowing system. A platform window owns the picture of the
// window's contents (the surface) and the lock that orders every write to it and every transfer of
// it to the screen; drawing threads hold the lock only around pixel writes, never while view code
// runs. create() picks the backend: a native child of the parent window, or a headless one when
// there is no parent, no display, or the parent is unusable.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "CRect.h"
#include "PixelSurface.h"

namespace VSTGUI {

class PlatformWindowClient;
class PopupList;

class PlatformWindow {
public:
    static std::unique_ptr<PlatformWindow> create(void* parent, int32_t width, int32_t height,
                                                  PlatformWindowClient* client);

    virtual ~PlatformWindow();
    PlatformWindow(const PlatformWindow&) = delete;
    PlatformWindow& operator=(const PlatformWindow&) = delete;

    virtual bool isHeadless() const = 0;
    // The native window handle (an X11 window id, a Win32 HWND), null when headless.
    virtual void* nativeHandle() const = 0;

    // Write pixels only with the lock held.
    std::mutex& lock() { return surfaceMutex; }
    PixelSurface& surface() { return pixels; }
    // Transfers rect of the surface to the screen. Call with the lock held.
    virtual void present(const CRect& rect) = 0;
    // Transfers several areas at once (a backend may send them together). Call with the lock held.
    virtual void presentAreas(const CRect* areas, int32_t count) {
        for (int32_t i = 0; i < count; ++i) present(areas[i]);
    }

    // Whether anything of the window can be seen (mapped with all its ancestors and not fully
    // covered). While it cannot, drawing may be skipped: the client hears of the change through
    // platformShowingChanged, on the UI thread from pumpEvents, before the window shows again.
    // Any thread. Backends that cannot tell answer true.
    virtual bool isShowing() const { return true; }

    // Delivers pending events to the client without blocking. UI thread only.
    virtual void pumpEvents() = 0;
    // Waits up to milliseconds for an event (modal loops use it to avoid spinning).
    virtual void waitForEvents(int32_t milliseconds) = 0;

    // Live pointer state: CButton set of the buttons held and the modifier keys, and position in
    // frame coordinates.
    virtual int32_t mouseButtons() = 0;
    virtual CPoint mouseLocation() = 0;

    // Shows the list at its anchor (frame coordinates) until the user chooses or dismisses it.
    // Answers the chosen entry's index, or -1.
    virtual int32_t runPopup(PopupList& list) = 0;

protected:
    PlatformWindow(int32_t width, int32_t height);

    PlatformWindowClient* client = nullptr;

private:
    std::mutex surfaceMutex;
    PixelSurface pixels;
};

// The platform's own backend (X11Window.cpp, later Win32Window.cpp); null when it cannot be made.
std::unique_ptr<PlatformWindow> createNativeWindow(void* parent, int32_t width, int32_t height,
                                                   PlatformWindowClient* client);

}  // namespace VSTGUI
