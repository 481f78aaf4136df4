#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "CFrame.h"
#include "COptionMenu.h"
#include "CParamDisplay.h"
#include "CViewContainer.h"
#include "HeadlessFrame.h"
#include "PopupList.h"
#include "TestBitmaps.h"
#include "XvfbServer.h"
#include "XwdImage.h"
#include "backend/PlatformWindow.h"
#include "backend/X11Window.h"

// After gtest: Xlib's macros (None, Bool, ...) would clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace VSTGUI;
using namespace std::chrono_literals;
using tvlm_test::ProbeView;

namespace {

constexpr int32_t kWidth = 157;
constexpr int32_t kHeight = 200;
constexpr CRect kMenuRect(10, 50, 60, 70);
const char* const kMenuEntries[] = {"One", "-", "Two", "Three"};

std::atomic<int> hostErrors{0};
int hostErrorHandler(Display*, XErrorEvent*) {
    hostErrors.fetch_add(1);
    return 0;
}

void formatValue(float value, char* text) { std::snprintf(text, 256, "%.1f", static_cast<double>(value)); }

// The views both the X11 frame and its headless twin show.
struct Scene {
    ProbeView* probe = nullptr;
    COptionMenu* menu = nullptr;

    void build(CFrame* frame, CControlListener* listener) {
        const auto file = tvlm_test::makeBmp(tvlm_test::gradient(kWidth, kHeight, 40));
        auto* background = new CBitmap(file.data(), file.size());
        frame->setBackground(background);
        background->forget();
        frame->useOffscreen(true);

        auto* display = new CParamDisplay(CRect(10, 10, 60, 30));
        display->setStringConvert(formatValue);
        display->setValue(12.5f);
        frame->addView(display);

        probe = new ProbeView(CRect(80, 10, 150, 40), CColor{200, 30, 30, 255});
        frame->addView(probe);

        menu = new COptionMenu(kMenuRect, listener, 3, nullptr, nullptr, kCheckStyle);
        for (const char* entry : kMenuEntries) menu->addEntry(entry);
        menu->setFont(kNormalFontVerySmall);
        frame->addView(menu);

        auto* strip = new CViewContainer(CRect(10, 100, 100, 130), frame);
        strip->setTransparency(true);
        strip->useOffscreen(true);
        strip->addView(new ProbeView(CRect(5, 5, 20, 25), CColor{20, 200, 90, 255}));
        frame->addView(strip);
    }
};

bool waitFor(const std::function<bool()>& done, CFrame* frame, std::chrono::milliseconds limit = 3000ms) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        frame->idle();
        if (done()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

class X11Frame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tvlm_test::XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed; X11 tests skipped";
        server = std::make_unique<tvlm_test::XvfbServer>(options);
        ASSERT_TRUE(server->running()) << "Xvfb did not start";
        host = XOpenDisplay(server->display().c_str());
        ASSERT_NE(host, nullptr);
        XSetErrorHandler(hostErrorHandler);
        hostErrors = 0;
        XSetWindowAttributes attributes{};
        attributes.background_pixel = BlackPixel(host, DefaultScreen(host));
        parent = XCreateWindow(host, DefaultRootWindow(host), 0, 0, 300, 300, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWBackPixel, &attributes);
        XMapWindow(host, parent);
        XSync(host, False);
    }

    void TearDown() override {
        if (frame) frame->forget();
        if (host) {
            XDestroyWindow(host, parent);
            XCloseDisplay(host);
        }
        server.reset();
    }

    void openFrame() {
        frame = new CFrame(CRect(0, 0, kWidth, kHeight), reinterpret_cast<void*>(parent), nullptr);
        ASSERT_FALSE(frame->isHeadless());
        scene.build(frame, &listener);
        child = static_cast<Window>(reinterpret_cast<uintptr_t>(frame->getPlatformWindow()->nativeHandle()));
        ASSERT_TRUE(waitFor(
            [&] {
                XWindowAttributes a;
                return XGetWindowAttributes(host, child, &a) && a.map_state == IsViewable;
            },
            frame));
        // Let the first exposure and paint happen.
        for (int i = 0; i < 20; ++i) {
            frame->idle();
            std::this_thread::sleep_for(5ms);
        }
    }

    // The open frame's X11 window (openFrame has checked that it is one).
    X11Window& x11() const {
        auto* window = dynamic_cast<X11Window*>(frame->getPlatformWindow());
        if (!window) std::abort();
        return *window;
    }

