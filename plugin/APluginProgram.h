// One program slot: the six raw parameter values and the program name.
#pragma once

constexpr int kNumParams = 6;
constexpr int kProgramNameSize = 24;

struct APluginProgram {
    APluginProgram();

    float values[kNumParams];
    char name[kProgramNameSize];
};
