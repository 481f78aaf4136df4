#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "EngineHarness.h"

namespace {

struct BadSample {
    const char* name;
    float value;
};

// One absurd sample inside ordinary programme.
void processWithBadSample(EngineHarness& h, float bad) {
    std::vector<float> l(512, 0.1f), r(512, 0.1f);
    l[100] = bad;
    h.process(l.data(), r.data(), 512);
    for (int m = 0; m < 4; ++m) {
        EXPECT_GE(h.readings().maxLevel[m].load(), 0) << m;
        EXPECT_LE(h.readings().holdPos[m].load(), 500) << m;
        EXPECT_LE(h.readings().barPos[m].load(), 500) << m;
    }
}

class NonFiniteSampleTest : public ::testing::TestWithParam<BadSample> {};

// The meters read the sample (saturated) and then start over instead of staying at inf or NaN.
TEST_P(NonFiniteSampleTest, RestartsTheChannelState) {
    EngineHarness h;
    processWithBadSample(h, GetParam().value);
    const std::vector<float> s = sine(1000.0, 0.5, 44100.0, 44100);
    h.engine().clearMeasurements();
    h.process(s.data(), s.data(), 44100);
    APluginEngineProbe& in = h.inspect();
    for (int c = 0; c < 2; ++c) {
        EXPECT_TRUE(std::isfinite(in.peakEnvelope()[c]));
        EXPECT_TRUE(std::isfinite(in.meanSquare()[c]));
    }
    EXPECT_NEAR(h.readings().maxLevel[0].load(), 0.5 * 8388608, 0.01 * 8388608);
    EXPECT_EQ(h.readings().maxLevel[0].load(), h.readings().maxLevel[1].load());
    EXPECT_NEAR(h.readings().maxLevel[2].load(), h.readings().maxLevel[3].load(), 0.02 * 8388608);
}

INSTANTIATE_TEST_SUITE_P(Values, NonFiniteSampleTest,
                         ::testing::Values(BadSample{"PlusInf", std::numeric_limits<float>::infinity()},
                                           BadSample{"MinusInf", -std::numeric_limits<float>::infinity()},
                                           BadSample{"NaN", std::numeric_limits<float>::quiet_NaN()}),
                         [](const auto& param) { return param.param.name; });

class HugeSampleTest : public ::testing::TestWithParam<BadSample> {};

// A finite sample beyond the integer range saturates; the envelope then falls at its usual rate.
TEST_P(HugeSampleTest, SaturatesAndDecays) {
    EngineHarness h;
    processWithBadSample(h, GetParam().value);
    EXPECT_EQ(h.readings().maxLevel[0].load(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(h.readings().barPos[0].load(), 500);
    const double before = h.inspect().peakEnvelope()[0];
    h.processConstant(0.0f, 0.0f, 3 * 44100);
    EXPECT_TRUE(std::isfinite(h.inspect().meanSquare()[0]));
    EXPECT_NEAR(h.inspect().peakEnvelope()[0] / before, 0.01, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Values, HugeSampleTest,
                         ::testing::Values(BadSample{"TwoHundredFiftySix", 256.0f}, BadSample{"Minus1e30", -1e30f},
                                           BadSample{"FloatMax", std::numeric_limits<float>::max()}),
                         [](const auto& param) { return param.param.name; });

TEST(BadSamples, HugeValueSaturatesTheAllTimeMaximum) {
    EngineHarness h;
    h.processConstant(1e10f, 0.0f, 8);
    EXPECT_EQ(h.readings().maxLevel[0].load(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(h.readings().barPos[0].load(), 500);
}

TEST(BadSamples, NaNReadsAsSilence) {
    EngineHarness h;
    h.processConstant(std::numeric_limits<float>::quiet_NaN(), 0.0f, 64);
    EXPECT_EQ(h.readings().maxLevel[0].load(), 0);
    EXPECT_EQ(h.readings().oversCount[0].load(), 0);
}

TEST(Buffers, MissingBuffersNeverCrash) {
    EngineHarness h;
    float a[8] = {}, b[8] = {};
    float* both[2] = {a, b};
    float* halfMissing[2] = {a, nullptr};
    h.engine().process(both, nullptr, 8);
    h.engine().process(both, halfMissing, 8);
    h.engine().process(halfMissing, halfMissing, 8);
    h.engine().process(nullptr, both, 8);
    h.setParameter(kParamCalibration, 3.0f);
    h.engine().process(nullptr, both, 8);
    h.engine().process(nullptr, halfMissing, 8);
    SUCCEED();
}

TEST(Buffers, MissingInputReadsAsSilence) {
    EngineHarness h;
    float a[8] = {1, 1, 1, 1, 1, 1, 1, 1}, b[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    float x[8] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    float* out[2] = {a, b};
    float* in[2] = {x, nullptr};
    h.engine().process(in, out, 8);
    EXPECT_EQ(a[3], 0.5f);
    EXPECT_EQ(b[3], 0.0f);
    h.engine().process(nullptr, out, 8);
    EXPECT_EQ(a[3], 0.0f);
}

TEST(Buffers, SeparateInputAndOutputBuffersPassThroughExactly) {
    EngineHarness h;
    const std::vector<float> s = sine(1234.0, 0.8, 44100.0, 777);
    std::vector<float> l(s), r(s), outL(777, 9.0f), outR(777, 9.0f);
    for (float& v : r) v = -v;
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {outL.data(), outR.data()};
    h.engine().process(in, out, 777);
    EXPECT_EQ(outL, l);
    EXPECT_EQ(outR, r);
}

// Hosts that hand one buffer twice: the meters read what the outputs hold once the block is written
// (channel by channel, left first), not what the inputs held.
struct AliasCase {
    const char* name;
    bool sharedOutput;  // else the left output is the right input
};

class AliasedBuffersTest : public ::testing::TestWithParam<AliasCase> {};

TEST_P(AliasedBuffersTest, MetersReadWhatIsOutput) {
    EngineHarness h;
    std::vector<float> a(64, 0.25f), b(64, 0.5f), c(64, 0.0f);
    float* in[2] = {a.data(), b.data()};
    float* out[2] = {GetParam().sharedOutput ? c.data() : b.data(), c.data()};
    h.engine().process(in, out, 64);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ(h.readings().maxLevel[ch].load(),
                  static_cast<std::int32_t>(static_cast<double>(out[ch][63]) * 8388608.0))
            << ch;
}

INSTANTIATE_TEST_SUITE_P(Buffers, AliasedBuffersTest,
                         ::testing::Values(AliasCase{"SharedOutput", true}, AliasCase{"LeftOutputIsRightInput", false}),
                         [](const auto& param) { return param.param.name; });

TEST(Editorless, EngineWithoutEditorMeasuresAndDoesNotPublish) {
    APluginEngine engine(nullptr);
    engine.reset();
    float a[64], b[64];
    for (int i = 0; i < 64; ++i) a[i] = b[i] = (i % 2) ? 1.0f : -1.0f;
    float* io[2] = {a, b};
    engine.process(io, io, 64);
    APluginEngineProbe in(engine);
    EXPECT_GT(in.maxValue()[0], 8000000);
    EXPECT_EQ(in.overPending()[0], 1);  // stays pending without an editor to publish to
}

}  // namespace
