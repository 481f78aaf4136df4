// Test seam of the kernel backends: injected failures and counts of kernel objects. The backends
// consult it on every creation and event wait; in the product nothing injects, so it only counts.
#pragma once

#include <cstdint>

enum class KernelObjectKind { Thread, Event, Mutex };

class KernelHooks {
public:
    // The next `count` creations of `kind` fail, leaving errorNumber in errno.
    static void failCreations(KernelObjectKind kind, int errorNumber, int count = 1);
    // The next `count` waits on events fail, leaving errorNumber in errno.
    static void failEventWaits(int errorNumber, int count = 1);
    // Drops every pending injection; the counts carry on.
    static void clearInjections();

    static std::uint32_t created(KernelObjectKind kind);
    static std::uint32_t closed(KernelObjectKind kind);
    // Threads made by Kernel::createThread whose procedure has returned.
    static std::uint32_t threadsEnded();

    // Backend side. The take functions answer the injected error number, or 0 for none.
    static int takeCreationFailure(KernelObjectKind kind);
    static int takeEventWaitFailure();
    static void noteCreated(KernelObjectKind kind);
    static void noteClosed(KernelObjectKind kind);
    static void noteThreadEnded();
};
