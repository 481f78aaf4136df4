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
