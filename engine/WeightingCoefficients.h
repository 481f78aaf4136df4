// Coefficients of the A-weighting filter: the stored sets for the nominal rates up to 96000 and the
// rule they come from (IEC 61672 analog curve, bilinear transform without pre-warping, a0
// normalised to 1), which gives the set of every other rate. The measurement loops take b0 and
// a1..a6 of a set and b0 times the shape (1, -2, -1, 4, -1, -2, 1) for b0..b6, which the rule
// gives exactly and the stored sets to their last digit (EngineKernels.h).
#pragma once

#include <array>

class WeightingCoefficients {
public:
    // b0..b6, then a1..a6.
    static constexpr int kCount = 13;
    using Set = std::array<double, kCount>;

    static constexpr int kStoredRates[] = {11025, 22050, 32000, 44100, 48000, 88200, 96000};
    static constexpr int kStoredCount = 7;

    // The stored set of a rate in whole hertz, null for a rate without one.
    static const Set* stored(int sampleRate);

    // The set computed from the analog curve for a rate fs in hertz.
    static Set compute(double fs);

    // The set the filter uses at a host rate in whole hertz: the stored set where the rate has one,
    // otherwise the curve computed for the rate itself. (A neighbouring rate's set would run the
    // curve at the wrong speed: the 96000 set at 110000 reads 20 Hz 3.5 dB low.)
    static Set forSampleRate(int sampleRate);
};
