// Xlib's error handlers are global to the process and its defaults end it. Errors and the loss of
// our own connections are ours to handle; everything on the host's connections goes on to the
// handlers that were there before us. The trap is installed while at least one of our connections
// is open.
//
// A handler of ours must never be left where unloading the module would strand it: when the last
// connection goes, the trap takes itself out if it is still the top handler; otherwise someone has
// chained onto it (or saved it to restore later) and the module is pinned in memory for the rest of
// the process, the trap staying on as a pass-through.
#pragma once

#include <X11/Xlib.h>

#include <mutex>
#include <vector>

namespace VSTGUI {

class X11ErrorTrap {
public:
    // Lives until the process ends, so a handler that outlives its last connection stays valid.
    static X11ErrorTrap& instance();

    void add(Display* display);
    void remove(Display* display);
    // Whether an error on display was ignored since the last call.
    bool takeError(Display* display);
    // True once the module has been pinned because a handler of ours stayed referenced.
    bool pinnedModule() const;
    // Keeps the module mapped for the rest of the process (also for a lost connection, whose
    // Display keeps pointers to our exit handler and is never freed).
    void pinModule();

private:
    X11ErrorTrap() = default;

    struct Connection {
        Display* display;
        bool failed;
    };

    static int handler(Display* display, XErrorEvent* event);
    static int ioHandler(Display* display);

    // Order: installMutex, then lookupMutex. The handlers take only lookupMutex and never call Xlib
    // under it, so a handler running on any thread cannot deadlock against add or remove.
    std::mutex installMutex;
    mutable std::mutex lookupMutex;
    std::vector<Connection> connections;
    int users = 0;
    XErrorHandler previous = nullptr;
    XIOErrorHandler previousIo = nullptr;
    bool pinned = false;
};

}  // namespace VSTGUI
