// Audio through the module: every sample passes bit for bit, whatever the block size, buffer
// arrangement, sample rate, lifecycle or thread arrangement a host uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EffectFixture.h"
#include "TestSignal.h"

#if defined(__SSE__) || defined(_M_X64) || defined(_M_IX86)
#include <xmmintrin.h>
#define TVLM_HAVE_MXCSR 1
#endif

namespace {

constexpr float kUnwritten = 12345.0f;

// Feeds `signal` in blocks of `block` frames and describes the first sample that changed, or
// returns an empty text when all passed.
std::string runThrough(HostedEffect& fx, const float* left, const float* right, std::size_t frames, std::size_t block,
                       bool inPlace) {
    std::vector<float> inL(block), inR(block), outL(block), outR(block);
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    const float* source[2] = {left, right};
    for (std::size_t pos = 0; pos < frames; pos += block) {
        const std::size_t n = std::min(block, frames - pos);
        for (int c = 0; c < 2; ++c) {
            std::memcpy(inputs[c], source[c] + pos, n * sizeof(float));
            std::fill_n(outputs[c], block, kUnwritten);
        }
        fx.processReplacing(inputs, inPlace ? inputs : outputs, static_cast<VstInt32>(n));
        float* const* result = inPlace ? inputs : outputs;
        for (int c = 0; c < 2; ++c) {
            for (std::size_t i = 0; i < n; ++i) {
                if (std::memcmp(&result[c][i], source[c] + pos + i, sizeof(float)) == 0) continue;
                std::ostringstream why;
                why << (c ? "right" : "left") << " frame " << pos + i << ": in " << source[c][pos + i] << ", out "
                    << result[c][i];
                return why.str();
            }
            // Frames past the block belong to the host.
            if (!inPlace)
                for (std::size_t i = n; i < block; ++i)
                    if (outputs[c][i] != kUnwritten) return "wrote past the block end";
        }
    }
    return {};
}

std::string runThrough(HostedEffect& fx, const TestSignal& signal, std::size_t block, bool inPlace) {
    return runThrough(fx, signal.channel(0), signal.channel(1), signal.frames(), block, inPlace);
}

const TestSignal& twoSeconds() {
    static const TestSignal signal(44100.0, 88200);
    return signal;
}

struct BlockCase {
    VstInt32 frames;
    bool inPlace;
};

class PassThrough : public EffectFixture, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(PassThrough, BitExact) {
    const BlockCase& c = GetParam();
    fx->suspend();
    fx->setBlockSize(c.frames);
    fx->resume();
    EXPECT_EQ(runThrough(*fx, twoSeconds(), static_cast<std::size_t>(c.frames), c.inPlace), "");
}

INSTANTIATE_TEST_SUITE_P(Blocks, PassThrough,
                         ::testing::Values(BlockCase{1, false}, BlockCase{1, true}, BlockCase{7, false},
                                           BlockCase{64, true}, BlockCase{511, false}, BlockCase{512, false},
                                           BlockCase{512, true}, BlockCase{513, true}, BlockCase{1024, false},
                                           BlockCase{4096, true}, BlockCase{8192, false}),
                         [](const auto& testInfo) {
                             return std::to_string(testInfo.param.frames) +
                                    (testInfo.param.inPlace ? "InPlace" : "OutOfPlace");
                         });

class Processing : public EffectFixture {};

// Hosts change the block length from call to call (automation splits, loop ends).
TEST_F(Processing, VaryingBlockLengths) {
    const TestSignal& signal = twoSeconds();
    std::vector<float> l(signal.channel(0), signal.channel(0) + signal.frames());
    std::vector<float> r(signal.channel(1), signal.channel(1) + signal.frames());
    const VstInt32 lengths[] = {512, 1, 0, 300, 17, 512, 2, 511, 0, 128};
    std::size_t pos = 0;
    for (int call = 0; pos < signal.frames(); ++call) {
        const auto n = std::min<std::size_t>(static_cast<std::size_t>(lengths[call % 10]), signal.frames() - pos);
        float* io[2] = {l.data() + pos, r.data() + pos};
        fx->processReplacing(io, io, static_cast<VstInt32>(n));
        pos += n;
    }
    EXPECT_EQ(std::memcmp(l.data(), signal.channel(0), l.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(r.data(), signal.channel(1), r.size() * sizeof(float)), 0);
}

// Hosts that route by swapping buffers hand the left input's buffer in as the right output and the
// other way round: each output must still carry its own channel, in place and shifted.
TEST_F(Processing, CrossedBuffersKeepBothChannels) {
    const TestSignal& signal = twoSeconds();
    const std::size_t block = 512;
    for (std::size_t pos = 0; pos + block <= 8 * block; pos += block) {
        std::vector<float> a(signal.channel(0) + pos, signal.channel(0) + pos + block);
        std::vector<float> b(signal.channel(1) + pos, signal.channel(1) + pos + block);
        float* inputs[2] = {a.data(), b.data()};
        float* outputs[2] = {b.data(), a.data()};
        fx->processReplacing(inputs, outputs, static_cast<VstInt32>(block));
        ASSERT_EQ(std::memcmp(b.data(), signal.channel(0) + pos, block * sizeof(float)), 0) << "left, frame " << pos;
        ASSERT_EQ(std::memcmp(a.data(), signal.channel(1) + pos, block * sizeof(float)), 0) << "right, frame " << pos;
    }
}

TEST_F(Processing, ZeroFramesWritesNothing) {
    float in[2][8] = {{1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}};
    float out[2][8];
    std::fill(&out[0][0], &out[0][0] + 16, kUnwritten);
    float* inputs[2] = {in[0], in[1]};
    float* outputs[2] = {out[0], out[1]};
    fx->processReplacing(inputs, outputs, 0);
    for (int c = 0; c < 2; ++c)
        for (float v : out[c]) EXPECT_EQ(v, kUnwritten);
}

// Whatever arrives is measured and passed on untouched: a meter does not repair or mute.
TEST_F(Processing, NonFiniteAndExtremeSamplesPassUnchanged) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float maxf = std::numeric_limits<float>::max();
    std::vector<float> left = {inf, -inf, nan, maxf, -maxf, 1e30f, 0.5f, -0.0f};
    std::vector<float> right = {nan, 1e-45f, -inf, 2.0f, -8.0f, maxf, inf, 1.0f};
    left.resize(512, 0.25f);
    right.resize(512, -0.25f);
    for (int pass = 0; pass < 4; ++pass)
        ASSERT_EQ(runThrough(*fx, left.data(), right.data(), left.size(), 64, pass % 2 == 0), "") << "pass " << pass;
    // And ordinary audio afterwards still passes.
    EXPECT_EQ(runThrough(*fx, twoSeconds(), 512, false), "");
}

#if defined(TVLM_HAVE_MXCSR)
// The effect may flush denormals while it works, but the host's floating-point mode (rounding,
// flush-to-zero, denormals-are-zero, exception masks) must be as it was when the call returns.
// The low six bits are sticky exception flags that any arithmetic may raise.
unsigned int floatingPointMode() { return _mm_getcsr() & ~0x3Fu; }

TEST_F(Processing, LeavesTheHostsFloatingPointModeAlone) {
    const unsigned int before = floatingPointMode();
    EXPECT_EQ(runThrough(*fx, twoSeconds(), 512, false), "");
    EXPECT_EQ(floatingPointMode(), before);
    fx->suspend();
    fx->resume();
    EXPECT_EQ(floatingPointMode(), before);
}
#endif

class SampleRate : public ::testing::TestWithParam<float> {};

TEST_P(SampleRate, PassThroughAtRate) {
    auto fx = EffectFixture::createRunningEffect(GetParam(), 512);
    ASSERT_TRUE(fx->isValid());
    const TestSignal signal(static_cast<double>(GetParam()), static_cast<std::size_t>(GetParam()));
    EXPECT_EQ(runThrough(*fx, signal, 512, true), "");
}

INSTANTIATE_TEST_SUITE_P(Rates, SampleRate,
                         ::testing::Values(8000.0f, 22050.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f,
                                           192000.0f, 384000.0f),
                         [](const auto& testInfo) { return std::to_string(static_cast<int>(testInfo.param)); });

class Lifecycle : public EffectFixture {};

TEST_F(Lifecycle, SuspendResumeCyclesKeepPassingAudio) {
    const TestSignal signal(44100.0, 4096);
    for (int cycle = 0; cycle < 10; ++cycle) {
        ASSERT_EQ(runThrough(*fx, signal, 512, cycle % 2 == 0), "") << "cycle " << cycle;
        fx->suspend();
        if (cycle % 3 == 0) fx->suspend();  // repeated requests are harmless
        fx->setSampleRate(cycle % 2 ? 48000.0f : 96000.0f);
        fx->resume();
        if (cycle % 4 == 0) fx->resume();
    }
}

TEST_F(Lifecycle, StartStopProcessAroundAudio) {
    fx->dispatch(effStartProcess);
    EXPECT_EQ(runThrough(*fx, twoSeconds(), 512, false), "");
    fx->dispatch(effStopProcess);
    fx->dispatch(effStartProcess);
    EXPECT_EQ(runThrough(*fx, twoSeconds(), 256, true), "");
    fx->dispatch(effStopProcess);
}

// Instances must not share state: two of them on two audio threads at once, as multi-core
// hosts run them, each with its own audio.
TEST(Instances, TwoInstancesOnTwoThreads) {
    auto a = EffectFixture::createRunningEffect(44100.0f, 256);
    auto b = EffectFixture::createRunningEffect(48000.0f, 512);
    ASSERT_TRUE(a->isValid());
    ASSERT_TRUE(b->isValid());
    const TestSignal signalB(48000.0, 96000);
    std::string resultA, resultB;
    std::thread threadA([&] { resultA = runThrough(*a, twoSeconds(), 256, true); });
    std::thread threadB([&] { resultB = runThrough(*b, signalB.channel(1), signalB.channel(0), 96000, 512, false); });
    threadA.join();
    threadB.join();
    EXPECT_EQ(resultA, "");
    EXPECT_EQ(resultB, "");
}

// The host's user-interface thread keeps asking while audio runs; the answers and the audio
// stay right, and nothing races (run under ThreadSanitizer).
TEST_F(Lifecycle, UserInterfaceRequestsDuringAudio) {
    std::string audio;
    std::thread audioThread([&] {
        for (int round = 0; round < 3 && audio.empty(); ++round) audio = runThrough(*fx, twoSeconds(), 128, round == 1);
    });
    for (int i = 0; i < 2000; ++i) {
        fx->dispatch(effEditIdle);
        ASSERT_EQ(fx->getParameter(1), 2.0f);
        ASSERT_EQ(fx->parameterText(effGetParamDisplay, i % 6).empty(), false);
        ASSERT_EQ(fx->text(effGetProgramName).value_or(""), "Init");
        ASSERT_TRUE(fx->editorRect().has_value());
    }
    audioThread.join();
    EXPECT_EQ(audio, "");
}

}  // namespace