    // Pixels of a capture of the window that differ from the same scene drawn headless by more
    // than tolerance in a channel (a visual with fewer bits per channel rounds).
    static int mismatchesAgainstHeadlessTwin(const PixelSurface& shot, int tolerance = 0) {
        CFrame* twin = new CFrame(CRect(0, 0, kWidth, kHeight), nullptr, nullptr);
        Scene twinScene;
        tvlm_test::RecordingListener twinListener;
        twinScene.build(twin, &twinListener);
        twin->idle();
        const PixelSurface expected = dynamic_cast<HeadlessWindow*>(twin->getPlatformWindow())->snapshot();
        twin->forget();
        int mismatches = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                for (int shift : {0, 8, 16}) {
                    const int got = static_cast<int>((shot.pixel(x, y) >> shift) & 0xFFu);
                    const int want = static_cast<int>((expected.pixel(x, y) >> shift) & 0xFFu);
                    if (std::abs(got - want) > tolerance) {
                        ++mismatches;
                        break;
                    }
                }
        return mismatches;
    }

    tvlm_test::XvfbOptions options;
    std::unique_ptr<tvlm_test::XvfbServer> server;
    Display* host = nullptr;
    Window parent = 0;
    Window child = 0;
    CFrame* frame = nullptr;
    Scene scene;
    tvlm_test::RecordingListener listener;
};

}  // namespace

TEST_F(X11Frame, ChildWindowAtItsSizeShowsTheHeadlessPicture) {
    openFrame();
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    ASSERT_TRUE(XQueryTree(host, parent, &root, &up, &children, &count));
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(children[0], child);
    XFree(children);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(host, child, &a));
    EXPECT_EQ(a.width, kWidth);
    EXPECT_EQ(a.height, kHeight);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);

    if (!tvlm_test::XvfbServer::toolInstalled("xwd")) GTEST_SKIP() << "xwd (x11-apps) is not installed";
    PixelSurface shot;
    ASSERT_TRUE(tvlm_test::captureWindow(child, shot));
    ASSERT_EQ(shot.width(), kWidth);
    ASSERT_EQ(shot.height(), kHeight);

    EXPECT_EQ(mismatchesAgainstHeadlessTwin(shot), 0);
}

TEST_F(X11Frame, ParentWithAnAlphaVisualGetsTheSamePicture) {
    if (!tvlm_test::XvfbServer::toolInstalled("xwd")) GTEST_SKIP() << "xwd (x11-apps) is not installed";
    XVisualInfo info;
    if (!XMatchVisualInfo(host, DefaultScreen(host), 32, TrueColor, &info))
        GTEST_SKIP() << "this X server offers no 32-bit visual";
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(host, DefaultRootWindow(host), info.visual, AllocNone);
    attributes.border_pixel = 0;
    attributes.background_pixel = 0;
    const Window argbParent = XCreateWindow(host, DefaultRootWindow(host), 0, 0, 200, 220, 0, 32, InputOutput,
                                            info.visual, CWColormap | CWBorderPixel | CWBackPixel, &attributes);
    XMapWindow(host, argbParent);
    XSync(host, False);
    const Window defaultParent = parent;
    parent = argbParent;
    openFrame();
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(host, child, &a));
    EXPECT_EQ(a.depth, 32);

    PixelSurface shot;
    ASSERT_TRUE(tvlm_test::captureWindow(child, shot));
    EXPECT_EQ(mismatchesAgainstHeadlessTwin(shot), 0);
    frame->forget();
    frame = nullptr;
    XDestroyWindow(host, argbParent);
    XFreeColormap(host, attributes.colormap);
    parent = defaultParent;
}

