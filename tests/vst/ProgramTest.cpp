// The one program: its name as hosts read and write it, by the current and the indexed request.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "EffectFixture.h"

namespace {

constexpr unsigned char kUntouched = 0x5A;

class Program : public EffectFixture {
protected:
    void rename(const std::string& name) {
        std::string copy = name;
        fx->dispatch(effSetProgramName, 0, 0, copy.data());
    }

    // The current program's name read into a buffer of the size hosts give, with a guard zone
    // after it that must stay untouched.
    std::string currentName() {
        unsigned char buffer[kVstMaxProgNameLen + 64];
        std::memset(buffer, kUntouched, sizeof buffer);
        fx->dispatch(effGetProgramName, 0, 0, buffer);
        for (std::size_t i = kVstMaxProgNameLen; i < sizeof buffer; ++i)
            EXPECT_EQ(buffer[i], kUntouched) << "wrote past the host's " << kVstMaxProgNameLen << " bytes at " << i;
        const void* end = std::memchr(buffer, '\0', kVstMaxProgNameLen);
        EXPECT_NE(end, nullptr) << "no terminator within the host's buffer";
        return end ? std::string(reinterpret_cast<const char*>(buffer)) : std::string();
    }
};

TEST_F(Program, StartsAsInit) {
    EXPECT_EQ(currentName(), "Init");
    EXPECT_EQ(fx->text(effGetProgramNameIndexed, 0).value_or("(none)"), "Init");
    EXPECT_EQ(fx->dispatch(effGetProgram), 0);
}

struct RenameCase {
    const char* what;
    std::string given;
    std::string reads;
};

class ProgramRename : public Program, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(ProgramRename, ReadsBack) {
    const RenameCase& c = GetParam();
    rename(c.given);
    EXPECT_EQ(currentName(), c.reads);
    // Selecting the program applies its values; it keeps the name.
    fx->dispatch(effSetProgram, 0, 0);
    EXPECT_EQ(currentName(), c.reads);
}

INSTANTIATE_TEST_SUITE_P(Names, ProgramRename,
                         ::testing::Values(RenameCase{"Default", "Default", "Default 1"},
                                           RenameCase{"DefaultPrefix", "Defaults", "Defaults"},
                                           RenameCase{"LowerDefault", "default", "default"},
                                           RenameCase{"Plain", "Mastering K14", "Mastering K14"},
                                           RenameCase{"Empty", "", ""},
                                           RenameCase{"Exactly23", std::string(23, 'n'), std::string(23, 'n')},
                                           RenameCase{"Exactly24Cut", std::string(24, 'n'), std::string(23, 'n')},
                                           RenameCase{"VeryLongCut", std::string(4000, 'q'), std::string(23, 'q')}),
                         [](const auto& testInfo) { return std::string(testInfo.param.what); });

TEST_F(Program, IndexedNameFollowsRenameButWithoutNumber) {
    rename("Default");
    EXPECT_EQ(fx->text(effGetProgramNameIndexed, 0).value_or("(none)"), "Default");
}

class ProgramIndexed : public Program, public ::testing::WithParamInterface<VstInt32> {};

TEST_P(ProgramIndexed, OtherIndexAnswersFalseAndLeavesBufferAlone) {
    unsigned char buffer[64];
    std::memset(buffer, kUntouched, sizeof buffer);
    EXPECT_EQ(fx->dispatch(effGetProgramNameIndexed, GetParam(), 0, buffer), 0);
    for (unsigned char byte : buffer) ASSERT_EQ(byte, kUntouched);
}

INSTANTIATE_TEST_SUITE_P(Indices, ProgramIndexed, ::testing::Values(1, 2, -1, 1000));

// The category (the request's value) is not looked at.
TEST_F(Program, IndexedNameIgnoresCategory) {
    for (VstIntPtr category : {-1, 0, 1, 7}) EXPECT_EQ(fx->text(effGetProgramNameIndexed, 0, category), "Init");
}

// Only program 0 exists; a host asking for another must not index past the slots.
TEST_F(Program, SelectingAMissingProgramIsIgnored) {
    for (VstIntPtr program : {1, 2, -1, 1 << 20}) {
        fx->dispatch(effSetProgram, 0, program);
        EXPECT_EQ(fx->dispatch(effGetProgram), 0);
        EXPECT_EQ(currentName(), "Init");
    }
}

}  // namespace
