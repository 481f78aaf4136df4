// A private X server for one test: Xvfb on a display number it picks itself, with DISPLAY pointing
// at it while it runs. Killed and reaped on destruction.
#pragma once

#include <sys/types.h>

#include <string>

namespace tvlm_test {

struct XvfbOptions {
    int depth = 24;                // of the root window: 16, 24 or 32 bits per pixel TrueColor
    bool sharedMemory = true;      // false: the server offers no MIT-SHM extension
    bool ownIpcNamespace = false;  // true: the server cannot reach our shared memory, as a remote one
    int maxClients = 0;            // the server's limit of clients (a power of two from 64); 0: its own
};

class XvfbServer {
public:
    static bool installed();
    static bool toolInstalled(const char* name);

    explicit XvfbServer(const XvfbOptions& options = {});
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
