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

    // Next value in [-1, 1), stepping the shared seed.
    float generate() {
        std::uint32_t seeds[2] = {};
        const std::uint32_t steps = seedSteps(1);
        fillSeeds(reserveSeeds(steps), seeds, steps);
        const std::uint32_t* next = seeds;
        return generate(next);
    }

    // The same, taking the seed steps from `seeds` (as made by fillSeeds) and moving past them.
    float generate(const std::uint32_t*& seeds) {
        index = (index + 1) & indexMask;
        if (index != 0) {
            const int z = std::countr_zero(static_cast<std::uint32_t>(index));
            const std::int32_t v = static_cast<std::int32_t>(*seeds++) >> 8;
            runningSum += v - rows[z];
            rows[z] = v;
        }
        const std::int32_t v = static_cast<std::int32_t>(*seeds++) >> 8;
        return static_cast<float>(runningSum + v) * scalar;
    }

    // Seed steps the next `count` values take: two each, one where the counter wraps to 0.
    std::uint32_t seedSteps(int count) const {
        const std::int64_t wraps =
            (static_cast<std::int64_t>(index) + count) / (static_cast<std::int64_t>(indexMask) + 1);
        return static_cast<std::uint32_t>(2 * static_cast<std::int64_t>(count) - wraps);
    }

    // Takes `steps` consecutive steps of the shared seed for the caller alone and returns the seed
    // they start from; generators of other engines draw the steps before or after them.
    static std::uint32_t reserveSeeds(std::uint32_t steps);

    // The `count` seeds that follow `seed`, in order.
    static void fillSeeds(std::uint32_t seed, std::uint32_t* out, std::uint32_t count);

    // The seed `steps` steps after `seed`.
    static std::uint32_t advance(std::uint32_t seed, std::uint64_t steps);

private:
    static constexpr std::uint32_t kMultiplier = 196314165u;
    static constexpr std::uint32_t kIncrement = 907633515u;

    std::int32_t rows[kMaxRows] = {};
    std::int32_t runningSum = 0;
    std::int32_t index = 0;
    std::int32_t indexMask = 0;
    float scalar = 0.0f;
};
