#include "WeightingCoefficients.h"

#include <cmath>

namespace {

using Set = WeightingCoefficients::Set;

// Rounded to 14 digits; the computed sets agree within 3e-14. Only the rates up to 96000 keep a
// stored set: above, the poles crowd so close to z = 1 that the rounded numerator no longer sums to
// zero against a denominator that sums to about 4e-12, which leaves a gain of about -52 dB at DC
// and lifts the low end far outside the curve. Those rates are computed, whose numerator is one
// value times the exact shape and so sums to zero exactly.
constexpr Set kStored[WeightingCoefficients::kStoredCount] = {
    {0.60146841658324, -1.20293683316647, -0.60146841658324, 2.40587366633295, -0.60146841658323, -1.20293683316648,
     0.60146841658324, -2.46357874772286, 1.09679966270521, 1.38122221055604, -1.01387569647688, -0.18391327344769,
     0.18335263931721},
    {0.44929985042992, -0.89859970085984, -0.44929985042992, 1.79719940171968, -0.44929985042992, -0.89859970085984,
     0.44929985042992, -3.22907880522508, 3.35449488123604, -0.73178436806574, -0.62716275818073, 0.17721420050209,
     0.05631716697384},
    {0.34345833868243, -0.68691667736486, -0.34345833868243, 1.37383335472972, -0.34345833868243, -0.68691667736486,
     0.34345833868243, -3.65644604323367, 4.83146845065257, -2.55759749658156, 0.25336803942053, 0.12244303224526,
     0.00676407216834},
    {0.25574112520426, -0.51148225040852, -0.25574112520425, 1.02296450081702, -0.25574112520425, -0.51148225040852,
     0.25574112520426, -4.01957618111583, 6.18940644292069, -4.45319890354411, 1.42084294962188, -0.1418254738303,
     0.0043511772335},
    {0.23430179229951, -0.46860358459903, -0.23430179229951, 0.93720716919805, -0.23430179229951, -0.46860358459903,
     0.23430179229951, -4.11304340877587, 6.55312175265505, -4.99084929416338, 1.78573730293758, -0.24619059531949,
     0.01122425003323},
    {0.11188763668821, -0.22377527337642, -0.1118876366882, 0.44755054675283, -0.1118876366882, -0.22377527337642,
     0.11188763668821, -4.72693856565116, 9.07689798383275, -9.01485511346478, 4.85277226103158, -1.33387782039896,
     0.14600125495916},
    {0.09951898975973, -0.19903797951946, -0.09951898975971, 0.39807595903889, -0.09951898975972, -0.19903797951946,
     0.09951898975973, -4.80220304422537, 9.40180721862722, -9.56614394356916, 5.30977593039261, -1.51733336045262,
     0.17409719942289},
};

}  // namespace

const Set* WeightingCoefficients::stored(int rate) {
    for (int i = 0; i < kStoredCount; ++i)
        if (kStoredRates[i] == rate) return &kStored[i];
    return nullptr;
}

Set WeightingCoefficients::compute(double fs) {
    const double pi = 3.14159265358979;
    const double f1 = 20.598997, f2 = 107.65265, f3 = 737.86223, f4 = 12194.217;
    const double w1 = 2.0 * pi * f1, w2 = 2.0 * pi * f2, w3 = 2.0 * pi * f3, w4 = 2.0 * pi * f4;
    const double gain = w4 * w4 * std::pow(10.0, 1.9997 / 20.0);
    const double c = 2.0 * fs;

    // s = c(1 - q)/(1 + q) with q = 1/z; numerator and denominator are multiplied by (1 + q)^6.
    // Each pole factor (s + w) becomes (c + w) + (w - c) q.
    const double poles[6] = {w4, w4, w1, w1, w3, w2};
    double a[7] = {1.0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        const double p0 = c + poles[i], p1 = poles[i] - c;
        for (int k = i + 1; k >= 1; --k) a[k] = a[k] * p0 + a[k - 1] * p1;
        a[0] *= p0;
    }
    // gain * c^4 (1 - q)^4 (1 + q)^2 = gain * c^4 (1, -2, -1, 4, -1, -2, 1)
    const double shape[7] = {1, -2, -1, 4, -1, -2, 1};
    // Scaling by the shape's powers of two commutes with rounding: b1..b6 are exact multiples of
    // b0, so the numerator sums to zero at DC whatever the rate.
    const double numerator = gain * c * c * c * c;
    Set set{};
    for (int k = 0; k < 7; ++k) set[static_cast<std::size_t>(k)] = numerator * shape[k] / a[0];
    for (int k = 1; k < 7; ++k) set[static_cast<std::size_t>(6 + k)] = a[k] / a[0];
    return set;
}

Set WeightingCoefficients::forSampleRate(int sampleRate) {
    if (const Set* set = stored(sampleRate)) return *set;
    return compute(sampleRate);
}
