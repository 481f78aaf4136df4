// The engine's inner loops, one ordinary function per instruction set (see InstructionSet.h). The
// engine picks one of each kind when it is constructed; nothing is chosen on the audio path.
#pragma once

#include "InstructionSet.h"

// The correlation over a group of four frames, at once: every variant takes a block's frames four
// at a time from its first (the last group may be shorter). Lane j of a group (its frame j) is
// power[j] * c + step[signs][j], with c the correlation before the group, power[j] = r^(j+1) and
// step[signs] the group's own part, the recursion s_0, r*s_0 + s_1, ... over its steps
// s_j = +-(1 - r). signs holds the sign bits of the group's samples, L and R of frame j in bits 2j
// and 2j + 1 (as the vector loops' movemask gives them): frame j's step is negative where they
// differ.
struct CorrelationSteps {
    alignas(32) double power[4];
    alignas(32) double step[256][4];
};
void makeCorrelationSteps(double coefficient, CorrelationSteps& out);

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
    double releaseCoefficient, meanSquareCoefficient;
    const CorrelationSteps* correlationSteps;
    // Block results: largest envelope and mean square per channel, smallest correlation.
    double peakMax[2], meanSquareMax[2], minCorrelation;
};

// Every variant evaluates, per channel and sample, in this order and with every product rounded
// (x the scaled sample, xk / yk the filter's input / output k samples ago, g = 1e-20):
//   a = |x|;  t = r*env + (1 - r)*a;  env = t > a ? t : a
//   d = x - x2;  e = d - d2;  h = (e + e2) - 2*e1     (dk, ek: the same k samples ago)
//   u = (g + b0*h) - a6*y6 - a5*y5 - a4*y4 - a3*y3 - a2*y2;  y = u - a1*y1   (y = x unweighted)
//   t = m*s + y*y;  s = t > -inf ? t : -inf      (s the mean square ms divided by 2(1 - m))
//   corr over groups of four frames (CorrelationSteps), the sign of L*R that of sign(L) ^ sign(R)
// 2*e1 is exact, as e1 + e1 or as a multiply; the vector loops multiply, which leaves the adders,
// their busiest units, one operation less a sample. The envelope takes |x| itself: x carries g
// already and is never 0. The numerator b0*h is b0*(x - 2x1 - x2 + 4x3 - x4 - 2x5 + x6) = b0*(1 -
// q)^4 (1 + q)^2 x, the shape every set of the A-weighting has (WeightingCoefficients.h), as (1 -
// q^2)^2 by two differences and (1 - q)^2 as e - 2e1 + e2: its zeros at DC are exact whatever
// b1..b6 were rounded to, it takes four additions instead of six multiplies and six additions, and
// the AVX2 loop, whose pairs of frames hold x2 and d2 in the pair before, needs only e1 from across
// its halves. The feedback adds each recursion's newest term last: a sample waits for one multiply
// and one add after the previous one, not for the whole sum. The mean square runs divided by its
// step 2(1 - m), which saves a multiply a sample; ms = s * 2(1 - m) where a block's state or
// maximum is taken out, s = ms / 2(1 - m) where the state is taken in. A mean square that would be
// NaN is -infinity instead, the same comparison as the envelope's (one instruction for both in one
// register): not finite either, so it still starts over at the block's end and never reads as a
// level. (Once NaN or -infinity it stays so, and the maximum passes over both alike: a loop that
// keeps the two apart may take the floor once, where the state goes out.) The results stay within a
// rounding of the plain definition (tests/engine/ReferenceTest.cpp); the variants agree to the bit.
// The vector variants run in units of 2^-23 of the scaled sample (the float sample itself, g scaled
// alike), which leaves every rounding where it was and takes the conversion's multiply away.
using MeasureKernel = void (*)(MeasureState&);
// For the vector variants: the filter's input history after the block, taken from the block's
// last samples (and the history before it, for a block shorter than the history).
void keepLastInputs(MeasureState& st);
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
// The vector loops' units (see the evaluation order above): a sample in them is the float itself.
constexpr double kDown = 1.0 / kUnit;
constexpr double kScaledGuard = kDenormalGuard * kDown;
}  // namespace EngineKernelConstants
