// Win32 backend: a child window of the host's parent HWND. The host's message loop delivers our
// messages; we pump the thread's queue ourselves only inside the modal loops our own messages
// start (a control tracking the mouse, the option menu's list). The surface is a 32-bit top-down
// DIB in memory; every transfer to the screen is one SetDIBitsToDevice under the window's lock, so
// the editor's worker may present while the UI thread paints.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <windowsx.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "CDrawContext.h"
#include "PlatformWindow.h"
#include "PlatformWindowClient.h"
#include "PopupChoice.h"
#include "PopupList.h"

namespace VSTGUI {

namespace {

constexpr int kWheelNotch = WHEEL_DELTA;
// How often the window looks whether it can be seen: nothing tells a child window that an
// ancestor was minimised or hidden, or that another window now covers it.
constexpr UINT kShowingTimer = 1;
constexpr UINT kShowingPeriodMs = 40;
constexpr int kMaxWindowsAbove = 1024;

// Windows cloaked by the desktop window manager (on another virtual desktop, suspended apps) are
// "visible" without showing anything; DWM is asked only where it exists.
class DesktopComposition {
public:
    static DesktopComposition& get() {
        static DesktopComposition composition;
        return composition;
    }
    bool cloaked(HWND window) const {
        DWORD value = 0;
        return query && query(window, kCloaked, &value, sizeof value) == S_OK && value != 0;
    }
    // The frame as it shows, without the invisible resize borders GetWindowRect counts.
    RECT visibleBounds(HWND window) const {
        RECT bounds{};
        if (!query || query(window, kExtendedFrameBounds, &bounds, sizeof bounds) != S_OK)
            GetWindowRect(window, &bounds);
        return bounds;
    }

private:
    using Query = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);

    static constexpr DWORD kExtendedFrameBounds = 9;
    static constexpr DWORD kCloaked = 14;

    DesktopComposition() {
        if (HMODULE library = LoadLibraryW(L"dwmapi.dll"))
            query = reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(library, "DwmGetWindowAttribute")));
    }
    Query query = nullptr;
};

// Whether any pixel of a child window can be seen: it and its ancestors shown, the top-level not
// minimised, some of it inside every ancestor's client area and on the screen, and not all of that
// under the opaque top-level windows above its own. With desktop composition (and under Wine) a
// covered window is not clipped, so GDI cannot tell; the covering windows are subtracted here.
bool canBeSeen(HWND window) {
    if (!window || !IsWindowVisible(window)) return false;
    HWND root = GetAncestor(window, GA_ROOT);
    if (!root || IsIconic(root)) return false;
    RECT area{};
    if (!GetWindowRect(window, &area)) return false;
    for (HWND parent = GetAncestor(window, GA_PARENT); parent && parent != GetDesktopWindow();
         parent = GetAncestor(parent, GA_PARENT)) {
        RECT inside{};
        GetClientRect(parent, &inside);
        MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&inside), 2);
        if (!IntersectRect(&area, &area, &inside)) return false;
    }
    const RECT screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                      GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    if (!IntersectRect(&area, &area, &screen)) return false;
    const DesktopComposition& composition = DesktopComposition::get();

    HRGN uncovered = CreateRectRgnIndirect(&area);
    if (!uncovered) return true;
    bool seen = true;
    int count = 0;
    for (HWND above = GetWindow(root, GW_HWNDPREV); above && count < kMaxWindowsAbove;
         above = GetWindow(above, GW_HWNDPREV), ++count) {
        // One look at the style first: most windows above are hidden ones.
        if ((GetWindowLongW(above, GWL_STYLE) & (WS_VISIBLE | WS_MINIMIZE)) != WS_VISIBLE) continue;
        // Layered and click-through windows may let us show through.
        if (GetWindowLongW(above, GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) continue;
        if (composition.cloaked(above)) continue;
        const RECT bounds = composition.visibleBounds(above);
        HRGN cover = CreateRectRgnIndirect(&bounds);
        if (!cover) continue;
        const int left = CombineRgn(uncovered, uncovered, cover, RGN_DIFF);
        DeleteObject(cover);
        if (left == NULLREGION) {
            seen = false;
            break;
        }
    }
    DeleteObject(uncovered);
    return seen;
}

