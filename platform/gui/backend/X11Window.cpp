// X11 backend: a child window of the host's parent window, on a Display connection of our own so
// that nothing we do disturbs the host's connection. Every Xlib call on that connection is made
// with the window's lock held, so the worker thread may present while the UI thread pumps events;
// events are dispatched to the frame with the lock released.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "CDrawContext.h"
#include "PlatformWindow.h"
#include "PlatformWindowClient.h"
#include "PopupList.h"

namespace VSTGUI {

namespace {

// Xlib's default error handlers end the process. Errors on our own connections (a parent that
// went away, a grab refused, the server gone) are ours to handle; errors on the host's go to
// whatever handler was there before us.
class ErrorTrap {
public:
    static ErrorTrap& instance() {
        static ErrorTrap trap;
        return trap;
    }

    // False when every slot is taken: the connection must not be used then.
    bool add(Display* display) {
        std::lock_guard<std::mutex> guard(mutex);
        bool placed = false;
        for (std::size_t i = 0; i < ours.size() && !placed; ++i) {
            Display* expected = nullptr;
            if (ours[i].compare_exchange_strong(expected, display)) {
                failed[i].store(false);
                placed = true;
            }
        }
        if (!placed) return false;
        if (users++ == 0) {
            XErrorHandler before = XSetErrorHandler(&ErrorTrap::handler);
            if (before != &ErrorTrap::handler) previous.store(before);
            XIOErrorHandler beforeIo = XSetIOErrorHandler(&ErrorTrap::ioHandler);
            if (beforeIo != &ErrorTrap::ioHandler) previousIo.store(beforeIo);
        }
        return true;
    }

    void remove(Display* display) {
        std::lock_guard<std::mutex> guard(mutex);
        bool found = false;
        for (auto& slot : ours) {
            Display* expected = display;
            if (slot.compare_exchange_strong(expected, nullptr)) {
                found = true;
                break;
            }
        }
        if (found && --users == 0) {
            // Hand the handler back, unless someone installed theirs on top of ours meanwhile;
            // then theirs stays and keeps calling ours as its predecessor.
            XErrorHandler current = XSetErrorHandler(previous.load());
            if (current != &ErrorTrap::handler) XSetErrorHandler(current);
            XIOErrorHandler currentIo = XSetIOErrorHandler(previousIo.load());
            if (currentIo != &ErrorTrap::ioHandler) XSetIOErrorHandler(currentIo);
        }
    }

    // Set by every ignored error on display; cleared by taking it.
    bool takeError(Display* display) {
        for (std::size_t i = 0; i < ours.size(); ++i)
            if (ours[i].load() == display) return failed[i].exchange(false);
        return false;
    }

private:
    static int handler(Display* display, XErrorEvent* event) {
        ErrorTrap& trap = instance();
        for (std::size_t i = 0; i < trap.ours.size(); ++i)
            if (trap.ours[i].load() == display) {
                trap.failed[i].store(true);
                return 0;
            }
        if (XErrorHandler before = trap.previous.load()) return before(display, event);
        return 0;
    }

    // A lost connection of ours returns to Xlib, which then calls the connection's exit handler
    // (X11Window::connectionLost) instead of ending the process.
    static int ioHandler(Display* display) {
        ErrorTrap& trap = instance();
        for (std::size_t i = 0; i < trap.ours.size(); ++i)
            if (trap.ours[i].load() == display) return 0;
        if (XIOErrorHandler before = trap.previousIo.load()) return before(display);
        return 0;
    }

    std::mutex mutex;
    int users = 0;
    std::array<std::atomic<Display*>, 32> ours{};
    std::array<std::atomic<bool>, 32> failed{};
    std::atomic<XErrorHandler> previous{nullptr};
    std::atomic<XIOErrorHandler> previousIo{nullptr};
};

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

int32_t modifiersFromState(unsigned int state) {
    return buttonsFromState(state) & (kShift | kControl | kAlt);
}

// Where a channel mask puts the top 8 bits of a channel.
struct ChannelShift {
    int shift = 0;  // positive: left shift of the 8-bit value's top bit position
    uint32_t mask = 0;

