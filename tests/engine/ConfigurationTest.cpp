#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "EngineHarness.h"
#include "WeightingCoefficients.h"

namespace {

TEST(Construction, DefaultsAppliedOnceEachThenOneReset) {
    EngineHarness h;
    APluginEngineProbe& in = h.inspect();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(in.parameterChangeCount()[i], 1) << "parameter " << i;
    EXPECT_EQ(in.parameterChangesBeforeFirstReset(), 6);
    EXPECT_EQ(in.resetCount(), 1);
    // Program 0: Calibration 0, Overs 2, Kxx 0, Method 2, Peakhold 0, Noise Type 1.
    EXPECT_EQ(in.settings().calibration.load(), 0);
    EXPECT_EQ(in.settings().overs.load(), 2);
    EXPECT_EQ(in.oversLength(), 3);
    EXPECT_EQ(in.settings().kMode.load(), 3);
    EXPECT_EQ(in.settings().method.load(), 1);
    EXPECT_EQ(in.settings().peakHold.load(), 0);
    EXPECT_EQ(in.bandPassNoise(), 1);
    EXPECT_EQ(in.noiseLevel(), 0.37);
    EXPECT_EQ(in.sampleRate(), 44100);
    EXPECT_EQ(in.noisePosition(), 0);
    EXPECT_EQ(in.firstNoiseBlock(), 1);
    EXPECT_NE(in.kernelSpectrum()[1], 0.0);
}

struct ParameterCase {
    const char* name;
    int index;
    float value;
    std::function<void(APluginEngineProbe&)> check;
};

class ParameterMappingTest : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(ParameterMappingTest, DerivesTheEngineSetting) {
    EngineHarness h;
    h.setParameter(GetParam().index, GetParam().value);
    h.inspect().takeRequests();
    GetParam().check(h.inspect());
}

INSTANTIATE_TEST_SUITE_P(
    Values, ParameterMappingTest,
    ::testing::Values(
        ParameterCase{"Overs0", 1, 0.0f, [](auto& in) { EXPECT_EQ(in.oversLength(), 1); }},
        ParameterCase{"Overs8", 1, 8.0f, [](auto& in) { EXPECT_EQ(in.oversLength(), 9); }},
        ParameterCase{"OversOS", 1, 9.0f, [](auto& in) { EXPECT_EQ(in.oversLength(), 1); }},
        ParameterCase{"OversFractionTruncated", 1, 4.9f, [](auto& in) { EXPECT_EQ(in.oversLength(), 5); }},
        ParameterCase{"OversNegative", 1, -3.0f, [](auto& in) { EXPECT_EQ(in.oversLength(), 1); }},
        ParameterCase{"KxxNone", 2, 0.0f,
                      [](auto& in) {
                          EXPECT_EQ(in.settings().kMode.load(), 3);
                          EXPECT_EQ(in.noiseLevel(), 0.37);
                      }},
        ParameterCase{"KxxK20", 2, 1.0f,
                      [](auto& in) {
                          EXPECT_EQ(in.settings().kMode.load(), 2);
                          EXPECT_EQ(in.noiseLevel(), 0.37);
                      }},
        ParameterCase{"KxxK14", 2, 2.0f,
                      [](auto& in) {
                          EXPECT_EQ(in.settings().kMode.load(), 1);
                          EXPECT_EQ(in.noiseLevel(), 0.74);
                      }},
        ParameterCase{"KxxK12", 2, 3.0f,
                      [](auto& in) {
                          EXPECT_EQ(in.settings().kMode.load(), 0);
                          EXPECT_EQ(in.noiseLevel(), 0.93);
                      }},
        ParameterCase{"KxxOutOfRangeKeepsNoiseLevel", 2, 7.0f,
                      [](auto& in) {
                          EXPECT_EQ(in.settings().kMode.load(), -4);
                          EXPECT_EQ(in.noiseLevel(), 0.37);
                      }},
        ParameterCase{"KxxHugeDoesNotOverflow", 2, -3e9f,
                      [](auto& in) { EXPECT_EQ(in.settings().kMode.load(), std::numeric_limits<int>::max()); }},
        ParameterCase{"Method1", 3, 1.0f, [](auto& in) { EXPECT_EQ(in.settings().method.load(), 0); }},
        ParameterCase{"Method1_5", 3, 1.5f, [](auto& in) { EXPECT_EQ(in.settings().method.load(), 0); }},
        ParameterCase{"Method2", 3, 2.0f, [](auto& in) { EXPECT_EQ(in.settings().method.load(), 1); }},
        ParameterCase{"Calibration3", 0, 3.0f, [](auto& in) { EXPECT_EQ(in.settings().calibration.load(), 3); }},
        ParameterCase{"CalibrationNaN", 0, std::nanf(""),
                      [](auto& in) { EXPECT_EQ(in.settings().calibration.load(), 0); }},
        ParameterCase{"Peakhold1", 4, 1.0f, [](auto& in) { EXPECT_EQ(in.settings().peakHold.load(), 1); }},
        ParameterCase{"NoiseType0_5", 5, 0.5f, [](auto& in) { EXPECT_EQ(in.bandPassNoise(), 0); }},
        ParameterCase{"NoiseType0_6", 5, 0.6f, [](auto& in) { EXPECT_EQ(in.bandPassNoise(), 1); }}),
    [](const auto& param) { return param.param.name; });

TEST(ParameterMapping, IndicesOutsideTheSixAreIgnored) {
    EngineHarness h;
    h.engine().parameterChanged(6, 1.0f);
    h.engine().parameterChanged(-1, 1.0f);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(h.inspect().parameterChangeCount()[i], 1);
}

struct ClearCase {
    const char* name;
    int index;
    float value;
    bool clears;
};

class ClearingTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearingTest, ClearsHoldsMaximaMeanSquaresAndCorrelationOrNothing) {
    EngineHarness h;
    h.processConstant(0.5f, -0.25f, 4410);
    APluginEngineProbe& in = h.inspect();
    const double envelope = in.peakEnvelope()[0];
    const double history = in.weightingInput()[0][0];
    h.setParameter(GetParam().index, GetParam().value);
    in.takeRequests();
    const bool cleared = GetParam().clears;
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(in.holdValue()[m] == 0, cleared) << m;
        EXPECT_EQ(in.maxValue()[m] == 0, cleared) << m;
    }
    EXPECT_EQ(in.meanSquare()[0] == 0.0 && in.meanSquare()[1] == 0.0, cleared);
    EXPECT_EQ(in.correlation() == 0.0, cleared);
    // Never cleared by a parameter change: envelopes and filter histories.
    EXPECT_EQ(in.peakEnvelope()[0], envelope);
    EXPECT_EQ(in.weightingInput()[0][0], history);
}

