// POSIX backend of the kernel services, on pthreads. Events and mutexes emulate their Win32
// counterparts: an auto-reset event releases one waiter per signal and keeps an unclaimed signal,
// a mutex belongs to the thread that took it and may be taken again by that thread.
#include "Kernel.h"
#include "KernelHooks.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <new>
#include <pthread.h>
#include <unistd.h>

struct Kernel::Object {
    explicit Object(KernelObjectKind objectKind) : kind(objectKind) {}
    KernelObjectKind kind;
};

namespace {

using Kernel::ThreadId;

struct ThreadObject : Kernel::Object {
    ThreadObject() : Object(KernelObjectKind::Thread) {}
    pthread_t thread{};
    bool joined = false;  // touched by the handle's owner only
};

struct EventObject : Kernel::Object {
    EventObject() : Object(KernelObjectKind::Event) {}
    pthread_mutex_t lock{};
    pthread_cond_t wake{};
    bool signalled = false;  // guarded by lock
};

struct MutexObject : Kernel::Object {
    MutexObject() : Object(KernelObjectKind::Mutex) {}
    pthread_mutex_t lock{};
    // Read by any thread to learn whether it is the owner; only the owner writes its own id in or out.
    std::atomic<ThreadId> owner{0};
    std::uint32_t depth = 0;  // touched by the owner only
};

struct StartRecord {
    Kernel::ThreadProc proc;
    void* argument;
    ThreadId id;
};

// Identifiers come from a counter rather than the system's thread ids, so the creator knows the new
// thread's id before it runs and an id is not reused while the process lives (short of 2^32 threads).
std::atomic<ThreadId> nextThreadId{1};
thread_local ThreadId currentId = 0;

ThreadId takeThreadId() {
    ThreadId id = nextThreadId.fetch_add(1);
    while (id == 0) id = nextThreadId.fetch_add(1);
    return id;
}

// Restores errno on the success paths, which must leave it as the caller had it.
class ErrnoKeeper {
public:
    ErrnoKeeper() : saved(errno) {}
    ~ErrnoKeeper() {
        if (keep) errno = saved;
    }
    ErrnoKeeper(const ErrnoKeeper&) = delete;
    ErrnoKeeper& operator=(const ErrnoKeeper&) = delete;
    // The call fails: errno carries the reason out.
    void fail(int errorNumber) {
        keep = false;
        errno = errorNumber;
    }

private:
    int saved;
    bool keep = true;
};

void* threadStart(void* raw) {
    const StartRecord record = *static_cast<StartRecord*>(raw);
    delete static_cast<StartRecord*>(raw);
    currentId = record.id;
    record.proc(record.argument);
    KernelHooks::noteThreadEnded();
    return nullptr;
}

std::size_t stackBytes(std::uint32_t requested) {
    std::size_t bytes = requested;
    if (bytes < static_cast<std::size_t>(PTHREAD_STACK_MIN)) bytes = static_cast<std::size_t>(PTHREAD_STACK_MIN);
    const long page = sysconf(_SC_PAGESIZE);
    if (page > 0) {
        const auto pageBytes = static_cast<std::size_t>(page);
        bytes = (bytes + pageBytes - 1) / pageBytes * pageBytes;
    }
    return bytes;
}

Kernel::WaitResult waitForEvent(EventObject& event, ErrnoKeeper& errors) {
    if (const int injected = KernelHooks::takeEventWaitFailure()) {
        errors.fail(injected);
        return Kernel::WaitResult::Failed;
    }
    int rc = pthread_mutex_lock(&event.lock);
    if (rc != 0) {
        errors.fail(rc);
        return Kernel::WaitResult::Failed;
    }
    while (!event.signalled && rc == 0) rc = pthread_cond_wait(&event.wake, &event.lock);
    if (rc == 0) event.signalled = false;
    pthread_mutex_unlock(&event.lock);
    if (rc != 0) {
        errors.fail(rc);
        return Kernel::WaitResult::Failed;
    }
    return Kernel::WaitResult::Signalled;
}

Kernel::WaitResult lockMutex(MutexObject& mutex, ErrnoKeeper& errors) {
    const ThreadId me = Kernel::currentThreadId();
    if (mutex.owner.load(std::memory_order_relaxed) == me) {
        ++mutex.depth;
        return Kernel::WaitResult::Signalled;
    }
    if (const int rc = pthread_mutex_lock(&mutex.lock); rc != 0) {
        errors.fail(rc);
        return Kernel::WaitResult::Failed;
    }
    mutex.owner.store(me, std::memory_order_relaxed);
    mutex.depth = 1;
    return Kernel::WaitResult::Signalled;
}

}  // namespace

Kernel::Handle Kernel::createThread(std::uint32_t stackSize, ThreadProc proc, void* argument, ThreadId* identifier) {
    ErrnoKeeper errors;
    if (identifier) *identifier = 0;
    if (const int injected = KernelHooks::takeCreationFailure(KernelObjectKind::Thread)) {
        errors.fail(injected);
        return nullptr;
    }
    if (!proc) {
        errors.fail(EINVAL);
        return nullptr;
    }
    auto* object = new (std::nothrow) ThreadObject;
    auto* start = new (std::nothrow) StartRecord{proc, argument, takeThreadId()};
    if (!object || !start) {
        delete object;
        delete start;
        errors.fail(ENOMEM);
        return nullptr;
    }
    const ThreadId id = start->id;
    if (identifier) *identifier = id;

    pthread_attr_t attributes;
    int rc = pthread_attr_init(&attributes);
    if (rc == 0) {
        if (stackSize != 0) rc = pthread_attr_setstacksize(&attributes, stackBytes(stackSize));
        if (rc == 0) rc = pthread_create(&object->thread, &attributes, threadStart, start);
        pthread_attr_destroy(&attributes);
    }
    if (rc != 0) {
        if (identifier) *identifier = 0;
        delete object;
        delete start;
        errors.fail(rc);
        return nullptr;
    }
    KernelHooks::noteCreated(KernelObjectKind::Thread);
    return object;
}

