// The vector loop against the plain reference: ten seconds of varied programme in mixed block
// sizes, every piece of state compared bit for bit after every block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "EngineHarness.h"
#include "ReferenceMeter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Programme sections of about half a second: tones, noise, clipping, silence, inverted and
// one-sided channels, DC, an occasional sample far beyond full scale, and a few non-finite ones.
void makeProgramme(std::vector<float>& l, std::vector<float>& r, int frames) {
    std::mt19937 rng(1234);
    std::normal_distribution<float> noise(0.0f, 0.2f);
    l.resize(static_cast<std::size_t>(frames));
    r.resize(static_cast<std::size_t>(frames));
    const double fs = 44100.0;
    for (int i = 0; i < frames; ++i) {
        const int section = (i / 22050) % 10;
        const double t = i / fs;
        double a = 0.0, b = 0.0;
        switch (section) {
            case 0: a = 0.7 * std::sin(2 * kPi * 1000 * t); b = 0.3 * std::sin(2 * kPi * 60 * t); break;
            case 1: a = noise(rng); b = noise(rng); break;
            case 2: a = std::clamp(1.6 * std::sin(2 * kPi * 220 * t), -1.0, 1.0); b = -a; break;
            case 3: a = b = 0.0; break;
            case 4: a = 0.5 * std::sin(2 * kPi * 15000 * t); b = a; break;
            case 5: a = 0.25; b = -0.25; break;
            case 6: a = noise(rng) * 3.0f; b = 0.0; break;
            case 7: a = 1e-30 * std::sin(2 * kPi * 50 * t); b = 1e-38; break;
            case 8: a = std::sin(2 * kPi * (20 + 20000 * t / 10.0) * t); b = 0.9 * a; break;
            default: a = (i % 997 == 0) ? 300.0 : 0.1 * std::sin(2 * kPi * 3000 * t); b = -a; break;
        }
        if (i == 6 * 22050 + 1234) a = std::numeric_limits<double>::quiet_NaN();
        if (i == 7 * 22050 + 99) b = std::numeric_limits<double>::infinity();
        if (i == 16 * 22050 + 5) b = -std::numeric_limits<double>::infinity();
        l[static_cast<std::size_t>(i)] = static_cast<float>(a);
        r[static_cast<std::size_t>(i)] = static_cast<float>(b);
    }
}

template <typename T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

using Loop = APluginEngineProbe::Loop;

class ReferenceComparison : public ::testing::TestWithParam<Loop> {
protected:
    void SetUp() override { APluginEngineProbe::useLoop(GetParam()); }
    void TearDown() override { APluginEngineProbe::useLoop(Loop::widest); }
};

TEST_P(ReferenceComparison, VectorLoopIsBitIdenticalToPlainReference) {
    EngineHarness h;
    h.setParameter(kParamOvers, 1);  // length 2
    h.engine().reset();
    APluginEngineProbe& in = h.inspect();

    ReferenceMeter ref;
    ref.oversLength = in.oversLength();
    ref.releaseCoefficient = in.releaseCoefficient();
    ref.meanSquareCoefficient = in.meanSquareCoefficient();
    ref.correlationCoefficient = in.correlationCoefficient();
    std::memcpy(ref.weighting, in.weighting(), sizeof ref.weighting);

    const int total = 10 * 44100;
    std::vector<float> l, r;
    makeProgramme(l, r, total);
    const int sizes[] = {1, 7, 64, 511, 512, 1000, 4096, 3, 333, 2048};
    int pos = 0, block = 0;
    while (pos < total) {
        const int n = std::min(sizes[block++ % 10], total - pos);
        ref.block(l.data() + pos, r.data() + pos, n);
        for (int m = 0; m < 4; ++m) in.maxValue()[m] = 0;  // so the maxima are this block's levels
        h.process(l.data() + pos, r.data() + pos, n);
        pos += n;

        ASSERT_TRUE(sameBits(ref.peakEnvelope, *reinterpret_cast<double(*)[2]>(in.peakEnvelope()))) << "block " << block;
        ASSERT_TRUE(sameBits(ref.meanSquare, *reinterpret_cast<double(*)[2]>(in.meanSquare()))) << "block " << block;
        ASSERT_TRUE(sameBits(ref.correlation, in.correlation())) << "block " << block;
        ASSERT_TRUE(sameBits(ref.weightingInput, *reinterpret_cast<double(*)[2][6]>(in.weightingInput())))
            << "block " << block;
        ASSERT_TRUE(sameBits(ref.weightingOutput, *reinterpret_cast<double(*)[2][6]>(in.weightingOutput())))
            << "block " << block;
        for (int c = 0; c < 2; ++c) {
            ASSERT_EQ(ref.fullScaleRun[c], in.fullScaleRun()[c]) << "block " << block;
            ASSERT_EQ(ref.oversCounter[c], in.oversCounter()[c]) << "block " << block;
        }
        for (int m = 0; m < 4; ++m) ASSERT_EQ(ref.level[m], in.maxValue()[m]) << "block " << block << " meter " << m;
        const float index = static_cast<float>(std::floor((ref.minCorrelation + 1.0) * 6.0 + 0.5));
        ASSERT_EQ(index, h.readings().correlationIndex.load()) << "block " << block;
    }
    // The programme exercised what it should.
    EXPECT_GT(ref.oversCounter[0], 0);
    EXPECT_GT(ref.oversCounter[1], 0);
}

INSTANTIATE_TEST_SUITE_P(Loops, ReferenceComparison, ::testing::Values(Loop::widest, Loop::baseline, Loop::portable),
                         [](const auto& param) {
                             switch (param.param) {
                                 case Loop::baseline: return "Baseline";
                                 case Loop::portable: return "Portable";
                                 default: return "Widest";
                             }
                         });

}  // namespace
