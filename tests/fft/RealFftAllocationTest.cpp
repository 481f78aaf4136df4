// The transforms run on the audio thread: after construction they must not touch the heap.
#include "RealFft.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long> allocations{0};
}  // namespace

// The replacements pair malloc with free; GCC cannot see that and flags the frees.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { ::operator delete(p); }
#pragma GCC diagnostic pop

namespace {

TEST(RealFftAllocation, TransformsAllocateNothing) {
    for (InstructionSet isa : {InstructionSet::portable, InstructionSet::sse2, InstructionSet::avx2}) {
        for (int n = 1; n <= 4096; n *= 2) {
            const long constructed = allocations.load();
            RealFft fft(n, isa);
            EXPECT_GT(allocations.load(), constructed) << "the tables come from the heap";
            std::vector<double> x(static_cast<std::size_t>(n), 0.25), f(x.size()), y(x.size());
            const long before = allocations.load();
            fft.doFft(f.data(), x.data());
            fft.doIfft(f.data(), y.data());
            fft.rescale(y.data());
            EXPECT_EQ(allocations.load(), before) << "length " << n;
        }
    }
}

}  // namespace
