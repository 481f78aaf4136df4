// Conversions of the engine's 24-bit levels into what the report prints.
#pragma once

#include <cstdint>

namespace Levels {

// dB relative to full scale (a sample of 1.0); -inf for 0.
double dbfs(std::int32_t level);
// dB on the scale of a "Kxx" value, as the editor's hold readouts show it; -inf for 0.
double onScale(std::int32_t level, float kxx);
// The scale's reference in dBFS: 0 (plain), -20, -14, -12.
double referenceDbfs(float kxx);
// dB of a linear sample magnitude (true peak); -inf for 0.
double linearDb(double value);

}  // namespace Levels
