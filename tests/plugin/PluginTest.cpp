#include "APlugin.h"
#include "CallLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

VstIntPtr TVLM_VST_CALL host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

using Log = std::vector<std::string>;

class PluginFixture : public testing::Test {
protected:
    void SetUp() override {
        callLog().clear();
        plugin = std::make_unique<APlugin>(host);
    }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value = 0, void* ptr = nullptr) {
        AEffect* e = plugin->getAeffect();
        return e->dispatcher(e, opcode, index, value, ptr, 0.0f);
    }
    // The log from here on.
    Log since() {
        Log tail = callLog();
        callLog().clear();
        return tail;
    }
    std::string display(VstInt32 index) {
        char text[64];
        std::memset(text, '#', sizeof text);
        text[sizeof text - 1] = 0;
        dispatch(effGetParamDisplay, index, 0, text);
        return text;
    }

    std::unique_ptr<APlugin> plugin;
};

const Log kApplyDefaults = {"engine 0=0", "editor 0=0", "engine 1=2", "editor 1=2", "engine 2=0", "editor 2=0",
                            "engine 3=2", "editor 3=2", "engine 4=0", "editor 4=0", "engine 5=1", "editor 5=1"};

TEST_F(PluginFixture, ConstructionAppliesTheDefaultsThenResetsOnce) {
    Log expected = {"editor made", "engine made"};
    expected.insert(expected.end(), kApplyDefaults.begin(), kApplyDefaults.end());
    expected.push_back("engine reset");
    EXPECT_EQ(since(), expected);
    const float defaults[] = {0, 2, 0, 2, 0, 1};
    for (VstInt32 i = 0; i < kNumParams; ++i) EXPECT_EQ(plugin->getParameter(i), defaults[i]) << i;
    EXPECT_TRUE(plugin->getAeffect()->flags & effFlagsHasEditor);
}

TEST_F(PluginFixture, SelectingTheProgramReappliesAllSixInOrder) {
    since();
    dispatch(effSetProgram, 0, 0);
    EXPECT_EQ(since(), kApplyDefaults);
    plugin->applyParameter(kParamKxx, 3.0f);
    EXPECT_EQ(since(), (Log{"engine 2=3", "editor 2=3"}));
    dispatch(effSetProgram, 0, 0);
    Log expected = kApplyDefaults;
    expected[4] = "engine 2=3";
    expected[5] = "editor 2=3";
    EXPECT_EQ(since(), expected);
    EXPECT_EQ(display(kParamKxx), "3.0");
}

TEST_F(PluginFixture, HostSetParameterReachesNothing) {
    since();
    AEffect* e = plugin->getAeffect();
    e->setParameter(e, kParamOvers, 0.5f);
    EXPECT_TRUE(since().empty());
    EXPECT_EQ(plugin->getParameter(kParamOvers), 2.0f);
    EXPECT_EQ(dispatch(effCanBeAutomated, kParamOvers), 0);
}

TEST_F(PluginFixture, MainsChangedSuspendsOrResets) {
    since();
    const struct {
        VstIntPtr value;
        Log calls;
    } cases[] = {
        {0, {"engine clearReadings"}}, {1, {"engine reset"}}, {0, {"engine clearReadings"}}, {-1, {"engine reset"}}};
    for (const auto& c : cases) {
        dispatch(effMainsChanged, 0, c.value);
        EXPECT_EQ(since(), c.calls) << "mains " << c.value;
    }
}

TEST_F(PluginFixture, ProcessingHandsTheBlockToTheEngineOnly) {
    since();
    float l[4] = {}, r[4] = {};
    float* io[2] = {l, r};
    AEffect* e = plugin->getAeffect();
    e->processReplacing(e, io, io, 4);
    EXPECT_EQ(since(), Log{"engine process 4"});
}

TEST_F(PluginFixture, DisplayTexts) {
    const struct {
        VstInt32 index;
        float value;
        const char* text;  // null: nothing written
    } cases[] = {
        {kParamCalibration, 0.0f, "Off"},  {kParamCalibration, 2.7f, "R"},     {kParamCalibration, 3.0f, "L/R"},
        {kParamCalibration, -0.5f, "Off"}, {kParamCalibration, 4.0f, nullptr}, {kParamCalibration, -1.0f, nullptr},
        {kParamOvers, 0.0f, "1"},          {kParamOvers, 8.0f, "9"},           {kParamOvers, 9.0f, "OS"},
        {kParamOvers, 10.0f, nullptr},     {kParamKxx, 3.0f, "3.0"},           {kParamKxx, 1.0f, "1.0"},
        {kParamNoiseType, 1.0f, "1.0"},    {kParamMethod, 2.0f, "2.0"},
    };
    for (const auto& c : cases) {
        plugin->applyParameter(c.index, c.value);
        const std::string text = display(c.index);
        if (c.text)
            EXPECT_EQ(text, c.text) << c.index << " at " << c.value;
        else
            EXPECT_EQ(text.substr(0, 3), "###") << c.index << " at " << c.value;
    }
    // However large the value, the text fits a host's parameter buffer.
    plugin->applyParameter(kParamPeakhold, 1e30f);
    EXPECT_LT(display(kParamPeakhold).size(), static_cast<std::size_t>(kVstMaxParamStrLen));
}