int32_t modifierKeys() {
    int32_t keys = 0;
    if (GetKeyState(VK_SHIFT) < 0) keys |= kShift;
    if (GetKeyState(VK_CONTROL) < 0) keys |= kControl;
    if (GetKeyState(VK_MENU) < 0) keys |= kAlt;
    return keys;
}

// Buttons held as of the last message this thread took from its queue.
int32_t buttonsHeld() {
    int32_t buttons = 0;
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    if (GetKeyState(swapped ? VK_RBUTTON : VK_LBUTTON) < 0) buttons |= kLButton;
    if (GetKeyState(VK_MBUTTON) < 0) buttons |= kMButton;
    if (GetKeyState(swapped ? VK_LBUTTON : VK_RBUTTON) < 0) buttons |= kRButton;
    return buttons;
}

int32_t buttonsFromWParam(WPARAM wParam) {
    int32_t buttons = 0;
    if (wParam & MK_LBUTTON) buttons |= kLButton;
    if (wParam & MK_MBUTTON) buttons |= kMButton;
    if (wParam & MK_RBUTTON) buttons |= kRButton;
    return buttons;
}

CPoint pointFromLParam(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

// A top-down DIB header for rows of a surface width pixels wide.
BITMAPINFO dibHeader(int32_t width, int32_t rows) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -rows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// 0xAARRGGBB words are a BI_RGB 32-bit DIB as they lie in memory. The header describes only the
// rows of rect, so the source origin is unambiguous for a top-down DIB.
void transfer(HDC dc, const PixelSurface& source, CRect rect) {
    rect.bound(source.bounds());
    if (rect.isEmpty() || !dc) return;
    const BITMAPINFO info = dibHeader(source.width(), rect.height());
    SetDIBitsToDevice(dc, rect.left, rect.top, static_cast<DWORD>(rect.width()), static_cast<DWORD>(rect.height()),
                      rect.left, 0, 0, static_cast<UINT>(rect.height()), source.row(rect.top), &info, DIB_RGB_COLORS);
}

bool isMouseMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

bool isKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// What a list window paints: the list's picture, written by the loop that runs the list.
struct ListPicture {
    ListPicture(int32_t width, int32_t height) : pixels(width, height) {}
    std::mutex mutex;
    PixelSurface pixels;
};

LRESULT CALLBACK editorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT CALLBACK listWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* picture = reinterpret_cast<ListPicture*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            if (picture) {
                std::lock_guard<std::mutex> guard(picture->mutex);
                transfer(dc, picture->pixels,
                         CRect(paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom));
            }
            EndPaint(window, &paint);
            return 0;
        }
        case WM_NCDESTROY: SetWindowLongPtrW(window, GWLP_USERDATA, 0); break;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The module's two window classes, registered while a window of ours exists and unregistered with
// the last one, so that no class outlives the module's code. The names carry the module's address:
// two copies of the module loaded from different files keep their classes apart.
class WindowClasses {
public:
    static WindowClasses& get() {
        static WindowClasses classes;
        return classes;
    }

    bool acquire() {
        std::lock_guard<std::mutex> guard(mutex);
        if (users == 0) {
            if (!module)
                GetModuleHandleExW(
                    GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                    reinterpret_cast<LPCWSTR>(&listWindowProc), &module);
            swprintf(editorName, sizeof editorName / sizeof editorName[0], L"TarveloMeterEditor%p",
                     static_cast<void*>(module));
            swprintf(listName, sizeof listName / sizeof listName[0], L"TarveloMeterList%p", static_cast<void*>(module));
            if (!add(editorName, &editorWindowProc)) return false;
            if (!add(listName, &listWindowProc)) {
                UnregisterClassW(editorName, module);
                return false;
            }
        }
        ++users;
        return true;
    }

