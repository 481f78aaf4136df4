// A small Windows host for the window tests under Wine: a top-level window at the screen's corner
// whose client area is the editor's parent, the module loaded by path (LoadLibrary, VSTPluginMain),
// a message loop with the host's idle every 20 ms, real-time audio on a thread of its own. The test
// script drives it through standard input, one command a line, and reads one answer a line:
//   param <index>           value <float>
//   audio overs|off         ok
//   cycles <n>              cycles <n> <resident KiB before> <after>   (open/close with idle between)
//   reference <file>        ok   (the headless rendering of a fresh editor, 0xAARRGGBB words)
//   close|open              ok   (the editor)
//   orphan                  ok   (the host window destroyed under the open editor, then a new one)
//   show|hide|minimise|restore|cover|uncover   ok   (the host window, or a window over it)
//   wheel <x> <y> <delta>   ok   (a WM_MOUSEWHEEL at a screen position)
//   quit
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <psapi.h>
#include <windowsx.h>

#include <chrono>
#include <cmath>
#include <atomic>
#include <deque>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "APlugin.h"
#include "APluginEditor.h"
#include "CFrame.h"
#include "RealTimeFeeder.h"
#include "VstAbi.h"
#include "VstModule.h"
#include "backend/HeadlessWindow.h"

namespace {

constexpr UINT kCommand = WM_APP + 1;
constexpr UINT_PTR kIdleTimer = 1;
constexpr int kWidth = 157;
constexpr int kHeight = 645;

VstIntPtr TVLM_VST_CALL hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

struct Host {
    VstModule module;
    AEffect* effect = nullptr;
    HWND window = nullptr;
    HWND cover = nullptr;
    std::unique_ptr<RealTimeFeeder> audio;

    VstIntPtr dispatch(VstInt32 op, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f) {
        return effect->dispatcher(effect, op, index, value, ptr, opt);
    }
};

Host host;

// Commands wait here; a message to the host window fetches them, so they run even while a modal
// loop of the editor (a list, a tracked press) pumps the messages instead of our own loop.
std::mutex commandMutex;
std::deque<std::string> commands;
std::atomic<HWND> commandWindow{nullptr};

bool nextCommand(std::string& line) {
    std::lock_guard<std::mutex> guard(commandMutex);
    if (commands.empty()) return false;
    line = commands.front();
    commands.pop_front();
    return true;
}

void answer(const std::string& text) {
    std::fputs((text + "\n").c_str(), stdout);
    std::fflush(stdout);
}

long residentKiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return static_cast<long>(counters.WorkingSetSize / 1024);
}

