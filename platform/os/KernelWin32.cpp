// Win32 backend of the kernel services: each function is the one Win32 call it stands for. A handle
// is a small record around the system handle that remembers the object's kind, for the test seam's
// counts and for injected wait failures.
#include "Kernel.h"
#include "KernelHooks.h"

#include <cerrno>
#include <cstdio>
#include <new>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

struct Kernel::Object {
    Object(KernelObjectKind objectKind, HANDLE systemHandle) : kind(objectKind), handle(systemHandle) {}
    KernelObjectKind kind;
    HANDLE handle;
};

namespace {

struct StartRecord {
    Kernel::ThreadProc proc;
    void* argument;
};

// The C runtime's errno for the last Win32 error, so callers report it the way perror does.
int errnoFor(DWORD error) {
    switch (error) {
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
        case ERROR_COMMITMENT_LIMIT: return ENOMEM;
        case ERROR_ACCESS_DENIED: return EACCES;
        case ERROR_NOT_OWNER: return EPERM;
        case ERROR_TOO_MANY_OPEN_FILES:
        case ERROR_NO_SYSTEM_RESOURCES: return EMFILE;
        case ERROR_MAX_THRDS_REACHED:
        case ERROR_TOO_MANY_TCBS: return EAGAIN;
        case ERROR_POSSIBLE_DEADLOCK: return EDEADLK;
        default: return EINVAL;
    }
}

void failWithLastError() { errno = errnoFor(GetLastError()); }

DWORD WINAPI threadStart(LPVOID raw) {
    const StartRecord record = *static_cast<StartRecord*>(raw);
    delete static_cast<StartRecord*>(raw);
    const std::uint32_t result = record.proc(record.argument);
    KernelHooks::noteThreadEnded();
    return result;
}

Kernel::Handle wrap(KernelObjectKind kind, HANDLE handle) {
    auto* object = new (std::nothrow) Kernel::Object(kind, handle);
    if (!object) {
        CloseHandle(handle);
        errno = ENOMEM;
        return nullptr;
    }
    KernelHooks::noteCreated(kind);
    return object;
}

bool isKind(Kernel::Handle object, KernelObjectKind kind) { return object && object->kind == kind; }

}  // namespace

Kernel::Handle Kernel::createThread(std::uint32_t stackSize, ThreadProc proc, void* argument, ThreadId* identifier) {
    if (identifier) *identifier = 0;
    if (const int injected = KernelHooks::takeCreationFailure(KernelObjectKind::Thread)) {
        errno = injected;
        return nullptr;
    }
    if (!proc) {
        errno = EINVAL;
        return nullptr;
    }
    auto* start = new (std::nothrow) StartRecord{proc, argument};
    auto* object = new (std::nothrow) Object(KernelObjectKind::Thread, nullptr);
    if (!start || !object) {
        delete start;
        delete object;
        errno = ENOMEM;
        return nullptr;
    }
    // Created suspended, so the identifier is stored before the thread can look for it.
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, stackSize, threadStart, start, CREATE_SUSPENDED, &id);
    if (!thread) {
        failWithLastError();
        delete start;
        delete object;
        return nullptr;
    }
    if (identifier) *identifier = static_cast<ThreadId>(id);
    object->handle = thread;
    KernelHooks::noteCreated(KernelObjectKind::Thread);
    ResumeThread(thread);
    return object;
}

Kernel::ThreadId Kernel::currentThreadId() { return static_cast<ThreadId>(GetCurrentThreadId()); }

Kernel::Handle Kernel::createEvent() {
    if (const int injected = KernelHooks::takeCreationFailure(KernelObjectKind::Event)) {
        errno = injected;
        return nullptr;
    }
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!event) {
        failWithLastError();
        return nullptr;
    }
    return wrap(KernelObjectKind::Event, event);
}

bool Kernel::setEvent(Handle object) {
    if (!isKind(object, KernelObjectKind::Event)) {
        errno = EINVAL;
        return false;
    }
    if (!SetEvent(object->handle)) {
        failWithLastError();
        return false;
    }
    return true;
}

Kernel::WaitResult Kernel::waitForSingleObject(Handle object) {
    if (!object) {
        errno = EINVAL;
        return WaitResult::Failed;
    }
    if (object->kind == KernelObjectKind::Event) {
        if (const int injected = KernelHooks::takeEventWaitFailure()) {
            errno = injected;
            return WaitResult::Failed;
        }
    }
    switch (WaitForSingleObject(object->handle, INFINITE)) {
        case WAIT_OBJECT_0: return WaitResult::Signalled;
        case WAIT_ABANDONED: return WaitResult::Abandoned;
        default: failWithLastError(); return WaitResult::Failed;
    }
}

Kernel::Handle Kernel::createMutex() {
    if (const int injected = KernelHooks::takeCreationFailure(KernelObjectKind::Mutex)) {
        errno = injected;
        return nullptr;
    }
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    if (!mutex) {
        failWithLastError();
        return nullptr;
    }
    return wrap(KernelObjectKind::Mutex, mutex);
}

bool Kernel::releaseMutex(Handle object) {
    if (!isKind(object, KernelObjectKind::Mutex)) {
        errno = EINVAL;
        return false;
    }
    if (!ReleaseMutex(object->handle)) {
        failWithLastError();
        return false;
    }
    return true;
}

bool Kernel::closeHandle(Handle object) {
    if (!object) {
        errno = EINVAL;
        return false;
    }
    const KernelObjectKind kind = object->kind;
    const BOOL closed = CloseHandle(object->handle);
    if (!closed) failWithLastError();
    delete object;
    KernelHooks::noteClosed(kind);
    return closed != FALSE;
}

void Kernel::sleep(std::uint32_t milliseconds) { Sleep(milliseconds); }

void Kernel::fatalMessageBox(const char* title, const char* text) {
    // Also on standard error, for hosts run from a console and for their logs; the box comes
    // second, so the text is out even if the box cannot be shown.
    std::fputs(title ? title : "", stderr);
    std::fputc('\n', stderr);
    std::fputs(text ? text : "", stderr);
    std::fflush(stderr);
    MessageBoxA(nullptr, text ? text : "", title ? title : "", MB_OK | MB_ICONERROR);
}

void Kernel::reportCreationFailure(const char* text) { std::perror(text); }