    void release() {
        std::lock_guard<std::mutex> guard(mutex);
        if (users == 0 || --users > 0) return;
        UnregisterClassW(editorName, module);
        UnregisterClassW(listName, module);
    }

    HINSTANCE moduleHandle() const { return module; }
    const wchar_t* editor() const { return editorName; }
    const wchar_t* list() const { return listName; }

private:
    bool add(const wchar_t* name, WNDPROC procedure) {
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        description.lpfnWndProc = procedure;
        description.hInstance = module;
        description.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        description.lpszClassName = name;
        return RegisterClassExW(&description) != 0;
    }

    std::mutex mutex;
    int users = 0;
    HINSTANCE module = nullptr;
    wchar_t editorName[64] = {};
    wchar_t listName[64] = {};
};

class Win32Window : public PlatformWindow {
public:
    Win32Window(int32_t width, int32_t height, PlatformWindowClient* windowClient) : PlatformWindow(width, height) {
        client = windowClient;
    }

    ~Win32Window() override {
        HWND closing = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock());
            closing = hwnd;
        }
        // Our WM_NCDESTROY takes the lock; it must not be held here.
        if (closing && IsWindow(closing)) DestroyWindow(closing);
        if (registered) WindowClasses::get().release();
    }

    bool open(HWND parent, int32_t width, int32_t height) {
        if (!IsWindow(parent)) return false;
        if (!WindowClasses::get().acquire()) return false;
        registered = true;
        HWND created = CreateWindowExW(0, WindowClasses::get().editor(), L"",
                                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, width, height,
                                       parent, nullptr, WindowClasses::get().moduleHandle(), this);
        if (!created) return false;
        showing.store(canBeSeen(created));
        return true;
    }

    bool isHeadless() const override { return false; }
    void* nativeHandle() const override { return hwnd; }
    bool isShowing() const override { return showing.load(); }

    void present(const CRect& rect) override {
        // While nothing can be seen nothing is sent; showing again sends the whole picture.
        if (!hwnd || !showing.load()) return;
        HDC dc = GetDC(hwnd);
        if (!dc) return;
        transfer(dc, surface(), rect);
        ReleaseDC(hwnd, dc);
    }

    // The host's loop dispatches our messages; only a modal loop of ours pumps the queue.
    void pumpEvents() override {
        if (modalDepth > 0) pumpQueue(nullptr);
    }

    void waitForEvents(int32_t milliseconds) override {
        if (modalDepth == 0 || !hwnd) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(milliseconds < 0 ? 0 : milliseconds),
                                  QS_ALLINPUT);
    }

    int32_t mouseButtons() override {
        if (!hwnd) return 0;
        return buttonsHeld() | modifierKeys();
    }

    CPoint mouseLocation() override { return lastPoint; }

    int32_t runPopup(PopupList& list) override;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            auto* created = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
            std::lock_guard<std::mutex> guard(created->lock());
            created->hwnd = window;
        }
        auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (!self) return DefWindowProcW(window, message, wParam, lParam);
        return self->handle(window, message, wParam, lParam);
    }

