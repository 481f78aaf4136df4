// The exported entries as a host calls them.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "EffectFixture.h"
#include "HostCallback.h"
#include "ModuleUnderTest.h"

namespace {

std::atomic<int> absentHostCalls{0};
std::vector<VstInt32> seenOpcodes;

// A callback that does not know the version request: no host is there.
VstIntPtr TVLM_VST_CALL absentHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) {
    absentHostCalls.fetch_add(1);
    return 0;
}

VstIntPtr TVLM_VST_CALL recordingHost(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                      float opt) {
    seenOpcodes.push_back(opcode);
    return HostCallback::answer(effect, opcode, index, value, ptr, opt);
}

class EntryPoint : public ::testing::TestWithParam<const char*> {
protected:
    VstModule::EntryProc entry() const { return ModuleUnderTest::module().entryNamed(GetParam()); }
};

TEST_P(EntryPoint, IsExported) { EXPECT_NE(entry(), nullptr); }

TEST_P(EntryPoint, HostAnsweringZeroToVersionGetsNoEffect) {
    ASSERT_NE(entry(), nullptr);
    absentHostCalls = 0;
    EXPECT_EQ(entry()(absentHost), nullptr);
    // Asked once for the version and nothing after it: no instance was started.
    EXPECT_EQ(absentHostCalls.load(), 1);
}

TEST_P(EntryPoint, AsksForTheVersionFirstAndGivesAValidRecord) {
    ASSERT_NE(entry(), nullptr);
    seenOpcodes.clear();
    HostedEffect fx(entry()(recordingHost));
    ASSERT_TRUE(fx.isValid());
    ASSERT_FALSE(seenOpcodes.empty());
    EXPECT_EQ(seenOpcodes.front(), audioMasterVersion);
    EXPECT_EQ(fx.record()->uniqueID, vstFourCC('T', 'V', 'L', 'M'));
}

INSTANTIATE_TEST_SUITE_P(BothNames, EntryPoint, ::testing::Values("VSTPluginMain", "main"),
                         [](const auto& testInfo) { return std::string(testInfo.param); });

TEST(EntryPointNull, NullCallbackGetsNoEffect) {
    VstModule::EntryProc entry = ModuleUnderTest::module().entryNamed("VSTPluginMain");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(nullptr), nullptr);
}

// Hosts scan and re-create instances all the time; each cycle must start clean and give all back.
TEST(EntryPointCycles, TwoHundredCreateDestroyCycles) {
    constexpr int kCycles = 200;
    float in[2][64] = {}, out[2][64] = {};
    float* inputs[2] = {in[0], in[1]};
    float* outputs[2] = {out[0], out[1]};
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        in[0][cycle % 64] = 0.25f;
        auto fx = EffectFixture::createRunningEffect(44100.0f, 64);
        ASSERT_TRUE(fx->isValid()) << "cycle " << cycle;
        ASSERT_EQ(fx->text(effGetEffectName).value_or(""), "Tarvelo Meter") << "cycle " << cycle;
        fx->processReplacing(inputs, outputs, 64);
        ASSERT_EQ(out[0][cycle % 64], 0.25f) << "cycle " << cycle;
        in[0][cycle % 64] = 0.0f;
    }
}

// A scanner only asks and closes: never opened, never processed.
TEST(EntryPointCycles, CloseWithoutOpen) {
    for (int cycle = 0; cycle < 20; ++cycle) {
        HostedEffect fx(ModuleUnderTest::module().instantiate(HostCallback::answer));
        ASSERT_TRUE(fx.isValid());
        EXPECT_EQ(fx.record()->numParams, 6);
    }
}

}  // namespace
