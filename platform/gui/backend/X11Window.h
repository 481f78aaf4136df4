// X11 backend: a child window of the host's parent window, on a Display connection of our own so
// that nothing we do disturbs the host's connection. Every Xlib call on that connection is made
// with the window's lock held, so the worker thread may present while the UI thread pumps events;
// events are dispatched to the frame with the lock released.
//
// Once the connection is lost (the server gone, or the client killed), no further call reaches
// Xlib for it: libX11 may block for ever in any call on a connection it has reported lost. The
// window then stays dead but harmless; its Display is left unfreed, its socket closed.
//
// Looking for events reads the socket only when something has arrived: Xlib's queue is empty, no
// byte came in since Xlib last found nothing pending (a flush or a round trip may read events into
// XCB's own queue, where a poll on the socket does not see them), and the socket has nothing to
// read. One poll, where XPending costs two reads.
//
// Mostly not even that: a watcher thread of the window's own sleeps in a poll on the socket and
// says when something arrives (it never reads, and parks until the UI thread has looked), so the
// host's idle calls cost no system call at all while nothing happens, shown or hidden.
//
// The window shows while it and all its ancestors are mapped and it is not fully covered
// (visibility and map events; the host's windows above ours are watched from our connection).
#pragma once

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <atomic>
#include <thread>
#include <cstdint>
#include <vector>

#include "PlatformWindow.h"
#include "X11ImagePipe.h"

namespace VSTGUI {

class X11Window : public PlatformWindow {
public:
    X11Window(int32_t width, int32_t height, PlatformWindowClient* windowClient);
    ~X11Window() override;

    // False when the parent is unusable or no window of a supported visual could be made.
    bool open(Window parent, bool useSharedMemory = true);

    bool isHeadless() const override { return false; }
    void* nativeHandle() const override;
    bool isShowing() const override;

    void present(const CRect& rect) override;
    // One flush for all of them.
    void presentAreas(const CRect* areas, int32_t count) override;
    void pumpEvents() override;
    void waitForEvents(int32_t milliseconds) override;
    int32_t mouseButtons() override;
    CPoint mouseLocation() override;
    int32_t runPopup(PopupList& list) override;

    bool connectionLost() const { return lost.load(); }
    // The image transfer in use; for tests and measurements.
    const X11ImagePipe& imagePipe() const { return pipe; }

private:
    static void onConnectionLost(Display* display, void* self);

    // With the lock held.
    void watchAncestors();
    bool viewable();
    // Follows whether the window can be seen from a visibility, unmap or destroy event; the
    // unmap or destroy of except (the option list's own window) tells nothing about it.
    void noteVisibility(const XEvent& event, Window except = None);
    int32_t queryPointer(CPoint& where);
    // Whether an event waits, reading the socket only when something may have arrived.
    bool eventsWaiting();
    // With the socket drained: the watcher looks for what comes next.
    void keepWatching();
    // Watched, and nothing came in since the socket was last drained.
    bool nothingArrived();
    void stopWatcher();
    void watch();  // the watcher thread
    void dispatch(const XEvent& event);

    Display* display = nullptr;
    Window window = 0;
    Window parentWindow = 0;
    GC gc = nullptr;
    Colormap colormap = 0;
    X11ImagePipe pipe;
    std::vector<Window> ancestors;
    bool exposedOnce = false;
    xcb_connection_t* xcb = nullptr;  // the display's XCB side
    uint64_t readWhenDrained = ~uint64_t{0};  // bytes read when Xlib last had nothing pending
    // The watcher: started at the first look for events; an eventfd arms and stops it.
    std::thread watcher;
    int watcherEvent = -1;
    int socketFd = -1;
    bool watcherArmed = false;  // UI thread only
    std::atomic<bool> arrived{false};
    std::atomic<bool> stopping{false};
    bool mappedAll = false;     // UI thread only
    bool fullyCovered = false;  // UI thread only
    bool reported = false;      // UI thread only: the client has heard the showing state once
    std::atomic<bool> showing{false};
    std::atomic<bool> lost{false};
};

}  // namespace VSTGUI