Kernel::ThreadId Kernel::currentThreadId() {
    if (currentId == 0) currentId = takeThreadId();
    return currentId;
}

Kernel::Handle Kernel::createEvent() {
    ErrnoKeeper errors;
    if (const int injected = KernelHooks::takeCreationFailure(KernelObjectKind::Event)) {
        errors.fail(injected);
        return nullptr;
    }
    auto* event = new (std::nothrow) EventObject;
    if (!event) {
        errors.fail(ENOMEM);
        return nullptr;
    }
    if (const int rc = pthread_mutex_init(&event->lock, nullptr); rc != 0) {
        delete event;
        errors.fail(rc);
        return nullptr;
    }
    if (const int rc = pthread_cond_init(&event->wake, nullptr); rc != 0) {
        pthread_mutex_destroy(&event->lock);
        delete event;
        errors.fail(rc);
        return nullptr;
    }
    KernelHooks::noteCreated(KernelObjectKind::Event);
    return event;
}

bool Kernel::setEvent(Handle object) {
    ErrnoKeeper errors;
    if (!object || object->kind != KernelObjectKind::Event) {
        errors.fail(EINVAL);
        return false;
    }
    auto& event = static_cast<EventObject&>(*object);
    if (const int rc = pthread_mutex_lock(&event.lock); rc != 0) {
        errors.fail(rc);
        return false;
    }
    event.signalled = true;
    pthread_cond_signal(&event.wake);
    pthread_mutex_unlock(&event.lock);
    return true;
}

Kernel::WaitResult Kernel::waitForSingleObject(Handle object) {
    ErrnoKeeper errors;
    if (object && object->kind == KernelObjectKind::Event)
        return waitForEvent(static_cast<EventObject&>(*object), errors);
    if (object && object->kind == KernelObjectKind::Mutex) return lockMutex(static_cast<MutexObject&>(*object), errors);
    if (object && object->kind == KernelObjectKind::Thread) {
        // Waits until the thread has left its procedure, as a wait on a Win32 thread handle does.
        auto& thread = static_cast<ThreadObject&>(*object);
        if (thread.joined) return WaitResult::Signalled;
        if (pthread_equal(thread.thread, pthread_self())) {
            errors.fail(EDEADLK);
            return WaitResult::Failed;
        }
        if (const int rc = pthread_join(thread.thread, nullptr); rc != 0) {
            errors.fail(rc);
            return WaitResult::Failed;
        }
        thread.joined = true;
        return WaitResult::Signalled;
    }
    errors.fail(EINVAL);
    return WaitResult::Failed;
}

Kernel::Handle Kernel::createMutex() {
    ErrnoKeeper errors;
    if (const int injected = KernelHooks::takeCreationFailure(KernelObjectKind::Mutex)) {
        errors.fail(injected);
        return nullptr;
    }
    auto* mutex = new (std::nothrow) MutexObject;
    if (!mutex) {
        errors.fail(ENOMEM);
        return nullptr;
    }
    if (const int rc = pthread_mutex_init(&mutex->lock, nullptr); rc != 0) {
        delete mutex;
        errors.fail(rc);
        return nullptr;
    }
    KernelHooks::noteCreated(KernelObjectKind::Mutex);
    return mutex;
}

bool Kernel::releaseMutex(Handle object) {
    ErrnoKeeper errors;
    if (!object || object->kind != KernelObjectKind::Mutex) {
        errors.fail(EINVAL);
        return false;
    }
    auto& mutex = static_cast<MutexObject&>(*object);
    if (mutex.owner.load(std::memory_order_relaxed) != currentThreadId()) {
        errors.fail(EPERM);
        return false;
    }
    if (--mutex.depth == 0) {
        mutex.owner.store(0, std::memory_order_relaxed);
        pthread_mutex_unlock(&mutex.lock);
    }
    return true;
}

bool Kernel::closeHandle(Handle object) {
    ErrnoKeeper errors;
    if (!object) {
        errors.fail(EINVAL);
        return false;
    }
    const KernelObjectKind kind = object->kind;
    switch (kind) {
        case KernelObjectKind::Thread: {
            auto* thread = static_cast<ThreadObject*>(object);
            if (!thread->joined) pthread_detach(thread->thread);
            delete thread;
            break;
        }
        case KernelObjectKind::Event: {
            auto* event = static_cast<EventObject*>(object);
            pthread_cond_destroy(&event->wake);
            pthread_mutex_destroy(&event->lock);
            delete event;
            break;
        }
        case KernelObjectKind::Mutex: {
            auto* mutex = static_cast<MutexObject*>(object);
            if (mutex->owner.load(std::memory_order_relaxed) == currentThreadId()) {
                mutex->owner.store(0, std::memory_order_relaxed);
                mutex->depth = 0;
                pthread_mutex_unlock(&mutex->lock);
            }
            pthread_mutex_destroy(&mutex->lock);
            delete mutex;
            break;
        }
    }
    KernelHooks::noteClosed(kind);
    return true;
}

void Kernel::sleep(std::uint32_t milliseconds) {
    ErrnoKeeper errors;
    timespec request{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    timespec remaining{};
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR) request = remaining;
}

void Kernel::fatalMessageBox(const char* title, const char* text) {
    std::fputs(title ? title : "", stderr);
    std::fputc('\n', stderr);
    std::fputs(text ? text : "", stderr);
    std::fflush(stderr);
}

void Kernel::reportCreationFailure(const char* text) { std::perror(text); }
