#include "BandPassKernel.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBeta = 7.857;
constexpr double kDesignRate = 44100.0;
constexpr double kLowCut = 500.0;
constexpr double kHighCut = 2000.0;

BandPassKernel::Taps computeTaps() {
    BandPassKernel::Taps t{};
    // Mirrored, so the phase is exactly linear.
    for (int n = 0; n < BandPassKernel::kTaps / 2; ++n)
        t[static_cast<std::size_t>(n)] = t[static_cast<std::size_t>(BandPassKernel::kTaps - 1 - n)] =
            BandPassKernel::designTap(n);
    return t;
}

}  // namespace

double BandPassKernel::besselI0(double x) {
    // sum of ((x/2)^k / k!)^2; the terms fall fast for the arguments used here (at most beta).
    const double half = 0.5 * x;
    double term = 1.0, sum = 1.0;
    for (int k = 1; k < 200; ++k) {
        term *= half / k;
        const double add = term * term;
        sum += add;
        if (add < sum * 1e-18) break;
    }
    return sum;
}

double BandPassKernel::designTap(int n) {
    const double t = n - 0.5 * (kTaps - 1);  // never 0 for an even length
    const double ideal =
        (std::sin(2.0 * kPi * kHighCut / kDesignRate * t) - std::sin(2.0 * kPi * kLowCut / kDesignRate * t)) /
        (kPi * t);
    const double r = 2.0 * n / (kTaps - 1) - 1.0;
    const double window = besselI0(kBeta * std::sqrt(1.0 - r * r)) / besselI0(kBeta);
    return ideal * window;
}

const BandPassKernel::Taps& BandPassKernel::taps() {
    static const Taps table = computeTaps();
    return table;
}