    explicit ChannelShift(unsigned long m = 0) : mask(static_cast<uint32_t>(m)) {
        if (!mask) return;
        int low = 0;
        while (!((mask >> low) & 1u)) ++low;
        int high = low;
        while (high < 31 && ((mask >> (high + 1)) & 1u)) ++high;
        shift = high - 7;  // place bit 7 of the 8-bit value at the mask's top bit
    }
    uint32_t place(uint32_t value8) const {
        const uint32_t v = shift >= 0 ? value8 << shift : value8 >> -shift;
        return v & mask;
    }
};

// A drawable we fill from a 0xAARRGGBB surface through a 32-bit staging image in the visual's
// pixel layout.
class ImagePipe {
public:
    bool init(Display* display, Visual* visual, int depth, int32_t width, int32_t height) {
        if (visual->c_class != TrueColor && visual->c_class != DirectColor) return false;
        staging.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        image = XCreateImage(display, visual, static_cast<unsigned int>(depth), ZPixmap, 0,
                             reinterpret_cast<char*>(staging.data()), static_cast<unsigned int>(width),
                             static_cast<unsigned int>(height), 32, width * 4);
        if (!image) return false;
        if (image->bits_per_pixel != 32) {
            release();
            return false;
        }
        // Our words are in host order; Xlib swaps on the way if the server wants the other one.
        const uint32_t probe = 1;
        image->byte_order = *reinterpret_cast<const unsigned char*>(&probe) == 1 ? LSBFirst : MSBFirst;
        image->bitmap_bit_order = image->byte_order;
        red = ChannelShift(visual->red_mask);
        green = ChannelShift(visual->green_mask);
        blue = ChannelShift(visual->blue_mask);
        // Visuals with alpha (depth 32) get opaque pixels.
        const unsigned long used = visual->red_mask | visual->green_mask | visual->blue_mask;
        alphaBits = depth == 32 ? static_cast<uint32_t>(~used) : 0u;
        w = width;
        h = height;
        return true;
    }

    void put(Display* display, Drawable target, GC gc, const PixelSurface& source, CRect rect) {
        if (!image) return;
        rect.bound(CRect(0, 0, w, h)).bound(source.bounds());
        if (rect.isEmpty()) return;
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            const uint32_t* in = source.row(y);
            uint32_t* out = staging.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
            for (int32_t x = rect.left; x < rect.right; ++x) {
                const uint32_t p = in[x];
                out[x] =
                    red.place((p >> 16) & 0xFFu) | green.place((p >> 8) & 0xFFu) | blue.place(p & 0xFFu) | alphaBits;
            }
        }
        XPutImage(display, target, gc, image, rect.left, rect.top, rect.left, rect.top,
                  static_cast<unsigned int>(rect.width()), static_cast<unsigned int>(rect.height()));
    }

    void release() {
        if (image) {
            image->data = nullptr;  // the staging vector owns the pixels
            XDestroyImage(image);
            image = nullptr;
        }
    }

    ~ImagePipe() { release(); }

private:
    std::vector<uint32_t> staging;
    XImage* image = nullptr;
    ChannelShift red, green, blue;
    uint32_t alphaBits = 0;
    int32_t w = 0;
    int32_t h = 0;
};

class X11Window : public PlatformWindow {
public:
    X11Window(int32_t width, int32_t height, PlatformWindowClient* windowClient) : PlatformWindow(width, height) {
        client = windowClient;
    }

    ~X11Window() override {
        std::lock_guard<std::mutex> guard(lock());
        if (!display) return;
        pipe.release();
        if (lost.load()) {
            // Only the client side is left to free.
            if (gc) XFreeGC(display, gc);
            Display* closing = display;
            XCloseDisplay(closing);
            ErrorTrap::instance().remove(closing);
            return;
        }
        if (window) XDestroyWindow(display, window);
        if (gc) XFreeGC(display, gc);
        if (colormap) XFreeColormap(display, colormap);
        XSync(display, False);
        Display* closing = display;
        XCloseDisplay(closing);
        ErrorTrap::instance().remove(closing);
    }

    bool open(Window parent, int32_t width, int32_t height) {
        display = XOpenDisplay(nullptr);
        if (!display) return false;
        if (!ErrorTrap::instance().add(display)) {
            XCloseDisplay(display);
            display = nullptr;
            return false;
        }
        // Losing the server would otherwise end the host through Xlib's exit; the frame then just
        // stops showing anything.
        XSetIOErrorExitHandler(display, &X11Window::connectionLost, this);
        std::lock_guard<std::mutex> guard(lock());
        XWindowAttributes parentAttributes;
        const bool found = XGetWindowAttributes(display, parent, &parentAttributes) != 0;
        if (ErrorTrap::instance().takeError(display) || !found) return false;  // a stale or foreign id
        XSetWindowAttributes attributes{};
        colormap = XCreateColormap(display, parentAttributes.root, parentAttributes.visual, AllocNone);
        attributes.colormap = colormap;
        attributes.border_pixel = 0;
        attributes.background_pixmap = None;
        attributes.event_mask =
            ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask;
        window =
            XCreateWindow(display, parent, 0, 0, static_cast<unsigned int>(width), static_cast<unsigned int>(height), 0,
                          parentAttributes.depth, InputOutput, parentAttributes.visual,
                          CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &attributes);
        gc = XCreateGC(display, window, 0, nullptr);
        if (!pipe.init(display, parentAttributes.visual, parentAttributes.depth, width, height)) return false;
        XMapWindow(display, window);
        XSync(display, False);
        return !ErrorTrap::instance().takeError(display);
    }

