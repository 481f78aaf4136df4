// Coefficients of the A-weighting filter: the stored sets for the nominal rates and the rule they
// come from (IEC 61672 analog curve, bilinear transform without pre-warping, a0 normalised to 1).
#pragma once

#include <array>

class WeightingCoefficients {
public:
    // b0..b6, then a1..a6.
    static constexpr int kCount = 13;
    using Set = std::array<double, kCount>;

    static constexpr int kNominalRates[] = {11025, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000};
    static constexpr int kSetCount = 9;

    // The nominal rate whose set serves a host rate in whole hertz; 0 below 11025 (no stored set).
    static int nominalRate(int sampleRate);

    // The stored set of a nominal rate, null for any other value.
    static const Set* stored(int nominalRate);

    // The set computed from the analog curve for a rate fs in hertz.
    static Set compute(double fs);

    // The set the filter uses at a host rate in whole hertz: the stored set of its band, and below
    // the lowest band the curve computed for the rate itself.
    static Set forSampleRate(int sampleRate);
};
