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

    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return pid > 0 && !name.empty(); }
    // ":<number>"
    const std::string& display() const { return name; }

private:
    pid_t pid = -1;
    std::string name;
    std::string previousDisplay;
    bool hadDisplay = false;
};

}  // namespace tvlm_test
