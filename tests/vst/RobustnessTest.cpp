// Requests hosts send in the field that a careful effect must survive: null buffers, unknown
// request numbers, chunk requests from an effect without chunks, odd orders of the lifecycle.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "EffectFixture.h"

namespace {

class Robustness : public EffectFixture {};

// Every request that writes into or reads from the host's pointer, given none.
TEST_F(Robustness, NullPointersAreIgnored) {
    for (VstInt32 opcode : {effSetProgramName, effGetProgramName, effGetParamLabel, effGetParamDisplay, effGetParamName,
                            effEditGetRect, effGetProgramNameIndexed, effGetEffectName, effGetVendorString,
                            effGetProductString, effCanDo, effGetChunk, effSetChunk}) {
        EXPECT_EQ(fx->dispatch(opcode, 0, 0, nullptr), 0) << "request " << opcode;
    }
    EXPECT_EQ(fx->text(effGetEffectName).value_or(""), "Tarvelo Meter");
}

// Request numbers past the 2.4 set, and negative ones, answer 0 and change nothing.
TEST_F(Robustness, UnknownRequestsAnswerZero) {
    char buffer[64] = {};
    for (VstInt32 opcode : {-1, 9, 16, 80, 99, 1000, 0x7FFFFFFF}) {
        EXPECT_EQ(fx->dispatch(opcode, 1, 1, buffer, 1.0f), 0) << "request " << opcode;
        EXPECT_EQ(buffer[0], 0) << "request " << opcode;
    }
    EXPECT_EQ(fx->getParameter(1), 2.0f);
    EXPECT_EQ(fx->text(effGetProgramName).value_or(""), "Init");
}

// Key requests carry the modifiers as a float; hosts send junk there. The editor takes no keys, so
// the answer is 0, open or closed (the sanitizer build checks the conversion itself).
TEST_F(Robustness, KeyRequestsWithAnyModifierFloat) {
    for (bool open : {false, true}) {
        if (open) {
            ASSERT_EQ(fx->dispatch(effEditOpen, 0, 0, nullptr), 1);
        }
        for (float opt :
             {3e38f, -3e38f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0f}) {
            EXPECT_EQ(fx->dispatch(effEditKeyDown, 'k', 1, nullptr, opt), 0) << opt;
            EXPECT_EQ(fx->dispatch(effEditKeyUp, 'k', 1, nullptr, opt), 0) << opt;
        }
    }
    fx->dispatch(effEditClose, 0, 0, nullptr);
}

TEST_F(Robustness, CanDoAnswers) {
    const struct {
        const char* text;
        VstIntPtr answer;
    } cases[] = {{"receiveVstEvents", -1},
                 {"receiveVstMidiEvent", -1},
                 {"sendVstEvents", -1},
                 {"bypass", -1},
                 {"2in2out", 1},
                 {"plugAsChannelInsert", 1},
                 {"", 0},
                 {"somethingNew", 0}};
    for (const auto& c : cases) {
        std::vector<char> text(c.text, c.text + std::strlen(c.text) + 1);
        EXPECT_EQ(fx->dispatch(effCanDo, 0, 0, text.data()), c.answer) << c.text;
    }
}

// Processing before any resume (some hosts do), and after a suspend, must not fault.
TEST(RobustnessLifecycle, ProcessBeforeResumeAndAfterSuspend) {
    auto fx = EffectFixture::createEffect();
    ASSERT_TRUE(fx->isValid());
    float l[64], r[64];
    for (int i = 0; i < 64; ++i) l[i] = r[i] = static_cast<float>(i) / 64.0f;
    float* io[2] = {l, r};
    fx->processReplacing(io, io, 64);
    fx->open();
    fx->processReplacing(io, io, 64);
    fx->resume();
    fx->suspend();
    fx->processReplacing(io, io, 64);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(l[i], static_cast<float>(i) / 64.0f);
}

// A sample rate of zero or below, or a zero block size, is a host error: ignored, not a fault.
TEST(RobustnessLifecycle, NonsenseRateAndBlockSize) {
    for (float rate : {0.0f, -44100.0f, 1.0f, 1e9f}) {
        auto fx = EffectFixture::createEffect();
        ASSERT_TRUE(fx->isValid());
        fx->open();
        fx->setSampleRate(rate);
        fx->setBlockSize(0);
        fx->resume();
        float l[32] = {0.5f, -1.0f}, r[32] = {1.0f, -0.5f};
        float* io[2] = {l, r};
        fx->processReplacing(io, io, 32);
        EXPECT_EQ(l[0], 0.5f) << "rate " << rate;
        EXPECT_EQ(r[1], -0.5f) << "rate " << rate;
    }
}

}  // namespace
