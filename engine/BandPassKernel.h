// The 500-tap linear-phase band-pass (500 to 2000 Hz at 44100 Hz) of the band-limited calibration
// noise: an ideal band-pass centred at 249.5 under a Kaiser window with beta 7.857 (80 dB).
#pragma once

#include <array>

class BandPassKernel {
public:
    static constexpr int kTaps = 500;
    using Taps = std::array<double, kTaps>;

    // Computed once, on first use.
    static const Taps& taps();

    // Modified Bessel function of the first kind, order zero, by its power series.
    static double besselI0(double x);

    // Tap n by the design rule.
    static double designTap(int n);
};
