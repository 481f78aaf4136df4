// Kernel services of the worker threads: threads, auto-reset events, mutexes, sleeping and the
// fatal-error box. This header is the only way the thread layer reaches the operating system; each
// function stands for exactly one Win32 call so that the Win32 backend is a one-to-one mapping and
// the POSIX backend emulates that call's contract.
//
// Failures: a creation answers a null handle and leaves the reason in errno (the Win32 backend
// translates its last error), so the caller can report it the way perror does. A successful call
// leaves errno alone. Every function accepts a null handle and fails on it, as Win32 does for an
// invalid handle.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define TVLM_KERNEL_CALL __stdcall
#else
#define TVLM_KERNEL_CALL
#endif

namespace Kernel {

// Opaque kernel object; one handle type for threads, events and mutexes, as on Win32.
struct Object;
using Handle = Object*;

// Never 0 for a real thread.
using ThreadId = std::uint32_t;

// Same binary shape as a Win32 thread start routine (32-bit result, stdcall on Win32).
using ThreadProc = std::uint32_t(TVLM_KERNEL_CALL*)(void* argument);

enum class WaitResult {
    Signalled,  // the event was signalled, or the mutex is now held by the caller
    Abandoned,  // mutex only: now held, but its previous owner ended without releasing it
    Failed,
};

// CreateThread: default security, the given stack size (0: the system default), starting at once.
// The identifier is written before the new thread can run.
Handle createThread(std::uint32_t stackSize, ThreadProc proc, void* argument, ThreadId* identifier);

// GetCurrentThreadId.
ThreadId currentThreadId();

// CreateEventA: no security attributes, auto-reset, not signalled, unnamed.
Handle createEvent();

// SetEvent: releases one waiter, or the next wait if nobody waits.
bool setEvent(Handle event);

// WaitForSingleObject with an infinite timeout: on an event or a mutex; on a thread, until it has
// ended.
WaitResult waitForSingleObject(Handle object);

// CreateMutexA: no security attributes, not owned, unnamed. Recursive for its owner, like Win32.
Handle createMutex();

// ReleaseMutex: fails unless the calling thread holds the mutex.
bool releaseMutex(Handle mutex);

// CloseHandle. A thread handle's thread keeps running. A mutex may be closed by its owner; closing
// an object another thread is blocked on is not supported.
bool closeHandle(Handle object);

// Sleep.
void sleep(std::uint32_t milliseconds);

// MessageBoxA with no owner window and the error icon; returns when the box is dismissed. Without a
// desktop (POSIX) the title, a line break and the text go to standard error.
void fatalMessageBox(const char* title, const char* text);

// perror: the text, ": ", the C runtime's text for errno, a line break, on standard error.
void reportCreationFailure(const char* text);

}  // namespace Kernel