private:
    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_CREATE: SetTimer(window, kShowingTimer, kShowingPeriodMs, nullptr); return 0;
            case WM_TIMER:
                if (wParam != kShowingTimer) break;
                updateShowing();
                return 0;
            case WM_ERASEBKGND: return 1;  // every pixel comes from the surface
            case WM_PAINT: {
                // Something of the window is to be shown again: bring the picture up to date first.
                if (!showing.load()) updateShowing();
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(window, &paint);
                {
                    // The surface holds the whole picture: show it again without running views.
                    std::lock_guard<std::mutex> guard(lock());
                    transfer(dc, surface(),
                             CRect(paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom));
                }
                EndPaint(window, &paint);
                if (!shown) {
                    shown = true;
                    if (client) client->platformFirstShow();
                }
                return 0;
            }
            case WM_LBUTTONDOWN: return pressed(window, lParam, kLButton, wParam);
            case WM_MBUTTONDOWN: return pressed(window, lParam, kMButton, wParam);
            case WM_RBUTTONDOWN: return pressed(window, lParam, kRButton, wParam);
            case WM_LBUTTONUP: return released(lParam, kLButton, wParam);
            case WM_MBUTTONUP: return released(lParam, kMButton, wParam);
            case WM_RBUTTONUP: return released(lParam, kRButton, wParam);
            case WM_MOUSEMOVE:
                lastPoint = pointFromLParam(lParam);
                if (client) client->platformMouseMoved(lastPoint, buttonsFromWParam(wParam) | modifierKeys());
                return 0;
            case WM_MOUSEWHEEL: {
                POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                ScreenToClient(window, &screen);
                RECT client_{};
                GetClientRect(window, &client_);
                if (!PtInRect(&client_, screen)) break;  // for the parent (DefWindowProc passes it up)
                // Fine-grained wheels send fractions of a notch; a view hears only whole notches.
                const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
                if ((delta > 0) != (wheelRemainder > 0)) wheelRemainder = 0;
                wheelRemainder += delta;
                const CPoint where(screen.x, screen.y);
                lastPoint = where;
                while (std::abs(wheelRemainder) >= kWheelNotch && hwnd) {
                    const float notch = wheelRemainder > 0 ? 1.0f : -1.0f;
                    wheelRemainder -= wheelRemainder > 0 ? kWheelNotch : -kWheelNotch;
                    if (client) client->platformWheel(where, notch, modifierKeys());
                }
                return 0;
            }
            case WM_CAPTURECHANGED: wheelRemainder = 0; return 0;
            case WM_DESTROY: KillTimer(window, kShowingTimer); break;
            case WM_NCDESTROY: {
                // The host may destroy its parent window before it closes the editor: from here on
                // the window is gone and every call answers as if it were closed.
                SetWindowLongPtrW(window, GWLP_USERDATA, 0);
                std::lock_guard<std::mutex> guard(lock());
                hwnd = nullptr;
                showing.store(false);
                break;
            }
            default: break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // The frame brings what it left undrawn up to date first, then all of it goes out at once.
    void updateShowing() {
        const bool now = canBeSeen(hwnd);
        if (now == showing.load()) return;
        showing.store(now);
        if (client) client->platformShowingChanged(now);
        if (now && hwnd) {
            std::lock_guard<std::mutex> guard(lock());
            present(surface().bounds());
        }
    }

    // Capture keeps the moves and the release coming while a control tracks the press, even off
    // the window; it goes once every button is up.
    LRESULT pressed(HWND window, LPARAM lParam, int32_t button, WPARAM wParam) {
        lastPoint = pointFromLParam(lParam);
        if (GetCapture() != window) SetCapture(window);
        const int32_t buttons = button | modifierKeysFrom(wParam);
        if (client) {
            ++modalDepth;
            client->platformMouseDown(lastPoint, buttons);
            --modalDepth;
        }
        if (hwnd && buttonsHeld() == 0 && GetCapture() == hwnd) ReleaseCapture();
        return 0;
    }

    LRESULT released(LPARAM lParam, int32_t button, WPARAM wParam) {
        lastPoint = pointFromLParam(lParam);
        if (client) client->platformMouseUp(lastPoint, button | modifierKeysFrom(wParam));
        if (hwnd && buttonsFromWParam(wParam) == 0 && GetCapture() == hwnd) ReleaseCapture();
        return 0;
    }

    static int32_t modifierKeysFrom(WPARAM wParam) {
        int32_t keys = 0;
        if (wParam & MK_SHIFT) keys |= kShift;
        if (wParam & MK_CONTROL) keys |= kControl;
        if (GetKeyState(VK_MENU) < 0) keys |= kAlt;
        return keys;
    }

    // Dispatches what the thread's queue holds. A WM_QUIT is put back for the host's loop.
    bool pumpQueue(HWND) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return false;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return true;
    }

    HWND hwnd = nullptr;  // written under the lock by the UI thread; null once the window is gone
    std::atomic<bool> showing{false};
    bool registered = false;
    bool shown = false;
    int modalDepth = 0;
    int wheelRemainder = 0;
    CPoint lastPoint;
};

