// The four 500-LED meter scales: entry k is the smallest level (24-bit units) that lights LED k+1.
// Built once from their straight-line dB segments; shared by the engine and the artwork generator.
#pragma once

#include <cstdint>

namespace ScaleTables {

constexpr int kLeds = 500;
constexpr std::int32_t kFullScale = 8388607;

// Table for a K mode (0 K12, 1 K14, 2 K20, 3 plain); null for any other mode.
const std::int32_t* table(int kMode);

// The level in dBFS that entry k of the table stands for, before rounding to an integer level;
// NaN for a mode without a table.
double levelDb(int kMode, int k);

// Number of entries at most `level`: 0 (dark bar) to 500 (full bar).
int position(const std::int32_t* table, std::int32_t level);
// The same, asking first whether it is still `near` (a bar mostly stays on its LED from one block
// to the next; any near, even one from another table, gives the same answer).
int positionNear(const std::int32_t* table, std::int32_t level, int near);

}  // namespace ScaleTables
