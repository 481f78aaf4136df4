// Pink noise by the Voss-McCartney method: row z is refreshed every 2^(z+1) samples, plus one white
// value per sample. All generators of the process draw from the one shared seed.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>

class PinkNoise {
public:
    static constexpr int kMaxRows = 30;
    static constexpr std::uint32_t kInitialSeed = 22222;

    // Shared by every generator of every engine in the process. Instances running on different
    // audio threads may interleave their steps; that only changes which values each one draws.
    static std::atomic<std::uint32_t> randomSeed;

    void initialise(int rowCount);

    // Next value in [-1, 1).
    float generate() {
        index = (index + 1) & indexMask;
        if (index != 0) {
            const int z = std::countr_zero(static_cast<std::uint32_t>(index));
            const std::int32_t v = nextRandom();
            runningSum += v - rows[z];
            rows[z] = v;
        }
        const std::int32_t v = nextRandom();
        return static_cast<float>(runningSum + v) * scalar;
    }

private:
    // One step of the shared generator, as a signed 24-bit value.
    static std::int32_t nextRandom() {
        const std::uint32_t seed = randomSeed.load(std::memory_order_relaxed) * 196314165u + 907633515u;
        randomSeed.store(seed, std::memory_order_relaxed);
        return static_cast<std::int32_t>(seed) >> 8;
    }

    std::int32_t rows[kMaxRows] = {};
    std::int32_t runningSum = 0;
    std::int32_t index = 0;
    std::int32_t indexMask = 0;
    float scalar = 0.0f;
};