    bool isHeadless() const override { return false; }
    void* nativeHandle() const override { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }

    void present(const CRect& rect) override {
        if (lost.load()) return;
        pipe.put(display, window, gc, surface(), rect);
        XFlush(display);
    }

    void pumpEvents() override {
        // A view handling one of these events may track the mouse and pump again from inside
        // dispatch; that nested pass takes its own batch, so each event is delivered once.
        std::vector<XEvent> batch;
        if (lost.load()) return;
        bool firstShow = false;
        {
            std::lock_guard<std::mutex> guard(lock());
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == Expose && event.xexpose.window == window) {
                    // The surface holds the whole picture: show it again without running views.
                    present(CRect(event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                                  event.xexpose.y + event.xexpose.height));
                    if (!shown) firstShow = shown = true;
                } else if (event.type == MotionNotify && !batch.empty() && batch.back().type == MotionNotify) {
                    batch.back() = event;  // only the latest position matters
                } else {
                    batch.push_back(event);
                }
            }
            ErrorTrap::instance().takeError(display);
        }
        if (firstShow && client) client->platformFirstShow();
        for (const XEvent& event : batch) dispatch(event);
    }

    void waitForEvents(int32_t milliseconds) override {
        int fd = -1;
        {
            std::lock_guard<std::mutex> guard(lock());
            if (lost.load() || XPending(display) > 0) return;
            fd = ConnectionNumber(display);
        }
        if (lost.load()) return;
        pollfd descriptor{fd, POLLIN, 0};
        poll(&descriptor, 1, milliseconds);
    }

    int32_t mouseButtons() override {
        CPoint where;
        return queryPointer(where);
    }

    CPoint mouseLocation() override {
        CPoint where;
        queryPointer(where);
        return where;
    }

    int32_t runPopup(PopupList& list) override;

