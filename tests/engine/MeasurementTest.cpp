#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EngineHarness.h"

namespace {

constexpr float kFull = 1.0f;
constexpr float kJustFull = 8388607.0f / 8388608.0f;
constexpr float kBelowFull = 8388606.0f / 8388608.0f;

struct OversCase {
    const char* name;
    float oversParameter;
    std::vector<float> samples;
    int expected;
};

class OversTest : public ::testing::TestWithParam<OversCase> {};

TEST_P(OversTest, CountsRunsOfFullScaleSamples) {
    const OversCase& c = GetParam();
    EngineHarness h;
    h.setParameter(kParamOvers, c.oversParameter);
    const std::vector<float> quiet(c.samples.size(), 0.0f);
    h.process(c.samples.data(), quiet.data(), static_cast<int>(c.samples.size()));
    EXPECT_EQ(h.inspect().oversCounter()[0], c.expected);
    EXPECT_EQ(h.inspect().oversCounter()[1], 0);
    EXPECT_EQ(h.readings().oversCount[0].load(), c.expected);
    EXPECT_EQ(h.readings().clipPending[0].load(), c.expected > 0 ? 1 : 0);
    EXPECT_EQ(h.readings().clipPending[1].load(), 0);
}

const float F = kFull, h_ = 0.5f;
INSTANTIATE_TEST_SUITE_P(Runs, OversTest,
                         ::testing::Values(OversCase{"PlusOne", 0, {F}, 1}, OversCase{"MinusOne", 0, {-F}, 1},
                                           OversCase{"JustFullScale", 0, {kJustFull}, 1},
                                           OversCase{"OneStepBelow", 0, {kBelowFull}, 0},
                                           OversCase{"LengthOneTwoSeparate", 0, {F, h_, -F}, 2},
                                           OversCase{"LengthOneLongRunOnce", 0, {F, F, F, F}, 1},
                                           OversCase{"LengthThreeFiveInARow", 2, {F, F, F, F, F}, 1},
                                           OversCase{"LengthThreeTwoRuns", 2, {F, F, F, h_, F, F, F}, 2},
                                           OversCase{"LengthThreeTooShort", 2, {F, F, h_, F, F}, 0},
                                           OversCase{"LengthNineExactly", 8, {F, F, F, F, F, F, F, F, F}, 1},
                                           OversCase{"LengthNineEightOnly", 8, {F, F, F, F, F, F, F, F}, 0},
                                           OversCase{"OsCountsLikeOne", 9, {F, h_, F}, 2}),
                         [](const auto& param) { return param.param.name; });

TEST(Overs, RunCarriesAcrossBlocks) {
    EngineHarness h;
    h.setParameter(kParamOvers, 2);  // length 3
    h.processConstant(kFull, 0.0f, 2);
    EXPECT_EQ(h.inspect().oversCounter()[0], 0);
    h.processConstant(kFull, 0.0f, 1);
    EXPECT_EQ(h.inspect().oversCounter()[0], 1);
}

TEST(Overs, CounterStopsAt9999ButStillFlagsOvers) {
    EngineHarness h;
    h.setParameter(kParamOvers, 0);
    std::vector<float> l(2 * 10005);
    for (std::size_t i = 0; i < l.size(); i += 2) l[i] = kFull;
    const std::vector<float> r(l.size(), 0.0f);
    h.process(l.data(), r.data(), static_cast<int>(l.size()));
    EXPECT_EQ(h.inspect().oversCounter()[0], 9999);
    h.readings().clipPending[0] = 0;
    h.processConstant(kFull, 0.0f, 1);
    EXPECT_EQ(h.inspect().oversCounter()[0], 9999);
    EXPECT_EQ(h.readings().clipPending[0].load(), 1);
}

TEST(Levels, FullScaleSineReadsPeakAndLoudness) {
    EngineHarness h;
    const int frames = 44100;
    const std::vector<float> s = sine(1000.0, 1.0, 44100.0, frames);
    for (int second = 0; second < 10; ++second) h.process(s.data(), s.data(), frames);
    const int peak = h.readings().maxLevel[0].load();
    EXPECT_NEAR(peak, 8388608, 8388608 * 1e-3);
    EXPECT_NEAR(h.readings().maxLevel[2].load(), 1.414 * 8388608, 1.414 * 8388608 * 5e-3);
    EXPECT_EQ(h.readings().maxLevel[2].load(), h.readings().maxLevel[3].load());
}

struct CorrelationCase {
    const char* name;
    float rightGain;  // right = gain * left
    bool silent;
    double expected;
};

class CorrelationTest : public ::testing::TestWithParam<CorrelationCase> {};

TEST_P(CorrelationTest, ApproachesItsLimit) {
    const CorrelationCase& c = GetParam();
    EngineHarness h;
    const int frames = 2 * 44100;
    std::vector<float> l = c.silent ? std::vector<float>(frames, 0.0f) : sine(441.0, 0.5, 44100.0, frames);
    std::vector<float> r(l);
    for (float& v : r) v *= c.rightGain;
    h.process(l.data(), r.data(), frames);
    EXPECT_NEAR(h.inspect().correlation(), c.expected, 1e-3);
    if (c.silent) {
        EXPECT_EQ(h.readings().maxLevel[2].load(), 0);
        EXPECT_EQ(h.readings().maxLevel[3].load(), 0);
        EXPECT_EQ(h.readings().correlationShown.load(), 0);
    } else {
        EXPECT_EQ(h.readings().correlationShown.load(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, CorrelationTest,
                         ::testing::Values(CorrelationCase{"Silence", 1.0f, true, 1.0},
                                           CorrelationCase{"Identical", 1.0f, false, 1.0},
                                           CorrelationCase{"Opposite", -1.0f, false, -1.0}),
                         [](const auto& param) { return param.param.name; });

TEST(Ballistics, CoefficientsAt44100) {
    EngineHarness h;
    EXPECT_NEAR(h.inspect().releaseCoefficient(), 0.99996519206, 1e-11);
    EXPECT_EQ(h.inspect().meanSquareCoefficient(), h.inspect().releaseCoefficient());
    EXPECT_NEAR(h.inspect().correlationCoefficient(), 0.99982597243, 1e-11);
}

TEST(Ballistics, PeakFallsFortyDecibelsInThreeSeconds) {
    EngineHarness h;
    h.processConstant(0.5f, 0.5f, 1);
    const double start = h.inspect().peakEnvelope()[0];
    h.processConstant(0.0f, 0.0f, 3 * 44100);
    EXPECT_NEAR(h.inspect().peakEnvelope()[0] / start, 0.01, 1e-6);
}

}  // namespace
