// The engine against references it was not written from: the A-weighting of IEC 61672-1 with the
// standard's class 1 acceptance limits, a flat response for the unweighted method, and the textbook
// value of a sign correlation. Every reading is taken from steady sines run through the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "EngineHarness.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kInf = std::numeric_limits<double>::infinity();

// IEC 61672-1:2013, table 3: nominal one-third-octave frequency, A-weighting design goal (dB) and
// the class 1 acceptance limits (dB, above and below the goal). Row m is the band of exact
// frequency 1000 * 10^((m - 20) / 10), from 10 Hz (m = 0) to 20 kHz (m = 33).
struct Class1Limit {
    double nominal, goal, above, below;
};
constexpr Class1Limit kClass1[] = {
    {10, -70.4, 3.5, kInf},   {12.5, -63.4, 3.0, kInf}, {16, -56.7, 2.5, 4.5},   {20, -50.5, 2.5, 2.5},
    {25, -44.7, 2.5, 2.0},    {31.5, -39.4, 2.0, 1.5},  {40, -34.6, 1.5, 1.5},   {50, -30.2, 1.5, 1.5},
    {63, -26.2, 1.5, 1.5},    {80, -22.5, 1.5, 1.5},    {100, -19.1, 1.5, 1.5},  {125, -16.1, 1.5, 1.5},
    {160, -13.4, 1.5, 1.5},   {200, -10.9, 1.5, 1.5},   {250, -8.6, 1.4, 1.4},   {315, -6.6, 1.4, 1.4},
    {400, -4.8, 1.4, 1.4},    {500, -3.2, 1.4, 1.4},    {630, -1.9, 1.4, 1.4},   {800, -0.8, 1.4, 1.4},
    {1000, 0.0, 1.1, 1.1},    {1250, 0.6, 1.4, 1.4},    {1600, 1.0, 1.6, 1.6},   {2000, 1.2, 1.6, 1.6},
    {2500, 1.3, 1.6, 1.6},    {3150, 1.2, 1.6, 1.6},    {4000, 1.0, 1.6, 1.6},   {5000, 0.5, 2.1, 2.1},
    {6300, -0.1, 2.1, 2.6},   {8000, -1.1, 2.1, 3.1},   {10000, -2.5, 2.6, 3.6}, {12500, -4.3, 3.0, 6.0},
    {16000, -6.6, 3.5, 17.0}, {20000, -9.3, 4.0, kInf},
};

double exactFrequency(int band) { return 1000.0 * std::pow(10.0, (band - 20) / 10.0); }

// The standard's closed form of the A-weighting (annex E), with its own rounded pole frequencies.
double aWeightingDb(double f) {
    const double f1 = 20.60, f2 = 107.7, f3 = 737.9, f4 = 12194.0, a1000 = -2.000;
    const double f2sq = f * f;
    const double r = (f4 * f4 * f2sq * f2sq) /
                     ((f2sq + f1 * f1) * std::sqrt((f2sq + f2 * f2) * (f2sq + f3 * f3)) * (f2sq + f4 * f4));
    return 20.0 * std::log10(r) - a1000;
}

// The largest published loudness level of a sine of amplitude 0.5 at the end of `seconds`, faded
// in over a quarter of a second so that the filter's start-up transient does not reach the
// maximum. A rotating phasor keeps the sine exact without a library call per sample.
std::int32_t steadyLoudness(EngineHarness& h, double frequency, double fs, double seconds) {
    h.engine().reset();
    const int total = static_cast<int>(seconds * fs), fade = static_cast<int>(0.25 * fs), block = 4096;
    const double step = 2.0 * kPi * frequency / fs;
    const double cs = std::cos(step), sn = std::sin(step);
    double re = 1.0, im = 0.0;
    std::vector<float> buf(block);
    for (int pos = 0; pos < total; pos += block) {
        const int n = std::min(block, total - pos);
        for (int i = 0; i < n; ++i) {
            const int k = pos + i;
            const double gain = k < fade ? 0.5 - 0.5 * std::cos(kPi * k / fade) : 1.0;
            buf[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * gain * im);
            const double r2 = re * cs - im * sn;
            im = re * sn + im * cs;
            re = r2;
        }
        const double norm = 1.0 / std::sqrt(re * re + im * im);
        re *= norm;
        im *= norm;
        h.process(buf.data(), buf.data(), n);
    }
    return h.readings().maxLevel[2].load();
}

double relativeDb(std::int32_t level, std::int32_t reference) { return 20.0 * std::log10(double(level) / reference); }

TEST(AWeightingClosedForm, MatchesTheStandardsTabulatedGoals) {
    for (int m = 0; m < 34; ++m)
        EXPECT_NEAR(aWeightingDb(exactFrequency(m)), kClass1[m].goal, 0.05) << kClass1[m].nominal;
}

struct RateCase {
    const char* name;
    float rate;
};

class LoudnessResponse : public ::testing::TestWithParam<RateCase> {};

