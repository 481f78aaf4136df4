#include "X11ErrorTrap.h"

#include <dlfcn.h>

#include <new>

namespace VSTGUI {

namespace {

// A host handler that chains to its predecessor, installed on top of ours while ours had it as
// predecessor in turn, would bounce an error between the two for ever.
thread_local int handlerDepth = 0;

}  // namespace

X11ErrorTrap& X11ErrorTrap::instance() {
    // Never destroyed: a pinned module's handler may be called until the process ends.
    alignas(X11ErrorTrap) static unsigned char storage[sizeof(X11ErrorTrap)];
    static X11ErrorTrap* trap = new (storage) X11ErrorTrap();
    return *trap;
}

void X11ErrorTrap::add(Display* display) {
    std::lock_guard<std::mutex> install(installMutex);
    {
        std::lock_guard<std::mutex> lookup(lookupMutex);
        connections.push_back(Connection{display, false});
    }
    if (users++ > 0) return;
    const XErrorHandler before = XSetErrorHandler(&X11ErrorTrap::handler);
    const XIOErrorHandler beforeIo = XSetIOErrorHandler(&X11ErrorTrap::ioHandler);
    std::lock_guard<std::mutex> lookup(lookupMutex);
    if (before != &X11ErrorTrap::handler) previous = before;
    if (beforeIo != &X11ErrorTrap::ioHandler) previousIo = beforeIo;
}

void X11ErrorTrap::remove(Display* display) {
    std::lock_guard<std::mutex> install(installMutex);
    bool found = false;
    XErrorHandler restore = nullptr;
    XIOErrorHandler restoreIo = nullptr;
    {
        std::lock_guard<std::mutex> lookup(lookupMutex);
        for (auto it = connections.begin(); it != connections.end(); ++it)
            if (it->display == display) {
                connections.erase(it);
                found = true;
                break;
            }
        // The list's memory goes with its last entry: the module may be unloaded next.
        if (connections.empty()) std::vector<Connection>().swap(connections);
        restore = previous;
        restoreIo = previousIo;
    }
    if (!found || --users > 0) return;
    bool stillReferenced = false;
    const XErrorHandler current = XSetErrorHandler(restore);
    if (current != &X11ErrorTrap::handler) {
        // Someone installed theirs on top of ours and may call ours as its predecessor.
        XSetErrorHandler(current);
        stillReferenced = true;
    }
    const XIOErrorHandler currentIo = XSetIOErrorHandler(restoreIo);
    if (currentIo != &X11ErrorTrap::ioHandler) {
        XSetIOErrorHandler(currentIo);
        stillReferenced = true;
    }
    if (stillReferenced) pinModule();
}

bool X11ErrorTrap::takeError(Display* display) {
    std::lock_guard<std::mutex> lookup(lookupMutex);
    for (Connection& connection : connections)
        if (connection.display == display) {
            const bool failed = connection.failed;
            connection.failed = false;
            return failed;
        }
    return false;
}

bool X11ErrorTrap::pinnedModule() const {
    std::lock_guard<std::mutex> lookup(lookupMutex);
    return pinned;
}

void X11ErrorTrap::pinModule() {
    {
        std::lock_guard<std::mutex> lookup(lookupMutex);
        if (pinned) return;
        pinned = true;
    }
    // Another reference to the object our handler lives in, never given back, marked so that no
    // dlclose unmaps it.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&X11ErrorTrap::handler), &info) && info.dli_fname)
        (void)dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

int X11ErrorTrap::handler(Display* display, XErrorEvent* event) {
    X11ErrorTrap& trap = instance();
    XErrorHandler next = nullptr;
    {
        std::lock_guard<std::mutex> lookup(trap.lookupMutex);
        for (Connection& connection : trap.connections)
            if (connection.display == display) {
                connection.failed = true;
                return 0;
            }
        next = trap.previous;
    }
    if (!next || handlerDepth > 0) return 0;
    ++handlerDepth;
    const int result = next(display, event);
    --handlerDepth;
    return result;
}

// A lost connection of ours returns to Xlib, which then calls that connection's exit handler
// instead of ending the process.
int X11ErrorTrap::ioHandler(Display* display) {
    X11ErrorTrap& trap = instance();
    XIOErrorHandler next = nullptr;
    {
        std::lock_guard<std::mutex> lookup(trap.lookupMutex);
        for (const Connection& connection : trap.connections)
            if (connection.display == display) return 0;
        next = trap.previousIo;
    }
    if (!next || handlerDepth > 0) return 0;
    ++handlerDepth;
    const int result = next(display);
    --handlerDepth;
    return result;
}

}  // namespace VSTGUI