private:
    static void connectionLost(Display*, void* self) { static_cast<X11Window*>(self)->lost.store(true); }

    int32_t queryPointer(CPoint& where) {
        std::lock_guard<std::mutex> guard(lock());
        if (lost.load()) {
            where = CPoint(0, 0);
            return 0;
        }
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask);
        where = CPoint(x, y);
        return buttonsFromState(mask);
    }

    void dispatch(const XEvent& event) {
        if (!client) return;
        switch (event.type) {
            case ButtonPress: {
                const CPoint where(event.xbutton.x, event.xbutton.y);
                const int32_t modifiers = modifiersFromState(event.xbutton.state);
                switch (event.xbutton.button) {
                    case Button1:
                        client->platformMouseDown(where, kLButton | modifiers);
                        break;
                    case Button2:
                        client->platformMouseDown(where, kMButton | modifiers);
                        break;
                    case Button3:
                        client->platformMouseDown(where, kRButton | modifiers);
                        break;
                    case Button4:
                        client->platformWheel(where, 1.0f, modifiers);
                        break;
                    case Button5:
                        client->platformWheel(where, -1.0f, modifiers);
                        break;
                    default:
                        break;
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
                client->platformMouseMoved(CPoint(event.xmotion.x, event.xmotion.y),
                                           buttonsFromState(event.xmotion.state));
                break;
            default:
                break;
        }
    }

    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    Colormap colormap = 0;
    ImagePipe pipe;
    bool shown = false;
    std::atomic<bool> lost{false};
};

// The list is an override-redirect window of its own with the pointer (and keyboard) grabbed, so
// a click anywhere on the screen reaches it. The press that opened it may still be held: letting
// go over an entry after moving chooses it, as in a drag through a menu.
int32_t X11Window::runPopup(PopupList& list) {
    if (lost.load()) return -1;
    const int32_t width = list.getWidth();
    const int32_t height = list.getHeight();
    PixelSurface listPixels(width, height);
    Window popup = 0;
    GC popupGc = nullptr;
    ImagePipe popupPipe;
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
        popupPipe.init(display, DefaultVisual(display, screen), DefaultDepth(display, screen), width, height);
        XMapRaised(display, popup);
        XSync(display, False);

        Window r = 0, c = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        XQueryPointer(display, root, &r, &c, &rx, &ry, &wx, &wy, &mask);
        openedAt = CPoint(rx, ry);
        heldAtOpen = (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
    }

    auto redraw = [&]() {
        list.draw(listPixels);
        popupPipe.put(display, popup, popupGc, listPixels, CRect(0, 0, width, height));
        XFlush(display);
    };
    auto entryAtRoot = [&](int x, int y) { return list.entryAt(CPoint(x - originX, y - originY)); };
    auto insideList = [&](int x, int y) {
        return x >= originX && y >= originY && x < originX + width && y < originY + height;
    };

    // The grab needs the window viewable; a grab held by another client may take a moment to go.
    bool grabbed = false;
    for (int attempt = 0; attempt < 50 && !grabbed; ++attempt) {
        {
            std::lock_guard<std::mutex> guard(lock());
            grabbed = XGrabPointer(display, popup, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                   GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
            if (grabbed) XGrabKeyboard(display, popup, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        }
        if (!grabbed) waitForEvents(10);
    }

    int32_t chosen = -1;
    bool done = !grabbed;
    bool pressSeen = false;
    if (!done) {
        std::lock_guard<std::mutex> guard(lock());
        redraw();
    }
    while (!done && !lost.load()) {
        bool pending = false;
        {
            std::lock_guard<std::mutex> guard(lock());
            pending = XPending(display) > 0;
        }
        if (!pending) {
            waitForEvents(50);
            continue;
        }
        std::lock_guard<std::mutex> guard(lock());
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
            case Expose:
                if (event.xexpose.window == popup)
                    redraw();
                else if (event.xexpose.window == window)
                    present(CRect(event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                                  event.xexpose.y + event.xexpose.height));
                break;
            case MotionNotify: {
                const int32_t over = entryAtRoot(event.xmotion.x_root, event.xmotion.y_root);
                const int32_t highlight = list.isSelectable(over) ? over : -1;
                if (highlight != list.getHighlight()) {
                    list.setHighlight(highlight);
                    redraw();
                }
                break;
            }
            case ButtonPress:
                if (event.xbutton.button > Button3) break;  // wheel
                pressSeen = true;
                if (!insideList(event.xbutton.x_root, event.xbutton.y_root)) done = true;
                break;
            case ButtonRelease: {
                if (event.xbutton.button > Button3) break;
                const int x = event.xbutton.x_root;
                const int y = event.xbutton.y_root;
                const int32_t over = entryAtRoot(x, y);
                if (!pressSeen) {
                    // The release of the opening click: a choice only after a drag onto an entry.
                    const bool moved = std::abs(x - openedAt.h) > 3 || std::abs(y - openedAt.v) > 3;
                    if (heldAtOpen && moved && list.isSelectable(over)) {
                        chosen = over;
                        done = true;
                    }
                    break;
                }
                if (list.isSelectable(over)) {
                    chosen = over;
                    done = true;
                } else if (!insideList(x, y)) {
                    done = true;
                }
                break;
            }
            case KeyPress: {
                const KeySym key = XLookupKeysym(&event.xkey, 0);
                if (key == XK_Escape) {
                    done = true;
                } else if (key == XK_Return || key == XK_KP_Enter) {
                    if (list.isSelectable(list.getHighlight())) {
                        chosen = list.getHighlight();
                        done = true;
                    }
                } else if (key == XK_Down || key == XK_Up) {
                    const int32_t step = key == XK_Down ? 1 : -1;
                    const int32_t count = list.getNbEntries();
                    int32_t next = list.getHighlight();
                    for (int32_t tries = 0; tries < count; ++tries) {
                        next = next < 0 ? (step > 0 ? 0 : count - 1) : (next + step + count) % count;
                        if (list.isSelectable(next)) break;
                    }
                    if (list.isSelectable(next)) {
                        list.setHighlight(next);
                        redraw();
                    }
                }
                break;
            }
            default:
                break;
        }
    }

    if (lost.load()) return -1;
    {
        std::lock_guard<std::mutex> guard(lock());
        if (grabbed) {
            XUngrabPointer(display, CurrentTime);
            XUngrabKeyboard(display, CurrentTime);
        }
        popupPipe.release();
        XFreeGC(display, popupGc);
        XDestroyWindow(display, popup);
        XSync(display, False);
        ErrorTrap::instance().takeError(display);
    }
    return chosen;
}

}  // namespace

std::unique_ptr<PlatformWindow> createNativeWindow(void* parent, int32_t width, int32_t height,
                                                   PlatformWindowClient* client) {
    if (!parent || width <= 0 || height <= 0) return nullptr;
    auto window = std::make_unique<X11Window>(width, height, client);
    if (!window->open(static_cast<Window>(reinterpret_cast<uintptr_t>(parent)), width, height)) return nullptr;
    return window;
}

}  // namespace VSTGUI