// Steady sines at every one-third-octave frequency from 10 Hz up to the highest below 0.45 times
// the rate, read relative to 1 kHz, against the curve with the class 1 limits.
TEST_P(LoudnessResponse, InsideClass1AtEveryBandBelowTheRatesLimit) {
    const double fs = GetParam().rate;
    EngineHarness h(GetParam().rate);
    ASSERT_EQ(h.inspect().settings().method.load(), 1);
    constexpr double kSeconds = 4.0;
    const std::int32_t reference = steadyLoudness(h, 1000.0, fs, kSeconds);
    ASSERT_GT(reference, 0);
    double worst = 0.0, worstAt = 0.0, worstLow = 0.0;
    for (int m = 0; m < 34; ++m) {
        const double f = exactFrequency(m);
        if (f >= 0.45 * fs) break;
        const double measured = relativeDb(steadyLoudness(h, f, fs, kSeconds), reference);
        const double deviation = measured - aWeightingDb(f);
        EXPECT_LE(deviation, kClass1[m].above) << kClass1[m].nominal << " Hz reads " << measured;
        EXPECT_GE(deviation, -kClass1[m].below) << kClass1[m].nominal << " Hz reads " << measured;
        if (std::fabs(deviation) > std::fabs(worst)) {
            worst = deviation;
            worstAt = kClass1[m].nominal;
        }
        if (f < 1000.0 && std::fabs(deviation) > std::fabs(worstLow)) worstLow = deviation;
    }
    std::printf("[ response ] %s: largest deviation %+.2f dB at %g Hz, below 1 kHz %+.2f dB\n", GetParam().name, worst,
                worstAt, worstLow);
}

INSTANTIATE_TEST_SUITE_P(Rates, LoudnessResponse,
                         ::testing::Values(RateCase{"Rate44100", 44100.0f}, RateCase{"Rate48000", 48000.0f},
                                           RateCase{"Rate50000", 50000.0f}, RateCase{"Rate88200", 88200.0f},
                                           RateCase{"Rate96000", 96000.0f}, RateCase{"Rate110000", 110000.0f},
                                           RateCase{"Rate176400", 176400.0f}, RateCase{"Rate192000", 192000.0f},
                                           RateCase{"Rate200000", 200000.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

// The unweighted method (RMS): flat from 20 Hz to 20 kHz within 0.05 dB of the 1 kHz reading.
TEST(FlatResponse, EverySineFrom20HzTo20kHzReadsLike1kHz) {
    for (float rate : {44100.0f, 48000.0f, 96000.0f, 192000.0f}) {
        const double fs = rate;
        EngineHarness h(rate);
        h.setParameter(kParamMethod, 1.0f);  // "RMS"
        ASSERT_EQ(h.inspect().settings().method.load(), 0);
        const std::int32_t reference = steadyLoudness(h, 1000.0, fs, 4.0);
        for (double f : {20.0, 31.5, 63.0, 100.0, 250.0, 2000.0, 5000.0, 10000.0, 16000.0, 20000.0})
            EXPECT_NEAR(relativeDb(steadyLoudness(h, f, fs, 4.0), reference), 0.0, 0.05) << f << " Hz at " << fs;
    }
}

// The two methods differ by the weighting alone: a 100 Hz sine reads its A-weight (-19.1 dB) lower
// under Leq(A) than under RMS, and 1 kHz the same under both.
TEST(LoudnessMethods, DifferByTheWeightingAlone) {
    EngineHarness h;
    const auto reading = [&](float method, double f) {
        h.setParameter(kParamMethod, method);
        return steadyLoudness(h, f, 44100.0, 4.0);
    };
    EXPECT_NEAR(relativeDb(reading(2.0f, 100.0), reading(1.0f, 100.0)), aWeightingDb(exactFrequency(10)), 0.3);
    EXPECT_NEAR(relativeDb(reading(2.0f, 1000.0), reading(1.0f, 1000.0)), 0.0, 0.02);
}

// Two sines of one frequency a phase φ apart have the same sign for a fraction 1 − φ/π of the
// time, so the sign correlation settles at 1 − 2φ/π. 997 Hz sweeps the sampling phase over the
// smoothing time, so the count is not quantised by a whole number of samples per period.
TEST(SignCorrelation, TwoSinesAPhaseApartReadOneMinusTwoPhiOverPi) {
    const double fs = 48000.0;
    for (double phi : {0.0, kPi / 8, kPi / 4, kPi / 3, kPi / 2, 2 * kPi / 3, 3 * kPi / 4, 7 * kPi / 8, kPi}) {
        EngineHarness h(48000.0f);
        const int frames = static_cast<int>(2.0 * fs);
        const std::vector<float> l = sine(997.0, 0.5, fs, frames), r = sine(997.0, 0.5, fs, frames, -phi);
        h.process(l.data(), r.data(), frames);
        EXPECT_NEAR(h.inspect().correlation(), 1.0 - 2.0 * phi / kPi, 0.02) << "phase " << phi;
    }
}

}  // namespace
