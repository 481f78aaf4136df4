#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "EngineHarness.h"
#include "PinkNoise.h"

namespace {

// The seed is process-wide; every test here starts it as at library load.
class Noise : public ::testing::Test {
protected:
    void SetUp() override { PinkNoise::randomSeed = PinkNoise::kInitialSeed; }
};

TEST_F(Noise, FirstValuesOfAFreshEightRowGenerator) {
    PinkNoise g;
    g.initialise(8);
    const double expected[] = {-0.10281581, 0.07513718, 0.07258638, -0.01266374};
    for (double e : expected) EXPECT_NEAR(g.generate(), e, 5e-9);
}

TEST_F(Noise, StaysInsideMinusOneToOne) {
    PinkNoise g;
    g.initialise(8);
    for (int i = 0; i < 200000; ++i) {
        const float v = g.generate();
        ASSERT_GE(v, -1.0f);
        ASSERT_LT(v, 1.0f);
    }
}

// An engine generating plain (not band-passed) calibration noise on the given routing.
class CalibrationNoise : public Noise {
protected:
    void configure(EngineHarness& h, float routing, float kxx) {
        h.setParameter(kParamNoiseType, 0.0f);
        h.setParameter(kParamKxx, kxx);
        h.setParameter(kParamCalibration, routing);
        h.engine().reset();
        PinkNoise::randomSeed = PinkNoise::kInitialSeed;
    }
};

TEST_F(CalibrationNoise, BothChannelsDrawAlternatelyLeftFirst) {
    EngineHarness h;
    configure(h, 3.0f, 0.0f);
    h.processConstant(0.5f, 0.5f, 4);
    EXPECT_NEAR(h.outLeft()[0], 0.37 * -0.10281581, 1e-8);
    EXPECT_NEAR(h.outRight()[0], 0.37 * 0.08992268, 1e-8);
}

TEST_F(CalibrationNoise, LeftOnlyLeavesRightSilentAndItsGeneratorUntouched) {
    EngineHarness h;
    configure(h, 1.0f, 0.0f);
    h.processConstant(0.5f, 0.5f, 300);
    PinkNoise solo;
    solo.initialise(8);
    std::vector<float> expected;
    PinkNoise::randomSeed = PinkNoise::kInitialSeed;
    for (int i = 0; i < 300; ++i) expected.push_back(solo.generate());
    for (int i = 0; i < 300; ++i) {
        EXPECT_NEAR(h.outLeft()[static_cast<std::size_t>(i)], 0.37 * double(expected[static_cast<std::size_t>(i)]),
                    1e-8);
        EXPECT_EQ(h.outRight()[static_cast<std::size_t>(i)], 0.0f);
    }
    // Switched to the right, its generator starts from its first row state.
    h.setParameter(kParamCalibration, 2.0f);
    PinkNoise fresh;
    fresh.initialise(8);
    const std::uint32_t seed = PinkNoise::randomSeed;
    const float first = fresh.generate();
    PinkNoise::randomSeed = seed;
    h.processConstant(0.5f, 0.5f, 1);
    EXPECT_NEAR(h.outRight()[0], 0.37 * double(first), 1e-8);
    EXPECT_EQ(h.outLeft()[0], 0.0f);
}

TEST_F(CalibrationNoise, GainFollowsTheKScale) {
    struct Case {
        float kxx;
        double db;
    };
    std::vector<float> plain;
    {
        EngineHarness h;
        configure(h, 3.0f, 0.0f);
        h.processConstant(0.0f, 0.0f, 2048);
        plain = h.outLeft();
    }
    for (const Case c : {Case{1.0f, 0.0}, Case{2.0f, 6.0206}, Case{3.0f, 8.0056}}) {
        EngineHarness h;
        configure(h, 3.0f, c.kxx);
        h.processConstant(0.0f, 0.0f, 2048);
        double e0 = 0.0, e1 = 0.0;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            e0 += double(plain[i]) * double(plain[i]);
            e1 += double(h.outLeft()[i]) * double(h.outLeft()[i]);
        }
        EXPECT_NEAR(10.0 * std::log10(e1 / e0), c.db, 1e-3) << c.kxx;
    }
}