TEST_F(X11Frame, InjectedClicksReachTheViewUnderThePointer) {
    if (!tvlm_test::XvfbServer::toolInstalled("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    openFrame();
    ASSERT_TRUE(run("xdotool mousemove 100 20 click 1"));
    ASSERT_TRUE(waitFor([&] { return !scene.probe->clicks.empty(); }, frame));
    EXPECT_EQ(scene.probe->clicks[0], CPoint(100, 20));
    EXPECT_EQ(scene.probe->clickButtons[0], kLButton);

    ASSERT_TRUE(run("xdotool mousemove 120 30 keydown shift click 3 keyup shift"));
    ASSERT_TRUE(waitFor([&] { return scene.probe->clicks.size() == 2; }, frame));
    EXPECT_EQ(scene.probe->clicks[1], CPoint(120, 30));
    EXPECT_EQ(scene.probe->clickButtons[1], kRButton | kShift);

    ASSERT_TRUE(run("xdotool mousemove 110 25 click 4"));
    ASSERT_TRUE(waitFor([&] { return scene.probe->wheel != 0.0f; }, frame));
    EXPECT_FLOAT_EQ(scene.probe->wheel, 1.0f) << "wheel away from the user";
}

// Tracks the mouse like a control does: the frame pumps the window's events again from inside
// the click being handled, while the user goes on clicking elsewhere.
class TrackingView : public CView {
public:
    explicit TrackingView(const CRect& viewSize) : CView(viewSize) {}
    void mouse(CDrawContext*, CPoint&, int32_t) override {
        ++clicks;
        if (clicks > 1) return;
        run("xdotool mousemove 100 20 click 1 click 1 click 1");
        const auto until = std::chrono::steady_clock::now() + 400ms;
        while (std::chrono::steady_clock::now() < until) getFrame()->doIdleStuff();
    }
    int clicks = 0;
};

TEST_F(X11Frame, EventsTakenByANestedPumpAreNotDeliveredAgain) {
    if (!tvlm_test::XvfbServer::toolInstalled("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    openFrame();
    auto* tracker = new TrackingView(CRect(10, 140, 60, 190));
    frame->addView(tracker);
    // Several events in the first batch, so the outer pass has more to deliver after the press.
    ASSERT_TRUE(run("xdotool mousemove 20 150 click 1 mousemove 22 152 mousemove 30 160"));
    ASSERT_TRUE(waitFor([&] { return tracker->clicks > 0; }, frame));
    waitFor([&] { return false; }, frame, 300ms);
    EXPECT_EQ(tracker->clicks, 1);
    // The clicks made while the view tracked the mouse belonged to that loop.
    EXPECT_TRUE(scene.probe->clicks.empty());
    ASSERT_TRUE(run("xdotool mousemove 100 20 click 1"));
    ASSERT_TRUE(waitFor([&] { return !scene.probe->clicks.empty(); }, frame));
    waitFor([&] { return false; }, frame, 200ms);
    EXPECT_EQ(scene.probe->clicks.size(), 1u);
}

// Drops the frame's last reference while it handles a click, as a host closing the editor from
// inside the click would.
class ClosingView : public CView {
public:
    ClosingView(const CRect& viewSize, CFrame*& owner) : CView(viewSize), frame(owner) {}
    void mouse(CDrawContext*, CPoint&, int32_t) override {
        ++clicks;
        if (!frame) return;
        frame->forget();
        frame = nullptr;
    }
    CFrame*& frame;
    int clicks = 0;
};

TEST_F(X11Frame, FrameClosedWhileHandlingAClickGoesOnceThePassIsOver) {
    if (!tvlm_test::XvfbServer::toolInstalled("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    openFrame();
    frame->addView(new ClosingView(CRect(10, 140, 60, 190), frame));
    // More events behind the click, for the same pass to deliver after it.
    ASSERT_TRUE(run("xdotool mousemove 20 150 click 1 mousemove 22 152 click 1"));
    const Window shown = child;
    for (int i = 0; i < 400 && frame; ++i) {
        frame->idle();
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(frame, nullptr);
    XWindowAttributes attributes;
    hostErrors = 0;
    EXPECT_FALSE(XGetWindowAttributes(host, shown, &attributes)) << "the child window is gone with its frame";
}

TEST_F(X11Frame, ListEntryIsChosenThroughThePointerGrab) {
    if (!tvlm_test::XvfbServer::toolInstalled("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    openFrame();
    PopupList layout;
    for (const char* entry : kMenuEntries) layout.addEntry(entry, false);
    auto entryCentre = [&](int32_t index) {
        const CRect r = layout.getEntryRect(index);
        // The list opens below the control, its top-left at the control's bottom-left.
        return CPoint(kMenuRect.left + (r.left + r.right) / 2, kMenuRect.bottom + (r.top + r.bottom) / 2);
    };
    auto script = [&](const std::string& second) {
        return std::thread([second] {
            run("xdotool mousemove 20 60 click 1");
            std::this_thread::sleep_for(400ms);
            run(second);
        });
    };

    // Choose "Two".
    const CPoint two = entryCentre(2);
    std::thread user = script("xdotool mousemove " + std::to_string(two.h) + " " + std::to_string(two.v) + " click 1");
    const bool chosen = waitFor([&] { return !listener.values.empty(); }, frame, 5000ms);
    user.join();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(listener.values, std::vector<float>{2.0f});
    EXPECT_EQ(scene.menu->getCurrent(), 2);

    // The separator cannot be chosen; a click outside then closes the list without a choice.
    const CPoint separator = entryCentre(1);
    user = std::thread([separator] {
        run("xdotool mousemove 20 60 click 1");
        std::this_thread::sleep_for(400ms);
        run("xdotool mousemove " + std::to_string(separator.h) + " " + std::to_string(separator.v) + " click 1");
        std::this_thread::sleep_for(300ms);
        run("xdotool mousemove 280 280 click 1");
    });
    waitFor([&] { return false; }, frame, 1500ms);
    user.join();
    EXPECT_EQ(listener.values.size(), 1u);
    EXPECT_EQ(scene.menu->getCurrent(), 2);

    // Escape closes it too, and the window still takes clicks afterwards.
    user = script("xdotool key Escape");
    waitFor([&] { return false; }, frame, 1200ms);
    user.join();
    EXPECT_EQ(listener.values.size(), 1u);
    ASSERT_TRUE(run("xdotool mousemove 100 20 click 1"));
    EXPECT_TRUE(waitFor([&] { return !scene.probe->clicks.empty(); }, frame));
}

TEST_F(X11Frame, WorkerDrawingReachesTheScreen) {
    openFrame();
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        for (int i = 0; i < 200 && !stop; ++i) {
            CDrawContext* context = frame->createDrawContext();
            context->setFillColor(CColor{0, 0, static_cast<uint8_t>(i % 2 ? 255 : 128), 255});
            context->fillRect(CRect(80, 10, 150, 40));
            context->forget();
            std::this_thread::sleep_for(1ms);
        }
        CDrawContext* context = frame->createDrawContext();
        context->setFillColor(CColor{0, 0, 255, 255});
        context->fillRect(CRect(80, 10, 150, 40));
        context->forget();
    });
    for (int i = 0; i < 100; ++i) {
        scene.probe->setDirty();
        frame->idle();
        std::this_thread::sleep_for(1ms);
    }
    worker.join();
    if (!tvlm_test::XvfbServer::toolInstalled("xwd")) GTEST_SKIP() << "xwd (x11-apps) is not installed";
    PixelSurface shot;
    ASSERT_TRUE(tvlm_test::captureWindow(child, shot));
    EXPECT_EQ(shot.pixel(100, 20) & 0xFFFFFFu, 0x0000FFu);
}

TEST_F(X11Frame, UncoveredWindowShowsItsPictureAgainWithoutRepainting) {
    if (!tvlm_test::XvfbServer::toolInstalled("xwd")) GTEST_SKIP() << "xwd (x11-apps) is not installed";
    openFrame();
    // Drawn from outside the frame's repaints, as the bar meters are.
    CDrawContext* context = frame->createDrawContext();
    context->setFillColor(CColor{0, 0, 255, 255});
    context->fillRect(CRect(80, 10, 150, 40));
    context->forget();
    const int drawsBefore = scene.probe->draws;

    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(host, DefaultScreen(host));
    const Window cover = XCreateWindow(host, DefaultRootWindow(host), 0, 0, 300, 300, 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(host, cover);
    XSync(host, False);
    waitFor([] { return false; }, frame, 100ms);
    XDestroyWindow(host, cover);
    XSync(host, False);
    waitFor([] { return false; }, frame, 200ms);

    PixelSurface shot;
    ASSERT_TRUE(tvlm_test::captureWindow(child, shot));
    EXPECT_EQ(shot.pixel(100, 20) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(shot.pixel(5, 190) & 0xFFFFFFu, 0xFFFFFFu & ((5u << 16) | (190u << 8) | 40u)) << "background back";
    EXPECT_EQ(scene.probe->draws, drawsBefore) << "shown again from the kept picture, no view ran";
}

TEST_F(X11Frame, StaleParentFallsBackHeadlessAndHostErrorsStillReachTheHost) {
    XWindowAttributes a;
    EXPECT_FALSE(XGetWindowAttributes(host, 0x3fffff0, &a));
    XSync(host, False);
    EXPECT_EQ(hostErrors.load(), 1) << "the host's own handler sees the host's errors";

    CFrame* stale = new CFrame(CRect(0, 0, 20, 20), reinterpret_cast<void*>(uintptr_t{0x3fffff0}), nullptr);
    EXPECT_TRUE(stale->isHeadless());
    EXPECT_EQ(hostErrors.load(), 1) << "errors on our own connection do not reach the host";

    openFrame();  // a live frame has its error trap installed
    EXPECT_FALSE(XGetWindowAttributes(host, 0x3fffff0, &a));
    XSync(host, False);
    EXPECT_EQ(hostErrors.load(), 2);
    stale->forget();
}

// The server shows what the surface holds on every TrueColor layout it may offer, whether or not
// it shares memory with us, and whether or not the image pipe has a connection of its own.
struct ServerCase {
    const char* name;
    tvlm_test::XvfbOptions options;
    bool sharesMemory;
    bool ownConnection;
    int tolerance;  // 16 bits per pixel keep 5 or 6 bits of a channel
    bool full = false;  // the server takes only the window's main connection
};

class X11Server : public X11Frame, public ::testing::WithParamInterface<ServerCase> {
protected:
    X11Server() { options = GetParam().options; }
};

TEST_P(X11Server, WindowShowsTheHeadlessPicture) {
    if (!tvlm_test::XvfbServer::toolInstalled("xwd")) GTEST_SKIP() << "xwd (x11-apps) is not installed";
    if (GetParam().options.ownIpcNamespace && !tvlm_test::XvfbServer::toolInstalled("unshare"))
        GTEST_SKIP() << "unshare (util-linux) is not installed";
    // Clients that fill the server but for one place, given back once the window is open.
    std::vector<Display*> fillers;
    if (GetParam().full) {
        while (Display* filler = XOpenDisplay(server->display().c_str())) fillers.push_back(filler);
        ASSERT_FALSE(fillers.empty());
        XCloseDisplay(fillers.back());
        fillers.pop_back();
    }
    openFrame();
    for (Display* filler : fillers) XCloseDisplay(filler);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(host, child, &a));
    EXPECT_EQ(a.depth, GetParam().options.depth);
    EXPECT_EQ(x11().imagePipe().sharesMemory(), GetParam().sharesMemory);
    EXPECT_EQ(x11().imagePipe().ownConnection(), GetParam().ownConnection);
    PixelSurface shot;
    ASSERT_TRUE(tvlm_test::captureWindow(child, shot));
    EXPECT_EQ(mismatchesAgainstHeadlessTwin(shot, GetParam().tolerance), 0);

    // Drawn from outside the frame's repaints, as the bars are.
    CDrawContext* context = frame->createDrawContext();
    context->setFillColor(CColor{0, 0, 255, 255});
    context->fillRect(CRect(80, 10, 150, 40));
    context->forget();
    ASSERT_TRUE(tvlm_test::captureWindow(child, shot));
    EXPECT_EQ(shot.pixel(100, 20) & 0xFFFFFFu, 0x0000FFu);
}

INSTANTIATE_TEST_SUITE_P(X11Frame, X11Server,
                         ::testing::Values(ServerCase{"Depth24SharedMemory", {24, true, false}, true, true, 0},
                                           ServerCase{"Depth16", {16, true, false}, true, true, 8},
                                           ServerCase{"NoSharedMemoryExtension", {24, false, false}, false, false, 0},
                                           ServerCase{"SegmentOutOfTheServersReach", {24, true, true}, false, false, 0},
                                           ServerCase{"NoPlaceForASecondConnection", {24, true, false, 64}, true,
                                                      false, 0, true}),
                         [](const ::testing::TestParamInfo<ServerCase>& serverCase) {
                             return std::string(serverCase.param.name);
                         });

// Only what changed goes to the server: a small change sends a small rectangle, drawing the same
// picture again sends nothing.
TEST_F(X11Frame, OnlyChangedPixelsAreSent) {
    openFrame();
    auto fill = [&](const CRect& r, CColor c) {
        CDrawContext* context = frame->createDrawContext();
        context->setFillColor(c);
        context->fillRect(r);
        context->forget();
    };
    fill(CRect(80, 10, 150, 40), CColor{0, 0, 255, 255});
    const uint64_t before = x11().imagePipe().pixelsSent();
    fill(CRect(80, 10, 150, 40), CColor{0, 0, 255, 255});
    EXPECT_EQ(x11().imagePipe().pixelsSent(), before) << "the same picture again";

    // One new row inside a drawing that covers the whole area.
    CDrawContext* context = frame->createDrawContext();
    context->setFillColor(CColor{0, 0, 255, 255});
    context->fillRect(CRect(80, 10, 150, 40));
    context->setFillColor(CColor{255, 255, 0, 255});
    context->fillRect(CRect(90, 25, 100, 26));
    context->forget();
    EXPECT_EQ(x11().imagePipe().pixelsSent() - before, 10u);

    if (!tvlm_test::XvfbServer::toolInstalled("xwd")) GTEST_SKIP() << "xwd (x11-apps) is not installed";
    PixelSurface shot;
    ASSERT_TRUE(tvlm_test::captureWindow(child, shot));
    EXPECT_EQ(shot.pixel(95, 25) & 0xFFFFFFu, 0xFFFF00u);
    EXPECT_EQ(shot.pixel(95, 24) & 0xFFFFFFu, 0x0000FFu);
}

// Changes side by side in one drawing (the four bars of a refresh) go as their own areas, not as
// the rectangle around them all.
TEST_F(X11Frame, FarApartChangesAreSentApart) {
    openFrame();
    const uint64_t requests = x11().imagePipe().requestsSent();
    const uint64_t pixels = x11().imagePipe().pixelsSent();
    CDrawContext* context = frame->createDrawContext();
    context->setFillColor(CColor{0, 255, 0, 255});
    context->fillRect(CRect(10, 100, 20, 110));
    context->fillRect(CRect(130, 100, 140, 110));
    context->fillRect(CRect(10, 180, 20, 190));
    context->forget();
    EXPECT_EQ(x11().imagePipe().pixelsSent() - pixels, 300u);
    EXPECT_EQ(x11().imagePipe().requestsSent() - requests, 3u);

    if (!tvlm_test::XvfbServer::toolInstalled("xwd")) GTEST_SKIP() << "xwd (x11-apps) is not installed";
    PixelSurface shot;
    ASSERT_TRUE(tvlm_test::captureWindow(child, shot));
    for (const CPoint& at : {CPoint(15, 105), CPoint(135, 105), CPoint(15, 185)})
        EXPECT_EQ(shot.pixel(at.h, at.v) & 0xFFFFFFu, 0x00FF00u) << at.h << "," << at.v;
}

// How the window can stop being seen: itself or a window above it unmapped, or covered whole.
enum class Hiding { ParentUnmapped, GrandparentUnmapped, FullyCovered };

class X11Hiding : public X11Frame, public ::testing::WithParamInterface<Hiding> {};

TEST_P(X11Hiding, NothingIsSentWhileHiddenAndTheLatestPictureShowsAgain) {
    // The host's parent sits inside a top-level window of its own.
    const Window top = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 320, 320, 0, 0, 0);
    XReparentWindow(host, parent, top, 10, 10);
    XMapWindow(host, top);
    XSync(host, False);
    openFrame();
    ASSERT_TRUE(waitFor([&] { return frame->isShowing(); }, frame));

    Window cover = 0;
    auto hide = [&] {
        switch (GetParam()) {
            case Hiding::ParentUnmapped: XUnmapWindow(host, parent); break;
            case Hiding::GrandparentUnmapped: XUnmapWindow(host, top); break;
            case Hiding::FullyCovered: {
                XSetWindowAttributes attributes{};
                attributes.override_redirect = True;
                cover = XCreateWindow(host, DefaultRootWindow(host), 0, 0, 400, 400, 0, CopyFromParent, InputOutput,
                                      CopyFromParent, CWOverrideRedirect, &attributes);
                XMapRaised(host, cover);
                break;
            }
        }
        XSync(host, False);
    };
    auto show = [&] {
        if (GetParam() == Hiding::ParentUnmapped) XMapWindow(host, parent);
        if (GetParam() == Hiding::GrandparentUnmapped) XMapWindow(host, top);
        if (cover) XDestroyWindow(host, cover);
        XSync(host, False);
    };

    hide();
    ASSERT_TRUE(waitFor([&] { return !frame->isShowing(); }, frame));
    const uint64_t sent = x11().imagePipe().requestsSent();
    const int drawsBefore = scene.probe->draws;
    CDrawContext* context = frame->createDrawContext();
    context->setFillColor(CColor{0, 0, 255, 255});
    context->fillRect(CRect(80, 10, 150, 40));
    context->forget();
    scene.probe->setDirty();
    waitFor([] { return false; }, frame, 100ms);
    EXPECT_EQ(x11().imagePipe().requestsSent(), sent) << "sent while hidden";
    EXPECT_EQ(scene.probe->draws, drawsBefore) << "the frame repainted a view nobody could see";

    show();
    ASSERT_TRUE(waitFor([&] { return frame->isShowing(); }, frame));
    EXPECT_GT(scene.probe->draws, drawsBefore) << "the view left dirty while hidden is painted";
    if (!tvlm_test::XvfbServer::toolInstalled("xwd")) GTEST_SKIP() << "xwd (x11-apps) is not installed";
    PixelSurface shot;
    ASSERT_TRUE(tvlm_test::captureWindow(child, shot));
    // The probe view repainted its own red over the blue drawn beside the frame while hidden;
    // the background around it is back too.
    EXPECT_EQ(shot.pixel(100, 20) & 0xFFFFFFu, 0xC81E1Eu);
    EXPECT_EQ(shot.pixel(5, 190) & 0xFFFFFFu, 0xFFFFFFu & ((5u << 16) | (190u << 8) | 40u));
    XDestroyWindow(host, top);
}

INSTANTIATE_TEST_SUITE_P(X11Frame, X11Hiding,
                         ::testing::Values(Hiding::ParentUnmapped, Hiding::GrandparentUnmapped, Hiding::FullyCovered),
                         [](const ::testing::TestParamInfo<Hiding>& hiding) {
                             switch (hiding.param) {
                                 case Hiding::ParentUnmapped: return std::string("ParentUnmapped");
                                 case Hiding::GrandparentUnmapped: return std::string("GrandparentUnmapped");
                                 default: return std::string("FullyCovered");
                             }
                         });

// No fixed number of windows: each editor window has its own connection and its own trap entry.
TEST_F(X11Frame, FortyWindowsAtOnceAreAllReal) {
    std::vector<CFrame*> frames;
    for (int i = 0; i < 40; ++i)
        frames.push_back(new CFrame(CRect(0, 0, 20, 20), reinterpret_cast<void*>(parent), nullptr));
    int headless = 0;
    for (CFrame* f : frames) headless += f->isHeadless() ? 1 : 0;
    for (CFrame* f : frames) f->forget();
    EXPECT_EQ(headless, 0);
}

std::atomic<int> hostConnectionLosses{0};

TEST_F(X11Frame, LosingTheServerDoesNotEndTheProcess) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "libX11 releases a display lock it no longer holds while it reports a lost connection; "
                    "ThreadSanitizer flags that inside Xlib";
#endif
    // The host survives a lost connection of its own in its own way; here its handler returns.
    XSetIOErrorHandler([](Display*) {
        hostConnectionLosses.fetch_add(1);
        return 0;
    });
    XSetIOErrorExitHandler(
        host, [](Display*, void*) {}, nullptr);
    openFrame();
    server.reset();  // the X server goes away under both connections
    for (int i = 0; i < 5; ++i) {
        frame->setDirty();
        frame->idle();
        CDrawContext* context = frame->createDrawContext();
        context->fillRect(CRect(0, 0, 10, 10));
        context->forget();
    }
    EXPECT_EQ(frame->getCurrentMouseButtons(), 0);
    frame->forget();
    frame = nullptr;
    EXPECT_EQ(hostConnectionLosses.load(), 0) << "our connection's loss is not the host's business";
    XCloseDisplay(host);
    host = nullptr;
    EXPECT_GE(hostConnectionLosses.load(), 1);
    XSetIOErrorHandler(nullptr);
}

TEST(X11Fallback, NoReachableServerGivesAHeadlessFrame) {
    const char* old = std::getenv("DISPLAY");
    const std::string saved = old ? old : "";
    setenv("DISPLAY", ":59999", 1);
    CFrame* frame = new CFrame(CRect(0, 0, 10, 10), reinterpret_cast<void*>(uintptr_t{0x200001}), nullptr);
    EXPECT_TRUE(frame->isHeadless());
    frame->forget();
    if (old)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
}
