// Counts every allocation the process makes while the engine processes, in every mode.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "EngineHarness.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// The replaced operators below pair malloc with free on purpose; GCC's mismatch check sees only
// the inlined calls and flags them in some builds.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
void* acquire(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void release(void* p) {
    if (p && counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = acquire(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = acquire(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return acquire(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return acquire(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace {

struct Mode {
    const char* name;
    float calibration, noiseType, kxx;
};

class AllocationFree : public ::testing::TestWithParam<Mode> {};

TEST_P(AllocationFree, ProcessAllocatesNothing) {
    EngineHarness h;
    const Mode& m = GetParam();
    h.setParameter(kParamCalibration, m.calibration);
    h.setParameter(kParamNoiseType, m.noiseType);
    h.setParameter(kParamKxx, m.kxx);
    h.setParameter(kParamOvers, 0);
    h.engine().reset();
    std::vector<float> l = sine(997.0, 1.2, 44100.0, 4096), r(l);
    float* io[2] = {l.data(), r.data()};
    const int sizes[] = {512, 1, 4096, 333, 1024, 64};
    allocations = 0;
    counting = true;
    for (int b = 0; b < 120; ++b) {
        h.engine().process(io, io, sizes[b % 6]);
        if (b % 17 == 0) {  // requests taken up inside process
            h.engine().clearMeasurements();
            h.engine().clearOversCounters();
            h.engine().parameterChanged(kParamNoiseType, (b / 17) % 2 ? 0.0f : 1.0f);
            h.engine().parameterChanged(kParamOvers, 3.0f);
        }
        if (b % 23 == 0) {  // a resume during a block: the next block resets
            h.inspect().holdAsIfProcessing();
            h.engine().reset();
            h.inspect().release();
        }
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, AllocationFree,
                         ::testing::Values(Mode{"Metering", 0, 0, 0}, Mode{"NoiseLeft", 1, 0, 1},
                                           Mode{"NoiseRight", 2, 0, 2}, Mode{"NoiseBoth", 3, 0, 3},
                                           Mode{"BandPassBoth", 3, 1, 0}, Mode{"BandPassLeft", 1, 1, 3},
                                           Mode{"RoutingAboveThree", 7, 1, 0}, Mode{"RoutingNegative", -2, 0, 0}),
                         [](const auto& param) { return param.param.name; });

}  // namespace
