// The engine's inner loops, one ordinary function per instruction set (see InstructionSet.h). The
// engine picks one of each kind when it is constructed; nothing is chosen on the audio path.
#pragma once

#include "InstructionSet.h"

// What the per-sample measurement reads and updates: the engine's running state, by pointer.
struct MeasureState {
    const float* left;
    const float* right;
    // When set, the samples are copied there as they are read (the pass-through).
    float* outLeft;
    float* outRight;
    int frames;
    // Loudness from the A-weighted signal (method Leq(A)) or from the signal itself (RMS).
    bool weighted;
    double* peakEnvelope;
    double* meanSquare;
    double correlation;
    double (*weightingInput)[6];
    double (*weightingOutput)[6];
    const double* weighting;
    double releaseCoefficient, meanSquareCoefficient, correlationCoefficient;
    // Block results: largest envelope and mean square per channel, smallest correlation.
    double peakMax[2], meanSquareMax[2], minCorrelation;
};

// Every variant evaluates, per channel and sample, in this order and with every product rounded
// (x the scaled sample, xk / yk the filter's input / output k samples ago, g = 1e-20):
//   a = |x| + g;  t = r*env + (1 - r)*a;  env = t > a ? t : a
//   f = g + b0*x + b1*x1 + ... + b6*x6
//   u = f - a6*y6 - a5*y5 - a4*y4 - a3*y3;  u = u - a2*y2;  y = u - a1*y1   (y = x unweighted)
//   ms = m*ms + (1 - m)*((y + y)*y)
//   corr = c*corr + (1 - c)*sign(L*R)
// which is the plain definition with each recursion's newest term added last: a sample waits for
// one multiply and one add after the previous one, not for the whole sum. The results stay within
// a rounding of the plain order (tests/engine/ReferenceTest.cpp).
using MeasureKernel = void (*)(MeasureState&);
void measurePortable(MeasureState& st);
#if TVLM_X86
void measureSse2(MeasureState& st);
void measureAvx2(MeasureState& st);
#endif
MeasureKernel measureKernel(InstructionSet set);

// One channel's overlap-add over a segment of a noise block, and its output samples (none when
// out is null): filtered[j] takes the saved tail (or 0 in the first block), the tail takes the
// value a block later (kNoiseBlock on), the output the chosen source in full-scale units.
using OverlapAddKernel = void (*)(double* filtered, double* tail, float* out, const double* source, int count,
                                  bool first);
void overlapAddPortable(double* filtered, double* tail, float* out, const double* source, int count, bool first);
#if TVLM_X86
void overlapAddAvx2(double* filtered, double* tail, float* out, const double* source, int count, bool first);
#endif
OverlapAddKernel overlapAddKernel(InstructionSet set);

// Shared by the variants.
namespace EngineKernelConstants {
constexpr double kUnit = 8388608.0;  // sample value 1.0 in 24-bit units
constexpr double kFullScale = 8388607.0;
constexpr double kDenormalGuard = 1e-20;
constexpr int kNoiseBlock = 1024;
}  // namespace EngineKernelConstants
