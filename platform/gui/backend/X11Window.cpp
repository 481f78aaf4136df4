#include "X11Window.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "CDrawContext.h"
#include "PlatformWindowClient.h"
#include "PopupChoice.h"
#include "PopupList.h"
#include "X11ErrorTrap.h"

namespace VSTGUI {

namespace {

int32_t buttonsFromState(unsigned int state) {
    int32_t buttons = 0;
    if (state & Button1Mask) buttons |= kLButton;
    if (state & Button2Mask) buttons |= kMButton;
    if (state & Button3Mask) buttons |= kRButton;
    if (state & ShiftMask) buttons |= kShift;
    if (state & ControlMask) buttons |= kControl;
    if (state & Mod1Mask) buttons |= kAlt;
    return buttons;
}

int32_t modifiersFromState(unsigned int state) { return buttonsFromState(state) & (kShift | kControl | kAlt); }

CRect exposedRect(const XExposeEvent& expose) {
    return CRect(expose.x, expose.y, expose.x + expose.width, expose.y + expose.height);
}

// A lost connection's client side cannot be freed without calling into Xlib, which may block for
// ever on it; it stays referenced here, and the module mapped, for the rest of the process (some
// kilobytes each).
void keepLost(Display* display, GC gc) {
    X11ErrorTrap::instance().pinModule();
    static std::mutex mutex;
    static auto* kept = new std::vector<void*>();
    std::lock_guard<std::mutex> guard(mutex);
    kept->push_back(display);
    if (gc) kept->push_back(gc);
}

}  // namespace

X11Window::X11Window(int32_t width, int32_t height, PlatformWindowClient* windowClient)
    : PlatformWindow(width, height) {
    client = windowClient;
}

X11Window::~X11Window() {
    stopWatcher();
    std::lock_guard<std::mutex> guard(lock());
    if (!display) return;
    if (!lost.load()) {
        pipe.release();
        if (window) XDestroyWindow(display, window);
        if (gc) XFreeGC(display, gc);
        if (colormap) XFreeColormap(display, colormap);
        XSync(display, False);
    }
    if (lost.load()) {
        // Only what is ours to free without Xlib: the image memory and the socket.
        pipe.abandon();
        close(ConnectionNumber(display));
        X11ErrorTrap::instance().remove(display);
        keepLost(display, gc);
        return;
    }
    Display* closing = display;
    XCloseDisplay(closing);
    X11ErrorTrap::instance().remove(closing);
}

void X11Window::onConnectionLost(Display*, void* self) {
    auto* owner = static_cast<X11Window*>(self);
    owner->lost.store(true);
    owner->showing.store(false);
}

bool X11Window::open(Window parent, bool useSharedMemory) {
    display = XOpenDisplay(nullptr);
    if (!display) return false;
    X11ErrorTrap& trap = X11ErrorTrap::instance();
    trap.add(display);
    // Losing the server would otherwise end the host through Xlib's exit.
    XSetIOErrorExitHandler(display, &X11Window::onConnectionLost, this);
    xcb = XGetXCBConnection(display);
    std::lock_guard<std::mutex> guard(lock());
    parentWindow = parent;
    XWindowAttributes parentAttributes;
    const bool found = XGetWindowAttributes(display, parent, &parentAttributes) != 0;
    if (lost.load() || trap.takeError(display) || !found) return false;  // a stale or foreign id
    if (parentAttributes.c_class == InputOnly) return false;
    const int32_t width = surface().width();
    const int32_t height = surface().height();
    XSetWindowAttributes attributes{};
    colormap = XCreateColormap(display, parentAttributes.root, parentAttributes.visual, AllocNone);
    attributes.colormap = colormap;
    attributes.border_pixel = 0;
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            StructureNotifyMask | VisibilityChangeMask;
    window = XCreateWindow(display, parent, 0, 0, static_cast<unsigned int>(width), static_cast<unsigned int>(height),
                           0, parentAttributes.depth, InputOutput, parentAttributes.visual,
                           CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &attributes);
    gc = XCreateGC(display, window, 0, nullptr);
    XSync(display, False);
    if (lost.load() || trap.takeError(display)) return false;
    if (!pipe.init(display, parentAttributes.visual, parentAttributes.depth, width, height, useSharedMemory))
        return false;
    watchAncestors();
    XMapWindow(display, window);
    XSync(display, False);
    return !lost.load() && !trap.takeError(display);
}

void* X11Window::nativeHandle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }

