// The measurement loops against the plain reference: ten seconds of varied programme in mixed
// block sizes, every piece of state compared after every block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <cstdio>
#include <vector>

#include "EngineHarness.h"
#include "EngineKernels.h"
#include "ReferenceMeter.h"
#include "WeightingCoefficients.h"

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
            case 0:
                a = 0.7 * std::sin(2 * kPi * 1000 * t);
                b = 0.3 * std::sin(2 * kPi * 60 * t);
                break;
            case 1:
                a = noise(rng);
                b = noise(rng);
                break;
            case 2:
                a = std::clamp(1.6 * std::sin(2 * kPi * 220 * t), -1.0, 1.0);
                b = -a;
                break;
            case 3: a = b = 0.0; break;
            case 4:
                a = 0.5 * std::sin(2 * kPi * 15000 * t);
                b = a;
                break;
            case 5:
                a = 0.25;
                b = -0.25;
                break;
            case 6:
                a = noise(rng) * 3.0f;
                b = 0.0;
                break;
            case 7:
                a = 1e-30 * std::sin(2 * kPi * 50 * t);
                b = 1e-38;
                break;
            case 8:
                a = std::sin(2 * kPi * (20 + 20000 * t / 10.0) * t);
                b = 0.9 * a;
                break;
            default:
                a = (i % 997 == 0) ? 300.0 : 0.1 * std::sin(2 * kPi * 3000 * t);
                b = -a;
                break;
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

// The largest deviation seen, relative to the larger magnitude or to a scale (at least 1).
struct Deviation {
    double worst = 0.0;
    bool within(double a, double b, double tolerance, double scale = 1.0) {
        const double d = std::fabs(a - b) / std::max({std::fabs(a), std::fabs(b), scale, 1.0});
        worst = std::max(worst, d);
        return d <= tolerance;
    }
};

bool anyInfinite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (std::isinf(v[i])) return true;
    return false;
}

struct LoopCase {
    const char* name;
    InstructionSet set;
    bool weighted;
};

class ReferenceComparison : public ::testing::TestWithParam<LoopCase> {};

// Every variant against the plain definition (within a rounding: the loops add each recursion's
// newest term last) and against the portable loop (bit for bit: every variant evaluates the same
// operations in the same order).
TEST_P(ReferenceComparison, StaysWithinARoundingOfThePlainDefinition) {
    const LoopCase& c = GetParam();
    if (!processorHas(c.set)) GTEST_SKIP() << "this processor has no " << instructionSetName(c.set);
    EngineHarness h, portable;
    for (EngineHarness* e : {&h, &portable}) {
        e->setParameter(kParamOvers, 1);  // length 2
        e->setParameter(kParamMethod, c.weighted ? 2.0f : 1.0f);
        e->engine().reset();
    }
    h.inspect().useMeasureKernel(measureKernel(c.set));
    portable.inspect().useMeasureKernel(&measurePortable);
    APluginEngineProbe& in = h.inspect();
    APluginEngineProbe& plain = portable.inspect();

    ReferenceMeter ref;
    ref.weighted = c.weighted;
    ref.oversLength = in.oversLength();
    ref.releaseCoefficient = in.releaseCoefficient();
    ref.meanSquareCoefficient = in.meanSquareCoefficient();
    ref.correlationCoefficient = in.correlationCoefficient();
    std::memcpy(ref.weighting, in.weighting(), sizeof ref.weighting);

    const int total = 10 * 44100;
    std::vector<float> l, r;
    makeProgramme(l, r, total);
    const int sizes[] = {1, 7, 64, 511, 512, 1000, 4096, 3, 333, 2048};
    constexpr double kTolerance = 1e-8;  // measured: 2.9e-9
    Deviation state, level;
    int pos = 0, block = 0;
    while (pos < total) {
        const int n = std::min(sizes[block++ % 10], total - pos);
        ref.block(l.data() + pos, r.data() + pos, n);
        const bool infinite[2] = {anyInfinite(l.data() + pos, n), anyInfinite(r.data() + pos, n)};
        for (EngineHarness* e : {&h, &portable}) {
            for (int m = 0; m < 4; ++m) e->inspect().maxValue()[m] = 0;  // so the maxima are this block's levels
            e->process(l.data() + pos, r.data() + pos, n);
        }
        pos += n;

        for (int ch = 0; ch < 2; ++ch) {
            ASSERT_TRUE(state.within(ref.peakEnvelope[ch], in.peakEnvelope()[ch], kTolerance)) << "block " << block;
            ASSERT_TRUE(state.within(ref.meanSquare[ch], in.meanSquare()[ch], kTolerance)) << "block " << block;
            for (int k = 0; k < 6; ++k) {
                ASSERT_EQ(ref.weightingInput[ch][k], in.weightingInput()[ch][k]) << "block " << block;
                // The filter's output swings through zero: its rounding is relative to the signal.
                ASSERT_TRUE(state.within(ref.weightingOutput[ch][k], in.weightingOutput()[ch][k], kTolerance,
                                         ref.peakEnvelope[ch]))
                    << "block " << block << ": " << ref.weightingOutput[ch][k] << " against "
                    << in.weightingOutput()[ch][k];
            }
            ASSERT_EQ(ref.fullScaleRun[ch], in.fullScaleRun()[ch]) << "block " << block;
            ASSERT_EQ(ref.oversCounter[ch], in.oversCounter()[ch]) << "block " << block;
        }
        ASSERT_TRUE(state.within(ref.correlation, in.correlation(), kTolerance)) << "block " << block;
        // Published levels within one unit (a truncation may fall either side of a whole number).
        // An infinite sample reads the largest loudness, as it does the largest peak; the plain
        // order made it NaN (infinity minus infinity), which reads 0.
        for (int m = 0; m < 4; ++m) {
            if (m >= 2 && infinite[m - 2]) {
                ASSERT_EQ(in.maxValue()[m], std::numeric_limits<std::int32_t>::max()) << "block " << block;
                continue;
            }
            level.worst = std::max(level.worst, std::fabs(double(ref.level[m]) - in.maxValue()[m]));
            ASSERT_LE(std::abs(ref.level[m] - in.maxValue()[m]), 1)
                << "block " << block << " meter " << m << ": " << ref.level[m] << " against " << in.maxValue()[m];
        }
        // The correlation LED the same, unless the reference lies on a threshold.
        const double led = (ref.minCorrelation + 1.0) * 6.0 + 0.5;
        if (std::fabs(led - std::round(led)) > 1e-9) {
            ASSERT_EQ(static_cast<float>(std::floor(led)), h.readings().correlationIndex.load()) << "block " << block;
        }

        ASSERT_TRUE(sameBits(*reinterpret_cast<double(*)[2]>(plain.peakEnvelope()),
                             *reinterpret_cast<double(*)[2]>(in.peakEnvelope())))
            << "block " << block;
        ASSERT_TRUE(sameBits(*reinterpret_cast<double(*)[2]>(plain.meanSquare()),
                             *reinterpret_cast<double(*)[2]>(in.meanSquare())))
            << "block " << block;
        ASSERT_TRUE(sameBits(plain.correlation(), in.correlation())) << "block " << block;
        ASSERT_TRUE(sameBits(*reinterpret_cast<double(*)[2][6]>(plain.weightingOutput()),
                             *reinterpret_cast<double(*)[2][6]>(in.weightingOutput())))
            << "block " << block;
        for (int m = 0; m < 4; ++m) ASSERT_EQ(plain.maxValue()[m], in.maxValue()[m]) << "block " << block;
        ASSERT_EQ(portable.readings().correlationIndex.load(), h.readings().correlationIndex.load());
    }
    // The programme exercised what it should.
    EXPECT_GT(ref.oversCounter[0], 0);
    EXPECT_GT(ref.oversCounter[1], 0);
    std::printf("[ deviation ] %s: state %.2e relative, levels %.0f units\n", c.name, state.worst, level.worst);
}

