// Session state as hosts keep it: the program chunk a host stores with its session and hands back
// on reopening. The bytes are a program file (.fxp); the file image here is built independently
// of the module's own writer.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "EffectFixture.h"
#include "HostCallback.h"
#include "TestSignal.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct State {
    float values[6];
    std::string name;
};

const State kDefaults{{0, 2, 0, 2, 0, 1}, "Init"};

std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint32_t fourCC(const char (&four)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(four[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(four[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(four[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(four[3]));
}

void setWord(Bytes& b, std::size_t at, std::uint32_t word) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(word >> (24 - 8 * i));
}

// A program file as the VST 2 format lays it out: 'CcnK', byte size of the rest, 'FxCk', format
// version 1, the effect's id, its version, the parameter count, a 28-byte name, the values; all
// big-endian.
Bytes programFile(const State& s, const char (&id)[5] = "TVLM") {
    Bytes out(80, 0);
    setWord(out, 0, fourCC("CcnK"));
    setWord(out, 4, 72);
    setWord(out, 8, fourCC("FxCk"));
    setWord(out, 12, 1);
    setWord(out, 16, fourCC(id));
    setWord(out, 20, 2000);
    setWord(out, 24, 6);
    for (std::size_t i = 0; i < s.name.size() && i < 27; ++i) out[28 + i] = static_cast<unsigned char>(s.name[i]);
    for (std::size_t i = 0; i < 6; ++i) setWord(out, 56 + 4 * i, bitsOf(s.values[i]));
    return out;
}

class Chunk : public EffectFixture {
protected:
    Bytes getChunk(HostedEffect& effect, VstInt32 isPreset = 0) {
        void* data = nullptr;
        const VstIntPtr size = effect.dispatch(effGetChunk, isPreset, 0, &data);
        if (size <= 0 || !data) return {};
        const auto* bytes = static_cast<const unsigned char*>(data);
        return Bytes(bytes, bytes + size);
    }
    VstIntPtr setChunk(HostedEffect& effect, Bytes bytes, VstInt32 isPreset = 0) {
        return effect.dispatch(effSetChunk, isPreset, static_cast<VstIntPtr>(bytes.size()), bytes.data());
    }
    static std::string name(HostedEffect& effect) { return effect.text(effGetProgramName).value_or("(none)"); }
    static void rename(HostedEffect& effect, std::string text) {
        effect.dispatch(effSetProgramName, 0, 0, text.data());
    }
    static void expectState(HostedEffect& effect, const State& s, const char* when) {
        for (VstInt32 i = 0; i < 6; ++i) EXPECT_EQ(effect.getParameter(i), s.values[i]) << when << ", parameter " << i;
        EXPECT_EQ(name(effect), s.name) << when;
    }
};

TEST_F(Chunk, AFreshEffectHandsOutItsProgramFileForBankAndProgram) {
    EXPECT_EQ(getChunk(*fx, 0), programFile(kDefaults));
    EXPECT_EQ(getChunk(*fx, 1), programFile(kDefaults));
}

// K-14, Leq(A) off (Method's first button), overs 5, peak hold on, plain noise, a renamed program;
// calibration was on when the session was saved.
TEST_F(Chunk, RoundTripOnANewInstanceWithCalibrationOff) {
    const State saved{{3, 4, 2, 1, 1, 0}, "Mastering K14"};
    const State restored{{0, 4, 2, 1, 1, 0}, "Mastering K14"};
    ASSERT_EQ(setChunk(*fx, programFile(saved)), 1);
    expectState(*fx, restored, "after set-chunk");
    EXPECT_EQ(fx->parameterText(effGetParamDisplay, 0), "Off");
    EXPECT_EQ(fx->parameterText(effGetParamDisplay, 1), "5");

    // The host renames the program; the name travels in the chunk.
    rename(*fx, "Final master");
    const State renamed{{0, 4, 2, 1, 1, 0}, "Final master"};
    const Bytes stored = getChunk(*fx);
    EXPECT_EQ(stored, programFile(renamed));

    auto reopened = createRunningEffect(HostCallback::kSampleRate, HostCallback::kBlockSize);
    ASSERT_TRUE(reopened->isValid());
    expectState(*reopened, kDefaults, "new instance");
    ASSERT_EQ(setChunk(*reopened, stored, 1), 1);
    expectState(*reopened, renamed, "reopened");
    EXPECT_EQ(getChunk(*reopened), stored);

    // And the audio passes unchanged: no noise on the monitors.
    const TestSignal signal(HostCallback::kSampleRate, 4096);
    std::vector<float> l(signal.channel(0), signal.channel(0) + 4096), r(signal.channel(1), signal.channel(1) + 4096);
    float* io[2] = {l.data(), r.data()};
    reopened->processReplacing(io, io, 4096);
    EXPECT_EQ(std::memcmp(l.data(), signal.channel(0), 4096 * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(r.data(), signal.channel(1), 4096 * sizeof(float)), 0);
}

TEST_F(Chunk, NamesComeBackExactlyEvenEmpty) {
    for (const char* text : {"", "x", "A name of 23 characters"}) {
        rename(*fx, text);
        const Bytes stored = getChunk(*fx);
        rename(*fx, "Something else");
        ASSERT_EQ(setChunk(*fx, stored), 1) << text;
        EXPECT_EQ(name(*fx), text);
    }
}

struct BadCase {
    const char* what;
    void (*spoil)(Bytes&);
};

class BadChunk : public Chunk, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadChunk, ChangesNothingAndAnswersZero) {
    const State before{{0, 6, 3, 1, 1, 0}, "Before"};
    ASSERT_EQ(setChunk(*fx, programFile(before)), 1);
    Bytes bytes = programFile(State{{2, 1, 1, 2, 0, 1}, "Spoilt"});
    GetParam().spoil(bytes);
    EXPECT_EQ(setChunk(*fx, bytes), 0);
    EXPECT_EQ(setChunk(*fx, bytes, 1), 0);
    expectState(*fx, before, GetParam().what);
}

Bytes foreignProgram() { return programFile(State{{0, 2, 0, 2, 0, 1}, "Other"}, "Othr"); }

INSTANTIATE_TEST_SUITE_P(
    Files, BadChunk,
    ::testing::Values(BadCase{"Empty", [](Bytes& b) { b.clear(); }}, BadCase{"OneByte", [](Bytes& b) { b.resize(1); }},
                      BadCase{"HeaderCut", [](Bytes& b) { b.resize(55); }},
                      BadCase{"HeaderOnly", [](Bytes& b) { b.resize(56); }},
                      BadCase{"LastValueCut", [](Bytes& b) { b.resize(79); }},
                      BadCase{"TrailingByte", [](Bytes& b) { b.push_back(0); }},
                      BadCase{"SizeFieldWrong", [](Bytes& b) { setWord(b, 4, 76); }},
                      BadCase{"NotCcnK", [](Bytes& b) { b[3] = 'L'; }},
                      BadCase{"OpaqueChunkKind", [](Bytes& b) { setWord(b, 8, fourCC("FPCh")); }},
                      BadCase{"BankKind", [](Bytes& b) { setWord(b, 8, fourCC("FxBk")); }},
                      BadCase{"FormatVersion2", [](Bytes& b) { setWord(b, 12, 2); }},
                      BadCase{"ForeignId", [](Bytes& b) { b = foreignProgram(); }},
                      BadCase{"FiveParameters", [](Bytes& b) { setWord(b, 24, 5); }},
                      BadCase{"SevenParameters", [](Bytes& b) { setWord(b, 24, 7); }},
                      BadCase{"KxxOutOfRange", [](Bytes& b) { setWord(b, 56 + 8, bitsOf(4.0f)); }},
                      BadCase{"OversPastOS", [](Bytes& b) { setWord(b, 56 + 4, bitsOf(10.0f)); }},
                      BadCase{"HalfwayMethod", [](Bytes& b) { setWord(b, 56 + 12, bitsOf(1.5f)); }},
                      BadCase{"NegativeCalibration", [](Bytes& b) { setWord(b, 56, bitsOf(-1.0f)); }},
                      BadCase{"NaNPeakhold",
                              [](Bytes& b) { setWord(b, 56 + 16, bitsOf(std::numeric_limits<float>::quiet_NaN())); }},
                      BadCase{"InfiniteNoiseType",
                              [](Bytes& b) { setWord(b, 56 + 20, bitsOf(std::numeric_limits<float>::infinity())); }},
                      BadCase{"FlippedExponentBit", [](Bytes& b) { b[56 + 8] ^= 0x40; }},
                      BadCase{"Junk", [](Bytes& b) { b.assign(256, 0x7F); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.what); });

TEST_F(Chunk, NoDataOrAnImpossibleSizeAnswersZero) {
    const State before{{0, 6, 3, 1, 1, 0}, "Before"};
    ASSERT_EQ(setChunk(*fx, programFile(before)), 1);
    Bytes good = programFile(kDefaults);
    EXPECT_EQ(fx->dispatch(effSetChunk, 0, 80, nullptr), 0);
    EXPECT_EQ(fx->dispatch(effSetChunk, 0, -5, good.data()), 0);
    EXPECT_EQ(fx->dispatch(effSetChunk, 0, std::numeric_limits<VstIntPtr>::min(), good.data()), 0);
    if (sizeof(VstIntPtr) > 4) {
        EXPECT_EQ(fx->dispatch(effSetChunk, 0, static_cast<VstIntPtr>(0x100000050LL), good.data()), 0);
    }
    EXPECT_EQ(fx->dispatch(effGetChunk, 0, 0, nullptr), 0);
    expectState(*fx, before, "after the refused requests");
}

// A host restoring its session while its engine already runs: the audio thread keeps processing
// while the user-interface thread sets and reads chunks (race-free under ThreadSanitizer), and
// since calibration always comes back off, no block ever carries noise.
TEST_F(Chunk, SetWhileAnotherThreadProcesses) {
    const TestSignal signal(HostCallback::kSampleRate, 1 << 15);
    std::atomic<bool> running{true};
    std::atomic<bool> changed{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        constexpr std::size_t kBlock = 256;
        std::vector<float> l(kBlock), r(kBlock);
        float* io[2] = {l.data(), r.data()};
        std::size_t pos = 0;
        while (running.load()) {
            std::memcpy(l.data(), signal.channel(0) + pos, kBlock * sizeof(float));
            std::memcpy(r.data(), signal.channel(1) + pos, kBlock * sizeof(float));
            fx->processReplacing(io, io, kBlock);
            if (std::memcmp(l.data(), signal.channel(0) + pos, kBlock * sizeof(float)) != 0 ||
                std::memcmp(r.data(), signal.channel(1) + pos, kBlock * sizeof(float)) != 0)
                changed = true;
            pos = pos + 2 * kBlock <= signal.frames() ? pos + kBlock : 0;
            blocks.fetch_add(1);
        }
    });
    const Bytes states[2] = {programFile(State{{3, 4, 2, 1, 1, 0}, "K14 with noise"}),
                             programFile(State{{1, 9, 3, 2, 0, 1}, "K12 with noise"})};
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(setChunk(*fx, states[i % 2]), 1);
        EXPECT_EQ(getChunk(*fx).size(), 80u);
        if (i % 50 == 0) {
            while (blocks.load() < i / 10) std::this_thread::yield();
        }
    }
    running = false;
    audio.join();
    EXPECT_FALSE(changed.load());
    EXPECT_GT(blocks.load(), 0);
    expectState(*fx, State{{0, 9, 3, 2, 0, 1}, "K12 with noise"}, "last chunk");
}

}  // namespace