bool X11Window::isShowing() const { return showing.load() && !lost.load(); }

// Our window shows only while every window above it is mapped: the host's windows are watched for
// unmapping and reparenting from our own connection (a selection of ours, not the host's).
void X11Window::watchAncestors() {
    ancestors.clear();
    Window current = window;
    for (int depth = 0; depth < 64 && !lost.load(); ++depth) {
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, current, &root, &up, &children, &count)) break;
        if (children) XFree(children);
        if (!up || up == root) break;
        XSelectInput(display, up, StructureNotifyMask);
        ancestors.push_back(up);
        current = up;
    }
    X11ErrorTrap::instance().takeError(display);  // an ancestor may go while we walk
}

bool X11Window::viewable() {
    XWindowAttributes attributes;
    const bool known = XGetWindowAttributes(display, window, &attributes) != 0;
    X11ErrorTrap::instance().takeError(display);
    return !lost.load() && known && attributes.map_state == IsViewable;
}

void X11Window::noteVisibility(const XEvent& event, Window except) {
    if (event.type == VisibilityNotify) {
        // Sent only to a viewable window: it and all its ancestors are mapped.
        if (event.xvisibility.window == window) {
            mappedAll = true;
            fullyCovered = event.xvisibility.state == VisibilityFullyObscured;
        }
    } else if ((event.type == UnmapNotify || event.type == DestroyNotify) && event.xany.window != except) {
        mappedAll = viewable();
    }
}

void X11Window::present(const CRect& rect) {
    // While nothing can be seen nothing is sent; showing again sends the whole picture.
    if (lost.load() || !showing.load()) return;
    if (pipe.put(window, gc, surface(), rect) > 0) pipe.flush();
}

void X11Window::presentAreas(const CRect* areas, int32_t count) {
    if (lost.load() || !showing.load()) return;
    int32_t requests = 0;
    for (int32_t i = 0; i < count; ++i) requests += pipe.put(window, gc, surface(), areas[i]);
    if (requests > 0) pipe.flush();
}

bool X11Window::eventsWaiting() {
    if (XEventsQueued(display, QueuedAlready) > 0) return true;
    if (xcb_total_read(xcb) == readWhenDrained) {
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        // Errors and hang-ups go on to Xlib, which then reports the connection lost.
        if (poll(&descriptor, 1, 0) == 0) return false;
    }
    const bool waiting = XPending(display) > 0;
    if (!waiting && !lost.load()) readWhenDrained = xcb_total_read(xcb);
    return waiting;
}

bool X11Window::nothingArrived() {
    // Xlib's queue was empty when the mark was taken and fills only from bytes read since.
    return watcherArmed && !arrived.load() && xcb_total_read(xcb) == readWhenDrained;
}

void X11Window::keepWatching() {
    if (watcherArmed && !arrived.load()) return;  // still watching
    if (!watcher.joinable()) {
        socketFd = ConnectionNumber(display);
        watcherEvent = eventfd(0, EFD_CLOEXEC);
        if (watcherEvent < 0) return;
        try {
            watcher = std::thread(&X11Window::watch, this);
        } catch (...) {
            close(watcherEvent);
            watcherEvent = -1;
            return;  // the idle calls poll the socket themselves
        }
    }
    arrived.store(false);
    const uint64_t arm = 1;
    watcherArmed = write(watcherEvent, &arm, sizeof arm) == static_cast<ssize_t>(sizeof arm);
}