INSTANTIATE_TEST_SUITE_P(Loops, ReferenceComparison,
                         ::testing::Values(LoopCase{"Avx2Weighted", InstructionSet::avx2, true},
                                           LoopCase{"Avx2Flat", InstructionSet::avx2, false},
                                           LoopCase{"Sse2Weighted", InstructionSet::sse2, true},
                                           LoopCase{"Sse2Flat", InstructionSet::sse2, false},
                                           LoopCase{"PortableWeighted", InstructionSet::portable, true},
                                           LoopCase{"PortableFlat", InstructionSet::portable, false}),
                         [](const auto& param) { return std::string(param.param.name); });

class DirectCurrent : public ::testing::TestWithParam<LoopCase> {};

// The A-weighting has its zeros at DC. The stored sets' numerators, rounded to 14 digits, do not
// quite sum to zero (a gain of about -90 dB at DC at 88.2 kHz, which made a steady offset read as
// loudness at 48, 88.2 and 96 kHz); the loops take b0 times the exact shape, so an offset, once its
// fade-in has died away, reads no loudness at all at every stored rate.
TEST_P(DirectCurrent, ReadsNoWeightedLoudnessAtEveryStoredRate) {
    const LoopCase& c = GetParam();
    if (!processorHas(c.set)) GTEST_SKIP() << "this processor has no " << instructionSetName(c.set);
    for (const int rate : WeightingCoefficients::kStoredRates) {
        EngineHarness h(static_cast<float>(rate));
        h.inspect().useMeasureKernel(measureKernel(c.set));
        ASSERT_EQ(h.inspect().settings().method.load(), 1);
        const int block = 4096, fade = rate / 4, total = 30 * rate;
        std::vector<float> l(block), r(block);
        for (int pos = 0; pos < total; pos += block) {
            for (int i = 0; i < block; ++i) {
                const int k = pos + i;
                const double gain = k < fade ? 0.5 - 0.5 * std::cos(kPi * k / fade) : 1.0;
                l[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * gain);
                r[static_cast<std::size_t>(i)] = static_cast<float>(-0.25 * gain);
            }
            for (int m = 0; m < 4; ++m) h.inspect().maxValue()[m] = 0;
            h.process(l.data(), r.data(), block);
        }
        EXPECT_EQ(h.inspect().maxValue()[0], 4194304) << rate;  // the offset's peak, as a check
        EXPECT_EQ(h.inspect().maxValue()[2], 0) << rate << " Hz: left";
        EXPECT_EQ(h.inspect().maxValue()[3], 0) << rate << " Hz: right";
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, DirectCurrent,
                         ::testing::Values(LoopCase{"Avx2", InstructionSet::avx2, true},
                                           LoopCase{"Sse2", InstructionSet::sse2, true},
                                           LoopCase{"Portable", InstructionSet::portable, true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
