// What a host reads to list the effect: names, version, category, id, channels and flags.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "EffectFixture.h"

namespace {

// Identity is asked before effOpen by scanners, so the fixture's running effect is not used.
class Identity : public ::testing::Test {
protected:
    void SetUp() override {
        fx = EffectFixture::createEffect();
        ASSERT_TRUE(fx->isValid());
    }
    std::unique_ptr<HostedEffect> fx;
};

struct TextCase {
    const char* what;
    VstInt32 opcode;
    const char* expected;
    std::size_t length;
    std::size_t hostBuffer;
};

class IdentityText : public Identity, public ::testing::WithParamInterface<TextCase> {};

TEST_P(IdentityText, WritesTerminatedTextAndAnswersTrue) {
    const TextCase& c = GetParam();
    char buffer[HostedEffect::kTextBufferSize];
    std::memset(buffer, 0x7F, sizeof buffer);
    EXPECT_EQ(fx->dispatch(c.opcode, 0, 0, buffer), 1);
    const char* end = static_cast<const char*>(std::memchr(buffer, '\0', sizeof buffer));
    ASSERT_NE(end, nullptr) << "no terminator written";
    EXPECT_EQ(std::string(buffer), c.expected);
    EXPECT_EQ(static_cast<std::size_t>(end - buffer), c.length);
    EXPECT_LT(c.length, c.hostBuffer) << "longer than the buffer hosts allocate";
    EXPECT_EQ(buffer[c.length + 1], 0x7F) << "wrote past the terminator";
}

INSTANTIATE_TEST_SUITE_P(
    Names, IdentityText,
    ::testing::Values(TextCase{"effect", effGetEffectName, "Tarvelo Meter", 13, kVstMaxEffectNameLen},
                      TextCase{"product", effGetProductString, "Tarvelo Meter", 13, kVstMaxProductStrLen},
                      TextCase{"vendor", effGetVendorString, "Tarvelo Audio Engineering", 25, kVstMaxVendorStrLen}),
    [](const auto& testInfo) { return std::string(testInfo.param.what); });

TEST_F(Identity, NumbersAHostShows) {
    EXPECT_EQ(fx->dispatch(effGetVendorVersion), 2000);
    EXPECT_EQ(fx->dispatch(effGetPlugCategory), kPlugCategMastering);
    EXPECT_EQ(fx->dispatch(effGetPlugCategory), 4);
    EXPECT_EQ(fx->dispatch(effGetVstVersion), 2400);
}

TEST_F(Identity, UniqueIdPacksTVLMFirstCharacterHighest) {
    EXPECT_EQ(fx->record()->uniqueID, 0x54564C4D);
    EXPECT_EQ(fx->record()->uniqueID, vstFourCC('T', 'V', 'L', 'M'));
}

TEST_F(Identity, RecordLayout) {
    const AEffect* e = fx->record();
    EXPECT_EQ(e->magic, kEffectMagic);
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(e->numPrograms, 1);
    EXPECT_EQ(e->numParams, 6);
    EXPECT_EQ(e->initialDelay, 0);
    EXPECT_NE(e->dispatcher, nullptr);
    EXPECT_NE(e->processReplacing, nullptr);
    EXPECT_NE(e->getParameter, nullptr);
    EXPECT_NE(e->setParameter, nullptr);
}

// The program is stored as a chunk, so hosts keep the user's settings with their sessions.
TEST_F(Identity, FlagsEditorReplacingAndProgramChunks) {
    const VstInt32 flags = fx->record()->flags;
    EXPECT_TRUE(flags & effFlagsHasEditor);
    EXPECT_TRUE(flags & effFlagsCanReplacing);
    EXPECT_FALSE(flags & effFlagsCanDoubleReplacing);
    EXPECT_FALSE(flags & effFlagsIsSynth);
    EXPECT_TRUE(flags & effFlagsProgramChunks);
    EXPECT_EQ(flags, effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks);
}

TEST_F(Identity, RefusesDoublePrecision) {
    EXPECT_EQ(fx->dispatch(effSetProcessPrecision, 0, kVstProcessPrecision64), 0);
    EXPECT_EQ(fx->dispatch(effSetProcessPrecision, 0, kVstProcessPrecision32), 1);
}

TEST_F(Identity, EditorRectangleBeforeAnyOpen) {
    const auto rect = fx->editorRect();
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->right - rect->left, 157);
    EXPECT_EQ(rect->bottom - rect->top, 645);
}

}  // namespace