void X11Window::watch() {
    for (;;) {
        uint64_t count = 0;
        // Parked until armed (or told to stop).
        if (read(watcherEvent, &count, sizeof count) < 0 && errno != EINTR) return;
        if (stopping.load()) return;
        pollfd descriptors[2] = {{socketFd, POLLIN, 0}, {watcherEvent, POLLIN, 0}};
        while (poll(descriptors, 2, -1) < 0 && errno == EINTR) {
        }
        if (stopping.load()) return;
        // Something came (or the connection broke): the next idle looks; it arms again after.
        if (descriptors[0].revents) arrived.store(true);
    }
}

void X11Window::stopWatcher() {
    if (!watcher.joinable()) return;
    stopping.store(true);
    const uint64_t wake = 1;
    if (write(watcherEvent, &wake, sizeof wake) < 0) {
        // An eventfd write fails only on overflow, which a single count cannot reach.
    }
    watcher.join();
    close(watcherEvent);
    watcherEvent = -1;
}

void X11Window::pumpEvents() {
    // A view handling one of these events may track the mouse and pump again from inside
    // dispatch; that nested pass takes its own batch, so each event is delivered once.
    std::vector<XEvent> batch;
    bool firstShow = false;
    bool changed = false;
    bool nowShowing = false;
    {
        std::lock_guard<std::mutex> guard(lock());
        if (lost.load() || nothingArrived()) return;
        CRect exposed;
        while (!lost.load() && eventsWaiting() && !lost.load()) {
            XEvent event;
            XNextEvent(display, &event);
            switch (event.type) {
                case Expose:
                    if (event.xexpose.window == window) {
                        exposed.unite(exposedRect(event.xexpose));
                        if (!exposedOnce) firstShow = exposedOnce = true;
                    }
                    break;
                case VisibilityNotify:
                case UnmapNotify:
                case DestroyNotify: noteVisibility(event); break;
                case ReparentNotify:
                    watchAncestors();
                    mappedAll = viewable();
                    break;
                case MotionNotify:
                    if (!batch.empty() && batch.back().type == MotionNotify)
                        batch.back() = event;  // only the latest position matters
                    else
                        batch.push_back(event);
                    break;
                case ButtonPress:
                case ButtonRelease: batch.push_back(event); break;
                default: break;
            }
        }
        X11ErrorTrap::instance().takeError(display);
        const bool wasShowing = showing.load();
        nowShowing = mappedAll && !fullyCovered && !lost.load();
        // The first pass reports either way: a window hidden before it ever showed must say so.
        changed = nowShowing != wasShowing || !reported;
        reported = true;
        showing.store(nowShowing);
        if (!lost.load()) keepWatching();
        // The surface holds the whole picture: show it again without running views.
        if (nowShowing && !changed && !exposed.isEmpty() && pipe.put(window, gc, surface(), exposed, true) > 0)
            pipe.flush();
    }
    if (changed) {
        // The frame brings what it left undrawn up to date first, then all of it goes out at once.
        if (client) client->platformShowingChanged(nowShowing);
        if (nowShowing) {
            std::lock_guard<std::mutex> guard(lock());
            if (!lost.load() && showing.load() && pipe.put(window, gc, surface(), surface().bounds(), true) > 0)
                pipe.flush();
        }
    }
    if (firstShow && client) client->platformFirstShow();
    for (const XEvent& event : batch) dispatch(event);
}

void X11Window::waitForEvents(int32_t milliseconds) {
    int fd = -1;
    {
        std::lock_guard<std::mutex> guard(lock());
        if (!lost.load()) {
            if (eventsWaiting()) return;
            fd = ConnectionNumber(display);
        }
    }
    if (lost.load() || fd < 0) {
        // Nothing will ever arrive; a modal loop still must not spin.
        poll(nullptr, 0, milliseconds);
        return;
    }
    pollfd descriptor{fd, POLLIN, 0};
    poll(&descriptor, 1, milliseconds);
}

