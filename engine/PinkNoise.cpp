#include "PinkNoise.h"

std::atomic<std::uint32_t> PinkNoise::randomSeed{PinkNoise::kInitialSeed};

void PinkNoise::initialise(int rowCount) {
    if (rowCount < 1) rowCount = 1;
    if (rowCount > kMaxRows) rowCount = kMaxRows;
    index = 0;
    indexMask = static_cast<std::int32_t>((1u << rowCount) - 1u);
    scalar = 1.0f / static_cast<float>((rowCount + 1) * (1 << 23));
    for (int i = 0; i < rowCount; ++i) rows[i] = 0;
    runningSum = 0;
}

std::uint32_t PinkNoise::advance(std::uint32_t seed, std::uint64_t steps) {
    // Compose x -> a x + c with itself by squaring: (a, c) after 2^k steps.
    std::uint32_t a = kMultiplier, c = kIncrement, totalA = 1, totalC = 0;
    while (steps) {
        if (steps & 1u) {
            totalA *= a;
            totalC = totalC * a + c;
        }
        c = c * a + c;
        a *= a;
        steps >>= 1;
    }
    return seed * totalA + totalC;
}

std::uint32_t PinkNoise::reserveSeeds(std::uint32_t steps) {
    std::uint32_t start = randomSeed.load(std::memory_order_relaxed);
    if (steps == 0) return start;
    while (!randomSeed.compare_exchange_weak(start, advance(start, steps), std::memory_order_relaxed)) {
    }
    return start;
}

void PinkNoise::fillSeeds(std::uint32_t seed, std::uint32_t* out, std::uint32_t count) {
    // Eight independent chains, each eight steps long, so the multiplications overlap.
    constexpr int kLanes = 8;
    std::uint32_t a[kLanes], c[kLanes];
    a[0] = kMultiplier;
    c[0] = kIncrement;
    for (int k = 1; k < kLanes; ++k) {
        a[k] = a[k - 1] * kMultiplier;
        c[k] = c[k - 1] * kMultiplier + kIncrement;
    }
    std::uint32_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        for (int k = 0; k < kLanes; ++k) out[i + static_cast<std::uint32_t>(k)] = seed * a[k] + c[k];
        seed = out[i + kLanes - 1];
    }
    for (; i < count; ++i) out[i] = seed = seed * kMultiplier + kIncrement;
}