// The pop-up list: a top-level pop-up window owned by the editor's top-level window, never
// activated, with the mouse captured so that a click anywhere reaches it. Our loop takes the mouse
// and keyboard messages before anyone else sees them (as a menu does) and dispatches the rest, so
// the host keeps painting.
int32_t Win32Window::runPopup(PopupList& list) {
    if (!hwnd) return -1;
    const int32_t width = list.getWidth();
    const int32_t height = list.getHeight();
    ListPicture picture(width, height);

    POINT origin{list.getAnchor().h, list.getAnchor().v};
    ClientToScreen(hwnd, &origin);
    // Keep the list on the monitor it opens on.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromPoint(origin, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& area = monitor.rcWork;
        if (origin.x + width > area.right) origin.x = area.right - width;
        if (origin.y + height > area.bottom) origin.y = area.bottom - height;
        if (origin.x < area.left) origin.x = area.left;
        if (origin.y < area.top) origin.y = area.top;
    }

    HWND popup = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, WindowClasses::get().list(), L"",
                                 WS_POPUP, origin.x, origin.y, width, height, GetAncestor(hwnd, GA_ROOT), nullptr,
                                 WindowClasses::get().moduleHandle(), &picture);
    if (!popup) return -1;
    auto redraw = [&]() {
        {
            std::lock_guard<std::mutex> guard(picture.mutex);
            list.draw(picture.pixels);
        }
        InvalidateRect(popup, nullptr, FALSE);
        UpdateWindow(popup);
    };
    redraw();
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    UpdateWindow(popup);
    SetCapture(popup);

    POINT cursor{};
    GetCursorPos(&cursor);
    PopupChoice choice(list, CPoint(cursor.x, cursor.y), buttonsHeld() != 0);
    ++modalDepth;
    while (!choice.isDone() && hwnd) {
        if (GetCapture() != popup) break;  // taken by someone else (a switch to another program)
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (isMouseMessage(msg.message)) {
            if (msg.hwnd != popup) continue;
            // Captured: positions are relative to the list, and may lie outside it.
            const CPoint at = pointFromLParam(msg.lParam);
            switch (msg.message) {
                case WM_MOUSEMOVE:
                    if (choice.pointerMoved(at)) redraw();
                    break;
                case WM_LBUTTONDOWN:
                case WM_MBUTTONDOWN:
                case WM_RBUTTONDOWN: choice.buttonPressed(at); break;
                case WM_LBUTTONUP:
                case WM_MBUTTONUP:
                case WM_RBUTTONUP: {
                    POINT now{};
                    GetCursorPos(&now);
                    choice.buttonReleased(at, CPoint(now.x, now.y));
                    break;
                }
                default: break;  // the wheel and the non-client clicks do nothing here
            }
            continue;
        }
        if (isKeyMessage(msg.message)) {
            if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) continue;
            switch (msg.wParam) {
                case VK_ESCAPE: choice.cancel(); break;
                case VK_RETURN: choice.chooseHighlight(); break;
                case VK_DOWN:
                case VK_UP:
                    if (list.stepHighlight(msg.wParam == VK_DOWN ? 1 : -1)) redraw();
                    break;
                case VK_MENU:
                    choice.cancel();  // Alt closes a menu
                    break;
                default: break;
            }
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    --modalDepth;
    if (GetCapture() == popup) ReleaseCapture();
    DestroyWindow(popup);
    return choice.getChosen();
}

LRESULT CALLBACK editorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Win32Window::windowProc(window, message, wParam, lParam);
}

}  // namespace

std::unique_ptr<PlatformWindow> createNativeWindow(void* parent, int32_t width, int32_t height,
                                                   PlatformWindowClient* client) {
    if (!parent || width <= 0 || height <= 0) return nullptr;
    auto window = std::make_unique<Win32Window>(width, height, client);
    if (!window->open(static_cast<HWND>(parent), width, height)) return nullptr;
    return window;
}

}  // namespace VSTGUI
