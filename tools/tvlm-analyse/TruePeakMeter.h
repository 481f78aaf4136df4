// True peak of a stereo stream: the samples oversampled by a polyphase interpolator, the largest
// magnitude of every value. The interpolator is libebur128 1.2.6's (a Hann-windowed sinc of 49
// taps: four times below 96 kHz, twice below 192 kHz, the samples alone above) with its weights
// computed as the library computes them and its sums in its order, so the result is the library's
// to the bit, at a fraction of its cost (TruePeakKernels.h). Fed in blocks of any length; nothing
// is allocated after construction.
#pragma once

#include <array>

#include "TruePeakKernels.h"

class TruePeakMeter {
public:
    explicit TruePeakMeter(InstructionSet set = widestInstructionSet());

    // False for a rate below 5 Hz.
    bool start(int sampleRate);
    void add(const float* left, const float* right, int frames);
    // Linear true peak per channel.
    void finish(double peak[2]) const;

private:
    static constexpr int kHistory = TruePeakFilter::kMaxTaps;  // at least taps - 1, a multiple of 4
    static constexpr int kChunk = 1024;

    void addChunk(int channel, const float* samples, int frames);

    TruePeakKernel kernel;
    TruePeakFilter filter;
    // Per channel: the last kHistory samples, then the chunk in hand.
    alignas(32) std::array<std::array<double, kHistory + kChunk>, 2> buffer{};
    float peak[2] = {};
};
