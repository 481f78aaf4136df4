// The five engine settings the effect holds for its engine. Written by the engine's
// parameterChanged on the user-interface thread, read by the audio thread: one atomic word each.
#pragma once

#include <atomic>
#include <cstdint>

struct EngineSettings {
    std::atomic<std::int32_t> kMode{0};        // 0 K12, 1 K14, 2 K20, 3 plain
    std::atomic<std::int32_t> method{0};       // 1 when "Method" is above 1.5
    std::atomic<std::int32_t> calibration{0};  // 0 off, 1 left, 2 right, 3 both
    std::atomic<std::int32_t> overs{0};        // 0..9, 9 is "OS"
    std::atomic<std::int32_t> peakHold{0};     // 0: holds fall back after 10 s
};