// Every text the effect writes into a host's buffer stays within its bound, terminator included,
// with the names whole. The buffers are heap blocks of exactly the bound, so the sanitizer builds
// catch a write past it; the bytes after a larger buffer's bound must stay as they were.
TEST_F(PluginFixture, HostTextsStayWithinTheirBounds) {
    plugin->applyParameter(kParamMethod, -1e30f);
    const struct {
        VstInt32 opcode, index;
        std::size_t bound;
        const char* text;
    } cases[] = {
        {effGetParamName, kParamCalibration, APlugin::kParamNameBytes, "Calibration"},
        {effGetParamName, kParamPeakhold, APlugin::kParamNameBytes, "Peakhold"},
        {effGetParamName, kParamNoiseType, APlugin::kParamNameBytes, "Noise Type"},
        {effGetParamLabel, kParamNoiseType, APlugin::kParamNameBytes, "Noise Type"},
        {effGetParamDisplay, kParamMethod, APlugin::kParamDisplayBytes, "-100000"},
        {effGetProgramName, 0, APlugin::kProgramNameBytes, "Init"},
        {effGetProgramNameIndexed, 0, APlugin::kProgramNameBytes, "Init"},
        {effGetEffectName, 0, APlugin::kEffectNameBytes, "Tarvelo Meter"},
        {effGetVendorString, 0, APlugin::kVendorBytes, "Tarvelo Audio Engineering"},
        {effGetProductString, 0, APlugin::kProductBytes, "Tarvelo Meter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<char> exact(c.bound, '#');
        dispatch(c.opcode, c.index, 0, exact.data());
        EXPECT_STREQ(exact.data(), c.text);
        std::vector<char> larger(c.bound + 16, '#');
        dispatch(c.opcode, c.index, 0, larger.data());
        EXPECT_EQ(std::string(larger.begin() + static_cast<std::ptrdiff_t>(c.bound), larger.end()),
                  std::string(16, '#'));
    }
    EXPECT_EQ(APlugin::kParamNameBytes, 16u);
}

// A host's name text need not be terminated within the slot; nothing past 23 bytes is read.
TEST_F(PluginFixture, LongUnterminatedProgramNameIsCutWithoutReadingOn) {
    std::vector<char> name(kProgramNameSize - 1, 'x');  // heap block with no terminator at all
    dispatch(effSetProgramName, 0, 0, name.data());
    char text[64] = {};
    dispatch(effGetProgramName, 0, 0, text);
    EXPECT_EQ(std::string(text), std::string(kProgramNameSize - 1, 'x'));

    const char* renamed = "Default";
    dispatch(effSetProgramName, 0, 0, const_cast<char*>(renamed));
    dispatch(effGetProgramName, 0, 0, text);
    EXPECT_STREQ(text, "Default 1");
    dispatch(effGetProgramNameIndexed, 0, 0, text);
    EXPECT_STREQ(text, "Default");
}

TEST_F(PluginFixture, CanDoClaimsOnlyTheStereoLayout) {
    const struct {
        const char* text;
        VstIntPtr answer;
    } cases[] = {{"2in2out", 1}, {"1in1out", 0}, {"1in2out", 0}, {"2in1out", 0}, {"bypass", -1}};
    for (const auto& c : cases) {
        std::vector<char> text(c.text, c.text + std::strlen(c.text) + 1);
        EXPECT_EQ(dispatch(effCanDo, 0, 0, text.data()), c.answer) << c.text;
    }
}

// The modifiers arrive as the request's float; any float a host sends reaches the editor as an
// integer held inside the range, NaN as none.
TEST_F(PluginFixture, KeyModifiersOutsideTheIntegerRangeAreHeldAtItsEnds) {
    const struct {
        float opt;
        const char* modifiers;
    } cases[] = {{3.0f, "3"},
                 {5.75f, "5"},
                 {-2.5f, "-2"},
                 {3e38f, "2147483647"},
                 {2147483648.0f, "2147483647"},
                 {-3e38f, "-2147483648"},
                 {std::numeric_limits<float>::infinity(), "2147483647"},
                 {-std::numeric_limits<float>::infinity(), "-2147483648"},
                 {std::numeric_limits<float>::quiet_NaN(), "0"}};
    AEffect* e = plugin->getAeffect();
    for (const auto& c : cases) {
        since();
        e->dispatcher(e, effEditKeyDown, 'a', 7, nullptr, c.opt);
        e->dispatcher(e, effEditKeyUp, 'a', 7, nullptr, c.opt);
        const std::string tail = std::string("97,7,") + c.modifiers;
        EXPECT_EQ(since(), (Log{"key down " + tail, "key up " + tail})) << c.opt;
    }
}

TEST_F(PluginFixture, DestructionFreesTheEngineThenTheEditor) {
    since();
    plugin.reset();
    EXPECT_EQ(since(), (Log{"engine destroyed", "editor destroyed"}));
}

// The host's close request destroys the effect.
TEST_F(PluginFixture, CloseRequestDestroysTheEffect) {
    since();
    EXPECT_EQ(dispatch(effClose, 0), 1);
    (void)plugin.release();
    EXPECT_EQ(since(), (Log{"engine destroyed", "editor destroyed"}));
}

}  // namespace

namespace {

// Hosts read parameters from their own threads while the editor changes them.
TEST_F(PluginFixture, HostReadsParametersWhileTheEditorAppliesThem) {
    std::atomic<bool> done{false};
    std::thread reader([&] {
        AEffect* e = plugin->getAeffect();
        char text[64];
        while (!done.load()) {
            const float overs = e->getParameter(e, kParamOvers);
            EXPECT_TRUE(overs == 2.0f || overs == 9.0f) << overs;
            e->dispatcher(e, effGetParamDisplay, kParamOvers, 0, text, 0.0f);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        plugin->applyParameter(kParamOvers, i % 2 ? 9.0f : 2.0f);
        if (i % 200 == 0) callLog().clear();
    }
    done.store(true);
    reader.join();
}

}  // namespace