TEST_F(CalibrationNoise, MetersMeasureTheNoiseNotTheInput) {
    EngineHarness h;
    configure(h, 3.0f, 0.0f);
    h.processConstant(0.99f, 0.99f, 4096);
    EXPECT_LT(h.readings().maxLevel[0].load(), 0.37 * 8388608);
    EXPECT_GT(h.readings().maxLevel[0].load(), 0.05 * 8388608);
}

struct RoutingCase {
    const char* name;
    float routing;
};

class SilentRoutingTest : public CalibrationNoise, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(SilentRoutingTest, OutputsCarrySilenceNotStaleBuffers) {
    for (float noiseType : {0.0f, 1.0f}) {
        EngineHarness h;
        configure(h, 3.0f, 0.0f);
        h.setParameter(kParamNoiseType, noiseType);
        h.processConstant(0.3f, 0.3f, 3000);  // fills the noise buffers
        h.setParameter(kParamCalibration, GetParam().routing);
        h.processConstant(0.7f, -0.7f, 3000);
        for (std::size_t i = 0; i < 3000; ++i) {
            ASSERT_EQ(h.outLeft()[i], 0.0f) << i;
            ASSERT_EQ(h.outRight()[i], 0.0f) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Routing, SilentRoutingTest,
                         ::testing::Values(RoutingCase{"AboveThree", 4.0f}, RoutingCase{"Negative", -1.0f}),
                         [](const auto& param) { return param.param.name; });

}  // namespace

namespace {

TEST_F(Noise, ReservedSeedsContinueTheSharedSequence) {
    std::uint32_t step = PinkNoise::kInitialSeed;
    std::vector<std::uint32_t> expected;
    for (int i = 0; i < 1000; ++i) expected.push_back(step = step * 196314165u + 907633515u);
    for (std::uint32_t n : {0u, 1u, 7u, 8u, 9u, 999u}) {
        EXPECT_EQ(PinkNoise::advance(PinkNoise::kInitialSeed, n), n ? expected[n - 1] : PinkNoise::kInitialSeed);
    }
    std::vector<std::uint32_t> filled(1000);
    PinkNoise::fillSeeds(PinkNoise::kInitialSeed, filled.data(), 997);
    for (std::size_t i = 0; i < 997; ++i) ASSERT_EQ(filled[i], expected[i]) << i;

    EXPECT_EQ(PinkNoise::reserveSeeds(10), PinkNoise::kInitialSeed);
    EXPECT_EQ(PinkNoise::randomSeed.load(), expected[9]);
    EXPECT_EQ(PinkNoise::reserveSeeds(3), expected[9]);
}

TEST_F(Noise, StepCountsMatchWhatTheGeneratorDraws) {
    for (int count : {1, 254, 255, 256, 257, 1024, 3001}) {
        PinkNoise g;
        g.initialise(8);
        for (int warm = 0; warm < count % 97; ++warm) (void)g.generate();
        const std::uint32_t steps = g.seedSteps(count);
        const std::uint32_t before = PinkNoise::randomSeed.load();
        for (int i = 0; i < count; ++i) (void)g.generate();
        EXPECT_EQ(PinkNoise::advance(before, steps), PinkNoise::randomSeed.load()) << count;
    }
}

// Engines on different audio threads draw disjoint parts of the shared sequence.
TEST_F(Noise, ConcurrentReservationsNeverOverlap) {
    constexpr int kPerThread = 2000;
    std::vector<std::uint32_t> starts[2];
    std::thread threads[2];
    for (int t = 0; t < 2; ++t)
        threads[t] = std::thread([&, t] {
            for (int i = 0; i < kPerThread; ++i) starts[t].push_back(PinkNoise::reserveSeeds(5));
        });
    for (auto& t : threads) t.join();
    std::vector<std::uint32_t> all(starts[0]);
    all.insert(all.end(), starts[1].begin(), starts[1].end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(PinkNoise::randomSeed.load(), PinkNoise::advance(PinkNoise::kInitialSeed, 5u * 2 * kPerThread));
}

}  // namespace
