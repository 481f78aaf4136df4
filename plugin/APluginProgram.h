// One program slot: the six raw parameter values and the program name.
#pragma once

#include <atomic>

constexpr int kNumParams = 6;
constexpr int kProgramNameSize = 24;

struct APluginProgram {
    APluginProgram();

    // A host may recall the program from its audio thread while the editor applies a change.
    std::atomic<float> values[kNumParams];
    char name[kProgramNameSize];
};
