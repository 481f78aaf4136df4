#include "KernelHooks.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace {

struct Injection {
    std::atomic<int> remaining{0};
    std::atomic<int> errorNumber{0};
};

constexpr std::size_t kindCount = 3;

std::array<Injection, kindCount> creationFailures;
Injection eventWaitFailures;
std::array<std::atomic<std::uint32_t>, kindCount> createdCounts{};
std::array<std::atomic<std::uint32_t>, kindCount> closedCounts{};
std::atomic<std::uint32_t> endedThreads{0};

std::size_t slot(KernelObjectKind kind) { return static_cast<std::size_t>(kind); }

void arm(Injection& injection, int errorNumber, int count) {
    injection.errorNumber.store(errorNumber);
    injection.remaining.store(count > 0 ? count : 0);
}

int take(Injection& injection) {
    int remaining = injection.remaining.load();
    while (remaining > 0 && !injection.remaining.compare_exchange_weak(remaining, remaining - 1)) {
    }
    return remaining > 0 ? injection.errorNumber.load() : 0;
}

}  // namespace

void KernelHooks::failCreations(KernelObjectKind kind, int errorNumber, int count) {
    arm(creationFailures[slot(kind)], errorNumber, count);
}

void KernelHooks::failEventWaits(int errorNumber, int count) { arm(eventWaitFailures, errorNumber, count); }

void KernelHooks::clearInjections() {
    for (auto& injection : creationFailures) injection.remaining.store(0);
    eventWaitFailures.remaining.store(0);
}

std::uint32_t KernelHooks::created(KernelObjectKind kind) { return createdCounts[slot(kind)].load(); }
std::uint32_t KernelHooks::closed(KernelObjectKind kind) { return closedCounts[slot(kind)].load(); }
std::uint32_t KernelHooks::threadsEnded() { return endedThreads.load(); }

int KernelHooks::takeCreationFailure(KernelObjectKind kind) { return take(creationFailures[slot(kind)]); }
int KernelHooks::takeEventWaitFailure() { return take(eventWaitFailures); }
void KernelHooks::noteCreated(KernelObjectKind kind) { createdCounts[slot(kind)].fetch_add(1); }
void KernelHooks::noteClosed(KernelObjectKind kind) { closedCounts[slot(kind)].fetch_add(1); }
void KernelHooks::noteThreadEnded() { endedThreads.fetch_add(1); }
