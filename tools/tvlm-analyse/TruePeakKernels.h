// The true-peak interpolator's inner loop, one ordinary function per instruction set (see
// engine/InstructionSet.h); TruePeakMeter picks one when it is constructed.
//
// Every variant gives libebur128 1.2.6's values to the bit: each interpolated value is summed in
// double from the newest sample's tap to the oldest, with every product rounded (no fused
// multiply-add; the analyser is compiled with -ffp-contract=off), then rounded to float, as the
// library does. The vector loops compute several output frames side by side, never a sum in
// another order.
#pragma once

#include "InstructionSet.h"

// The vector loops' inner loops over registers, unrolled so that their sums stay in registers.
#if defined(__clang__)
#define TVLM_UNROLL _Pragma("clang loop unroll(full)")
#else
#define TVLM_UNROLL _Pragma("GCC unroll 8")
#endif

struct TruePeakFilter {
    static constexpr int kMaxPhases = 3;  // four-times oversampling less the phase on the samples
    static constexpr int kMaxTaps = 24;   // the half-sample phase of two-times oversampling
    // Supported shapes (phases x taps): 3 x 12 (below 96 kHz), 1 x 24 (below 192 kHz), 0 x 1.
    int phases = 0;
    int taps = 1;
    // Tap t weights the sample t frames before the output's newest; four copies of each weight so
    // that the vector loops load them as they are.
    alignas(32) double weight[kMaxPhases][kMaxTaps][4] = {};
};

// The largest magnitude of the samples x[0..frames) and of every interpolated value whose newest
// sample is among them, as a float, or peak if larger. x[-1] .. x[-(taps - 1)] are the samples
// before (zeros at the start of the stream). NaN values are passed over, as the library does.
using TruePeakKernel = float (*)(const double* x, int frames, const TruePeakFilter& filter, float peak);
float truePeakPortable(const double* x, int frames, const TruePeakFilter& filter, float peak);
#if TVLM_X86
float truePeakSse2(const double* x, int frames, const TruePeakFilter& filter, float peak);
float truePeakAvx2(const double* x, int frames, const TruePeakFilter& filter, float peak);
#endif
TruePeakKernel truePeakKernel(InstructionSet set);

// The scalar order every variant follows, for the frames the vector loops leave over.
inline float truePeakTail(const double* x, int from, int frames, const TruePeakFilter& filter, float peak) {
    for (int n = from; n < frames; ++n) {
        float v = static_cast<float>(x[n]);
        v = v < 0.0f ? -v : v;
        peak = v > peak ? v : peak;
        for (int p = 0; p < filter.phases; ++p) {
            double acc = x[n] * filter.weight[p][0][0];
            for (int t = 1; t < filter.taps; ++t) acc += x[n - t] * filter.weight[p][t][0];
            float a = static_cast<float>(acc);
            a = a < 0.0f ? -a : a;
            peak = a > peak ? a : peak;
        }
    }
    return peak;
}
