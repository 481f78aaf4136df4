// Parameters as a host reads them; the host's own set-parameter request must change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "EffectFixture.h"
#include "TestSignal.h"

namespace {

struct ParameterCase {
    VstInt32 index;
    const char* name;
    float value;
    const char* display;
};

// The values a host can reach: the defaults, applied by the effect itself when it is made, and
// re-applied by selecting the one program.
const ParameterCase kDefaults[] = {
    {0, "Calibration", 0.0f, "Off"}, {1, "Overs", 2.0f, "3"},      {2, "Kxx", 0.0f, "0.0"},
    {3, "Method", 2.0f, "2.0"},      {4, "Peakhold", 0.0f, "0.0"}, {5, "Noise Type", 1.0f, "1.0"},
};

class Parameter : public EffectFixture, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(Parameter, NameLabelValueAndDisplay) {
    const ParameterCase& c = GetParam();
    EXPECT_EQ(fx->parameterText(effGetParamName, c.index), c.name);
    EXPECT_EQ(fx->parameterText(effGetParamLabel, c.index), c.name);
    EXPECT_EQ(fx->getParameter(c.index), c.value);
    EXPECT_EQ(fx->parameterText(effGetParamDisplay, c.index), c.display);
}

// Hosts hand 8-byte buffers for display texts and labels (kVstMaxParamStrLen), and names longer
// than that are common practice; none may run past what hosts commonly allocate.
TEST_P(Parameter, TextsFitHostBuffers) {
    const ParameterCase& c = GetParam();
    EXPECT_LT(fx->parameterText(effGetParamDisplay, c.index).size(), static_cast<std::size_t>(kVstMaxParamStrLen));
    EXPECT_LT(fx->parameterText(effGetParamName, c.index).size(), 32u);
}

TEST_P(Parameter, SelectingTheProgramAgainKeepsTheValue) {
    const ParameterCase& c = GetParam();
    fx->dispatch(effSetProgram, 0, 0);
    EXPECT_EQ(fx->getParameter(c.index), c.value);
    EXPECT_EQ(fx->parameterText(effGetParamDisplay, c.index), c.display);
}

// Values a host might try for each parameter, all ignored: other selections, the extremes of the
// normalised range and nonsense.
TEST_P(Parameter, HostSetParameterChangesNothing) {
    const ParameterCase& c = GetParam();
    for (float tried : {0.0f, 1.0f, 0.5f, 2.7f, 3.0f, 9.0f, -1.0f, 1e9f}) {
        fx->setParameter(c.index, tried);
        EXPECT_EQ(fx->getParameter(c.index), c.value) << "after set-parameter " << tried;
        EXPECT_EQ(fx->parameterText(effGetParamDisplay, c.index), c.display) << "after set-parameter " << tried;
    }
    // Nor did it reach the program slot that a recall would apply.
    fx->dispatch(effSetProgram, 0, 0);
    EXPECT_EQ(fx->getParameter(c.index), c.value);
}

INSTANTIATE_TEST_SUITE_P(Defaults, Parameter, ::testing::ValuesIn(kDefaults), [](const auto& testInfo) {
    std::string name = testInfo.param.name;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
});

class ParameterOutOfRange : public EffectFixture, public ::testing::WithParamInterface<VstInt32> {};

TEST_P(ParameterOutOfRange, TextRequestsWriteNothing) {
    for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
        char buffer[32];
        std::memset(buffer, 0x5A, sizeof buffer);
        fx->dispatch(opcode, GetParam(), 0, buffer);
        for (char byte : buffer) ASSERT_EQ(byte, 0x5A) << "request " << opcode << " wrote into the buffer";
    }
}

TEST_P(ParameterOutOfRange, GetAndSetAreHarmless) {
    fx->setParameter(GetParam(), 3.0f);
    EXPECT_EQ(fx->getParameter(GetParam()), 0.0f);
    for (const ParameterCase& c : kDefaults) EXPECT_EQ(fx->getParameter(c.index), c.value);
}

INSTANTIATE_TEST_SUITE_P(Indices, ParameterOutOfRange, ::testing::Values(6, 7, 100, -1, 0x7FFFFFFF));

class HostRequests : public EffectFixture {};

// Calibration set by the host to "both channels" would replace the audio with noise if it reached
// the engine: the audio proves it did not.
TEST_F(HostRequests, HostSetParameterDoesNotReachTheEngine) {
    for (VstInt32 index = 0; index < 6; ++index) fx->setParameter(index, 3.0f);
    const TestSignal signal(44100.0, 512);
    std::vector<float> l(signal.channel(0), signal.channel(0) + 512), r(signal.channel(1), signal.channel(1) + 512);
    float* io[2] = {l.data(), r.data()};
    for (int block = 0; block < 20; ++block) {
        fx->processReplacing(io, io, 512);
        ASSERT_EQ(std::memcmp(l.data(), signal.channel(0), 512 * sizeof(float)), 0) << "block " << block;
        ASSERT_EQ(std::memcmp(r.data(), signal.channel(1), 512 * sizeof(float)), 0) << "block " << block;
    }
}

TEST_F(HostRequests, ParametersAreNotAutomatable) {
    for (VstInt32 index = 0; index < 6; ++index) EXPECT_EQ(fx->dispatch(effCanBeAutomated, index), 0) << index;
}

}  // namespace