INSTANTIATE_TEST_SUITE_P(Parameters, ClearingTest,
                         ::testing::Values(ClearCase{"Calibration", 0, 0.0f, true}, ClearCase{"Kxx", 2, 1.0f, true},
                                           ClearCase{"Method", 3, 2.0f, true}, ClearCase{"Overs", 1, 3.0f, false},
                                           ClearCase{"Peakhold", 4, 1.0f, false},
                                           ClearCase{"NoiseType", 5, 0.0f, false}),
                         [](const auto& param) { return param.param.name; });

TEST(Clearing, ReadoutClearOfOversCountersWaitsForTheAudioThread) {
    EngineHarness h;
    h.setParameter(kParamOvers, 0);
    h.processConstant(1.0f, 1.0f, 1);
    ASSERT_EQ(h.inspect().oversCounter()[0], 1);
    h.engine().clearOversCounters();
    EXPECT_EQ(h.inspect().oversCounter()[0], 1);  // the user-interface thread writes nothing the audio thread owns
    h.processConstant(0.0f, 0.0f, 16);
    EXPECT_EQ(h.inspect().oversCounter()[0], 0);
    EXPECT_EQ(h.inspect().oversCounter()[1], 0);
    EXPECT_EQ(h.readings().oversCount[0].load(), 0);
}

struct RateCase {
    const char* name;
    float hostRate;
    int wholeRate;
    bool stored;  // the rate has a stored set; otherwise the curve is computed for it
};

class RateSetTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateSetTest, UsesTheStoredSetOrTheCurveComputedForTheRate) {
    const RateCase& c = GetParam();
    EngineHarness h(c.hostRate);
    EXPECT_EQ(h.inspect().sampleRate(), c.wholeRate);
    const WeightingCoefficients::Set* stored = WeightingCoefficients::stored(c.wholeRate);
    ASSERT_EQ(stored != nullptr, c.stored);
    const WeightingCoefficients::Set expected = stored ? *stored : WeightingCoefficients::compute(c.wholeRate);
    for (int k = 0; k < 13; ++k) EXPECT_EQ(h.inspect().weighting()[k], expected[static_cast<std::size_t>(k)]) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Rates, RateSetTest,
    ::testing::Values(RateCase{"Fraction", 44100.7f, 44100, true}, RateCase{"Near44100", 44056.0f, 44056, false},
                      RateCase{"Above192000", 200000.0f, 200000, false},
                      RateCase{"Exactly192000", 192000.0f, 192000, false},
                      RateCase{"Exactly176400", 176400.0f, 176400, false},
                      RateCase{"Lowest11025", 11025.0f, 11025, true}, RateCase{"Rate48000", 48000.0f, 48000, true},
                      RateCase{"Rate96000", 96000.0f, 96000, true}, RateCase{"Rate110000", 110000.0f, 110000, false}),
    [](const auto& param) { return param.param.name; });

TEST(SampleRate, UnusableRateKeepsThePreviousOne) {
    EngineHarness h(48000.0f);
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity(), 0.0f, -44100.0f, 0.5f, 1e20f}) {
        h.setSampleRate(bad);
        h.resume();
        EXPECT_EQ(h.inspect().sampleRate(), 48000) << bad;
        EXPECT_TRUE(std::isfinite(h.inspect().releaseCoefficient()));
    }
}

TEST(SampleRate, BelowTheLowestBandTheCurveIsComputedForTheRate) {
    EngineHarness h(8000.0f);
    const WeightingCoefficients::Set expected = WeightingCoefficients::compute(8000.0);
    for (int k = 0; k < 13; ++k) EXPECT_EQ(h.inspect().weighting()[k], expected[static_cast<std::size_t>(k)]);
    // A steady 1 kHz tone at 8 kHz reads close to the 1 kHz reading at 44.1 kHz.
    const std::vector<float> s = sine(1000.0, 0.5, 8000.0, 8000);
    for (int i = 0; i < 10; ++i) h.process(s.data(), s.data(), 8000);
    EXPECT_NEAR(h.readings().maxLevel[2].load(), 1.414 * 0.5 * 8388608, 1.414 * 0.5 * 8388608 * 0.02);
}

TEST(Reset, ClearsCountersPendingOversEnvelopesAndHistories) {
    EngineHarness h;
    h.setParameter(kParamOvers, 0);
    APluginEngineProbe& in = h.inspect();
    h.processConstant(1.0f, 1.0f, 10);
    const std::vector<float> s = sine(500.0, 0.5, 44100.0, 441);
    h.process(s.data(), s.data(), 441);
    ASSERT_GT(in.oversCounter()[0], 0);
    in.overPending()[1] = 1;
    in.fullScaleRun()[0] = 2;
    h.engine().reset();
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(in.oversCounter()[c], 0);
        EXPECT_EQ(in.overPending()[c], 0);
        EXPECT_EQ(in.fullScaleRun()[c], 0);
        EXPECT_EQ(in.peakEnvelope()[c], 0.0);
        EXPECT_EQ(in.meanSquare()[c], 0.0);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(in.weightingInput()[c][k], 0.0);
            EXPECT_EQ(in.weightingOutput()[c][k], 0.0);
        }
    }
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(in.holdValue()[m], 0);
        EXPECT_EQ(in.maxValue()[m], 0);
        EXPECT_NE(in.holdTime()[m], 0);  // kept
    }
    EXPECT_EQ(in.correlation(), 0.0);
}

TEST(Reset, PutsOutBothClipLampsOfTheDisplay) {
    EngineHarness h;
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(h.clipLamp(c).value, 0.0f);  // the start-up reset
        EXPECT_EQ(h.clipLamp(c).sets, 1);
    }
    h.processConstant(1.0f, -1.0f, 8);  // lamps are lit by the display, never by a block
    h.engine().reset();
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(h.clipLamp(c).value, 0.0f);
        EXPECT_EQ(h.clipLamp(c).sets, 2);
    }
}

}  // namespace