int32_t X11Window::mouseButtons() {
    CPoint where;
    return queryPointer(where);
}

CPoint X11Window::mouseLocation() {
    CPoint where;
    queryPointer(where);
    return where;
}

int32_t X11Window::queryPointer(CPoint& where) {
    std::lock_guard<std::mutex> guard(lock());
    where = CPoint(0, 0);
    if (lost.load()) return 0;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask) || lost.load()) return 0;
    where = CPoint(x, y);
    return buttonsFromState(mask);
}

void X11Window::dispatch(const XEvent& event) {
    if (!client) return;
    switch (event.type) {
        case ButtonPress: {
            const CPoint where(event.xbutton.x, event.xbutton.y);
            const int32_t modifiers = modifiersFromState(event.xbutton.state);
            switch (event.xbutton.button) {
                case Button1: client->platformMouseDown(where, kLButton | modifiers); break;
                case Button2: client->platformMouseDown(where, kMButton | modifiers); break;
                case Button3: client->platformMouseDown(where, kRButton | modifiers); break;
                case Button4: client->platformWheel(where, 1.0f, modifiers); break;
                case Button5: client->platformWheel(where, -1.0f, modifiers); break;
                default: break;
            }
            break;
        }
        case ButtonRelease: {
            const CPoint where(event.xbutton.x, event.xbutton.y);
            const int32_t modifiers = modifiersFromState(event.xbutton.state);
            if (event.xbutton.button == Button1) client->platformMouseUp(where, kLButton | modifiers);
            if (event.xbutton.button == Button2) client->platformMouseUp(where, kMButton | modifiers);
            if (event.xbutton.button == Button3) client->platformMouseUp(where, kRButton | modifiers);
            break;
        }
        case MotionNotify:
            client->platformMouseMoved(CPoint(event.xmotion.x, event.xmotion.y), buttonsFromState(event.xmotion.state));
            break;
        default: break;
    }
}

