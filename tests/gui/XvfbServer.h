// A private X server for one test: Xvfb on a display number it picks itself, with DISPLAY pointing
// at it while it runs. Killed and reaped on destruction.
#pragma once

#include <sys/types.h>

#include <string>

namespace tvlm_test {

class XvfbServer {
public:
    static bool installed();
    static bool toolInstalled(const char* name);

    // depth: of the screen's root window (16, 24 or 32 bits per pixel TrueColor in Xvfb).
    explicit XvfbServer(int depth = 24);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return pid > 0 && !name.empty(); }
    // ":<number>"
    const std::string& display() const { return name; }
    // Ends the server at once (SIGKILL), as a crash would; the clients' connections die with it.
    void kill();

private:
    pid_t pid = -1;
    std::string name;
    std::string previousDisplay;
    bool hadDisplay = false;
};

}  // namespace tvlm_test
