#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "WeightingCoefficients.h"

namespace {

double gainDb(const WeightingCoefficients::Set& w, double f, double fs) {
    const std::complex<double> q = std::polar(1.0, -2.0 * 3.14159265358979323846 * f / fs);
    std::complex<double> num = 0.0, den = 1.0, qk = 1.0;
    for (int k = 0; k < 7; ++k) {
        num += w[static_cast<std::size_t>(k)] * qk;
        if (k > 0) den += w[static_cast<std::size_t>(6 + k)] * qk;
        qk *= q;
    }
    return 20.0 * std::log10(std::abs(num / den));
}

class StoredSetTest : public ::testing::TestWithParam<int> {};

TEST_P(StoredSetTest, AgreesWithTheAnalogCurveAndHasUnitGainAt1kHz) {
    const int rate = GetParam();
    const WeightingCoefficients::Set* stored = WeightingCoefficients::stored(rate);
    ASSERT_NE(stored, nullptr);
    const WeightingCoefficients::Set computed = WeightingCoefficients::compute(rate);
    for (std::size_t k = 0; k < 13; ++k) EXPECT_NEAR(computed[k], (*stored)[k], 3e-14) << "coefficient " << k;
    EXPECT_NEAR(gainDb(*stored, 1000.0, rate), 0.0, rate >= 32000 ? 0.01 : 0.1);
}

INSTANTIATE_TEST_SUITE_P(Sets, StoredSetTest, ::testing::ValuesIn(WeightingCoefficients::kStoredRates));

TEST(WeightingCoefficients, OnlyNominalRatesUpTo96000HaveStoredSets) {
    EXPECT_EQ(WeightingCoefficients::stored(44101), nullptr);
    EXPECT_EQ(WeightingCoefficients::stored(0), nullptr);
    EXPECT_EQ(WeightingCoefficients::stored(176400), nullptr);
    EXPECT_EQ(WeightingCoefficients::stored(192000), nullptr);
}

// A fourfold zero at DC: the numerator of every computed set sums to zero exactly, as the rounded
// sets of the highest rates did not.
TEST(WeightingCoefficients, ComputedNumeratorVanishesAtDc) {
    for (double fs : {44056.0, 110000.0, 176400.0, 192000.0, 384000.0}) {
        const WeightingCoefficients::Set w = WeightingCoefficients::compute(fs);
        double sum = 0.0;
        for (std::size_t k = 0; k < 7; ++k) sum += w[k];
        EXPECT_EQ(sum, 0.0) << fs;
    }
}

TEST(WeightingCoefficients, ComputedLowRateSetIsStableWithUnitGain) {
    for (double fs : {1000.0, 4000.0, 8000.0, 11024.0}) {
        const WeightingCoefficients::Set w = WeightingCoefficients::compute(fs);
        // Impulse response dies away.
        double x[7] = {}, y[7] = {}, energyLate = 0.0;
        for (int n = 0; n < 200000; ++n) {
            for (int k = 6; k > 0; --k) {
                x[k] = x[k - 1];
                y[k] = y[k - 1];
            }
            x[0] = n == 0 ? 1.0 : 0.0;
            double v = 0.0;
            for (int k = 0; k < 7; ++k) v += w[static_cast<std::size_t>(k)] * x[k];
            for (int k = 1; k < 7; ++k) v -= w[static_cast<std::size_t>(6 + k)] * y[k];
            y[0] = v;
            if (n > 190000) energyLate += v * v;
        }
        EXPECT_LT(energyLate, 1e-20) << fs;
        if (fs >= 8000.0) {
            EXPECT_NEAR(gainDb(w, 1000.0, fs), 0.0, 0.5) << fs;
        }
    }
}

}  // namespace