int32_t X11Window::runPopup(PopupList& list) {
    if (lost.load()) return -1;
    const int32_t width = list.getWidth();
    const int32_t height = list.getHeight();
    PixelSurface listPixels(width, height);
    Window popup = 0;
    GC popupGc = nullptr;
    X11ImagePipe popupPipe;
    int originX = 0;
    int originY = 0;
    CPoint openedAt;
    bool heldAtOpen = false;
    {
        std::lock_guard<std::mutex> guard(lock());
        const int screen = DefaultScreen(display);
        const Window root = RootWindow(display, screen);
        Window child = 0;
        XTranslateCoordinates(display, window, root, list.getAnchor().h, list.getAnchor().v, &originX, &originY,
                              &child);
        if (lost.load()) return -1;
        // Keep the list on the screen.
        const int screenWidth = DisplayWidth(display, screen);
        const int screenHeight = DisplayHeight(display, screen);
        if (originX + width > screenWidth) originX = screenWidth - width;
        if (originY + height > screenHeight) originY = screenHeight - height;
        if (originX < 0) originX = 0;
        if (originY < 0) originY = 0;

        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.save_under = True;
        attributes.background_pixmap = None;
        attributes.event_mask =
            ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | StructureNotifyMask;
        popup = XCreateWindow(display, root, originX, originY, static_cast<unsigned int>(width),
                              static_cast<unsigned int>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                              CWOverrideRedirect | CWSaveUnder | CWBackPixmap | CWEventMask, &attributes);
        popupGc = XCreateGC(display, popup, 0, nullptr);
        popupPipe.init(display, DefaultVisual(display, screen), DefaultDepth(display, screen), width, height, false);
        XMapRaised(display, popup);
        XSync(display, False);
        if (lost.load()) {
            popupPipe.abandon();
            return -1;
        }

        Window r = 0, c = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        XQueryPointer(display, root, &r, &c, &rx, &ry, &wx, &wy, &mask);
        openedAt = CPoint(rx, ry);
        heldAtOpen = (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
    }

    auto redraw = [&]() {
        list.draw(listPixels);
        if (lost.load()) return;
        if (popupPipe.put(popup, popupGc, listPixels, CRect(0, 0, width, height), true) > 0) popupPipe.flush();
    };
    auto inList = [&](int x, int y) { return CPoint(x - originX, y - originY); };

    // The grab needs the window viewable; a grab held by another client may take a moment to go.
    bool grabbed = false;
    for (int attempt = 0; attempt < 50 && !grabbed; ++attempt) {
        {
            std::lock_guard<std::mutex> guard(lock());
            if (lost.load()) break;
            grabbed = XGrabPointer(display, popup, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                   GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
            if (grabbed) XGrabKeyboard(display, popup, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        }
        if (!grabbed) waitForEvents(10);
    }

    PopupChoice choice(list, openedAt, heldAtOpen);
    if (!grabbed) {
        choice.cancel();
    } else {
        std::lock_guard<std::mutex> guard(lock());
        redraw();
    }
    while (!choice.isDone() && !lost.load()) {
        bool pending = false;
        {
            std::lock_guard<std::mutex> guard(lock());
            pending = !lost.load() && XPending(display) > 0;
        }
        if (!pending) {
            waitForEvents(50);
            continue;
        }
        std::lock_guard<std::mutex> guard(lock());
        if (lost.load()) break;
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
            case Expose:
                if (event.xexpose.window == popup)
                    redraw();
                else if (event.xexpose.window == window && showing.load() &&
                         pipe.put(window, gc, surface(), exposedRect(event.xexpose), true) > 0)
                    pipe.flush();
                break;
            case VisibilityNotify:
            case UnmapNotify:
            case DestroyNotify: noteVisibility(event, popup); break;
            case MotionNotify:
                if (choice.pointerMoved(inList(event.xmotion.x_root, event.xmotion.y_root))) redraw();
                break;
            case ButtonPress:
                if (event.xbutton.button > Button3) break;  // wheel
                choice.buttonPressed(inList(event.xbutton.x_root, event.xbutton.y_root));
                break;
            case ButtonRelease:
                if (event.xbutton.button > Button3) break;
                choice.buttonReleased(inList(event.xbutton.x_root, event.xbutton.y_root),
                                      CPoint(event.xbutton.x_root, event.xbutton.y_root));
                break;
            case KeyPress: {
                const KeySym key = XLookupKeysym(&event.xkey, 0);
                if (key == XK_Escape) {
                    choice.cancel();
                } else if (key == XK_Return || key == XK_KP_Enter) {
                    choice.chooseHighlight();
                } else if ((key == XK_Down || key == XK_Up) && list.stepHighlight(key == XK_Down ? 1 : -1)) {
                    redraw();
                }
                break;
            }
            default: break;
        }
    }

    std::lock_guard<std::mutex> guard(lock());
    if (lost.load()) {
        popupPipe.abandon();
        return -1;
    }
    {
        if (grabbed) {
            XUngrabPointer(display, CurrentTime);
            XUngrabKeyboard(display, CurrentTime);
        }
        popupPipe.release();
        XFreeGC(display, popupGc);
        XDestroyWindow(display, popup);
        XSync(display, False);
        X11ErrorTrap::instance().takeError(display);
    }
    return choice.getChosen();
}

std::unique_ptr<PlatformWindow> createNativeWindow(void* parent, int32_t width, int32_t height,
                                                   PlatformWindowClient* client) {
    if (!parent || width <= 0 || height <= 0) return nullptr;
    auto window = std::make_unique<X11Window>(width, height, client);
    if (!window->open(static_cast<Window>(reinterpret_cast<uintptr_t>(parent)))) return nullptr;
    return window;
}

}  // namespace VSTGUI