// Runs the message loop for milliseconds, as the host's own loop would.
void pumpFor(int milliseconds) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    for (;;) {
        const DWORD now = GetTickCount();
        if (static_cast<LONG>(end - now) <= 0) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

void startAudio() {
    host.audio = std::make_unique<RealTimeFeeder>(host.effect, [](long n, float& l, float& r) {
        const float s = 0.5f * static_cast<float>(std::sin(static_cast<double>(n) * 0.0627));
        const bool over = n % 4410 < 4;
        l = over ? 1.0f : s;
        r = over ? -1.0f : s * 0.8f;
    });
}

// The editor of a fresh effect in memory, drawn as the headless backend draws it.
bool writeReference(const std::string& path) {
    auto effect = std::make_unique<APlugin>(hostCallback);
    APluginEditor* editor = effect->getPluginEditor();
    if (!editor->open(nullptr)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    editor->idle();
    auto* window = dynamic_cast<VSTGUI::HeadlessWindow*>(editor->getFrame()->getPlatformWindow());
    if (!window) return false;
    const VSTGUI::PixelSurface picture = window->snapshot();
    editor->close();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(picture.data()),
              static_cast<std::streamsize>(picture.width()) * picture.height() * 4);
    return static_cast<bool>(out);
}

HWND createHostWindow();

void run(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "param") {
        int index = 0;
        words >> index;
        char text[64];
        std::snprintf(text, sizeof text, "value %g",
                      static_cast<double>(host.effect->getParameter(host.effect, index)));
        answer(text);
    } else if (command == "audio") {
        std::string mode;
        words >> mode;
        host.audio.reset();
        if (mode == "overs") startAudio();
        answer("ok");
    } else if (command == "cycles") {
        int count = 0;
        words >> count;
        host.dispatch(effEditClose);
        const long before = residentKiB();
        bool opened = true;
        for (int i = 0; i < count && opened; ++i) {
            opened = host.dispatch(effEditOpen, 0, 0, host.window) == 1;
            pumpFor(15);
            host.dispatch(effEditClose);
        }
        const long after = residentKiB();
        host.dispatch(effEditOpen, 0, 0, host.window);
        pumpFor(300);
        answer(opened ? "cycles " + std::to_string(count) + " " + std::to_string(before) + " " + std::to_string(after)
                      : "cycles failed");
    } else if (command == "close") {
        host.dispatch(effEditClose);
        answer("ok");
    } else if (command == "open") {
        answer(host.dispatch(effEditOpen, 0, 0, host.window) == 1 ? "ok" : "failed");
    } else if (command == "reference") {
        std::string path;
        std::getline(words >> std::ws, path);
        answer(writeReference(path) ? "ok" : "failed");
    } else if (command == "show" || command == "restore") {
        ShowWindow(host.window, command == "show" ? SW_SHOWNOACTIVATE : SW_RESTORE);
        answer("ok");
    } else if (command == "hide") {
        ShowWindow(host.window, SW_HIDE);
        answer("ok");
    } else if (command == "minimise") {
        ShowWindow(host.window, SW_MINIMIZE);
        answer("ok");
    } else if (command == "cover") {
        SetWindowPos(host.cover, HWND_TOP, 0, 0, kWidth + 20, kHeight + 20, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        answer("ok");
    } else if (command == "uncover") {
        ShowWindow(host.cover, SW_HIDE);
        answer("ok");
    } else if (command == "orphan") {
        // The host destroys its window before it closes the editor, then carries on with a new one.
        KillTimer(host.window, kIdleTimer);
        DestroyWindow(host.window);
        commandWindow.store(nullptr);
        for (int i = 0; i < 5; ++i) host.dispatch(effEditIdle);
        host.dispatch(effEditClose);
        host.window = createHostWindow();
        const bool reopened = host.dispatch(effEditOpen, 0, 0, host.window) == 1;
        pumpFor(400);
        answer(reopened ? "ok" : "failed");
    } else if (command == "wheel") {
        // A turn of a fine-grained wheel, as the system delivers it to the host's window.
        int x = 0, y = 0, delta = 0;
        words >> x >> y >> delta;
        SendMessageW(host.window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                     MAKELPARAM(x, y));
        answer("ok");
    } else if (command == "quit") {
        PostQuitMessage(0);
    } else {
        answer("unknown " + command);
    }
}

LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kCommand: {
            std::string line;
            while (nextCommand(line)) run(line);
            return 0;
        }
        case WM_TIMER:
            if (wParam == kIdleTimer && host.effect) host.dispatch(effEditIdle);
            return 0;
        case WM_MOUSEWHEEL: {
            // The wheel goes to the focused window; like hosts (and Windows' own default for
            // windows under the pointer) we hand it to the plug-in window beneath the pointer.
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ScreenToClient(window, &at);
            HWND child = ChildWindowFromPointEx(window, at, CWP_SKIPINVISIBLE);
            if (child && child != window) return SendMessageW(child, message, wParam, lParam);
            return 0;
        }
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(window, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
            return 1;
        }
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Undecorated, so that the window's picture on the X server is the editor's alone.
HWND createHostWindow() {
    HWND window = CreateWindowExW(0, L"TvlmWinUiHost", L"Tarvelo Meter test host", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                  kHeight, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    commandWindow.store(window);
    SetTimer(window, kIdleTimer, 20, nullptr);
    // The host window is the active one, as a host's own window is: keys go to its thread.
    SetForegroundWindow(window);
    SetFocus(window);
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <module.dll>\n", argv[0]);
        return 2;
    }
    if (!host.module.load(argv[1])) {
        answer("failed " + host.module.error());
        return 1;
    }
    host.effect = host.module.instantiate(hostCallback);
    if (!host.effect) {
        answer("failed no effect");
        return 1;
    }
    host.dispatch(effOpen);
    host.dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    host.dispatch(effSetBlockSize, 0, 512);
    host.dispatch(effMainsChanged, 0, 1);

    WNDCLASSW description{};
    description.lpfnWndProc = hostWindowProc;
    description.hInstance = GetModuleHandleW(nullptr);
    description.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    description.lpszClassName = L"TvlmWinUiHost";
    RegisterClassW(&description);
    host.window = createHostWindow();
    host.cover = CreateWindowExW(0, description.lpszClassName, L"Tarvelo Meter test cover", WS_POPUP, 0, 0, kWidth,
                                 kHeight, nullptr, nullptr, description.hInstance, nullptr);
    if (host.dispatch(effEditOpen, 0, 0, host.window) != 1) {
        answer("failed effEditOpen");
        return 1;
    }
    pumpFor(400);
    answer("ready");

    // Commands arrive on a thread of their own and run on the window's thread.
    std::thread reader([] {
        char buffer[1024];
        bool more = true;
        while (more) {
            std::string line = "quit";
            if (std::fgets(buffer, sizeof buffer, stdin)) {
                line = buffer;
                while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            } else {
                more = false;
            }
            {
                std::lock_guard<std::mutex> guard(commandMutex);
                commands.push_back(line);
            }
            PostMessageW(commandWindow.load(), kCommand, 0, 0);
        }
    });
    reader.detach();

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    host.audio.reset();
    host.dispatch(effEditClose);
    host.dispatch(effMainsChanged, 0, 0);
    host.dispatch(effClose);
    answer("bye");
    std::fflush(stdout);
    // The reader thread may still sit in fgets; ending the process ends it.
    ExitProcess(0);
}
