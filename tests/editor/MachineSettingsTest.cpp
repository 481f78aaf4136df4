#include "MachineSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

class MachineSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = std::filesystem::temp_directory_path() / ("tvlm-settings-" + std::to_string(getpid()) + ".conf");
    }
    void TearDown() override {
        std::filesystem::remove(path);
        MachineSettings::overrideSystemFile({});
    }
    void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    std::filesystem::path path;
};

TEST_F(MachineSettingsTest, ReadsTheHelpFileEntry) {
    write("# installed by cmake --install\nOther=1\nHelp_file=/usr/share/doc/x y/index.html\r\n");
    EXPECT_EQ(MachineSettings(path.string()).helpFile(), "/usr/share/doc/x y/index.html");
}

TEST_F(MachineSettingsTest, ValueLengthLimit) {
    const struct {
        std::size_t length;
        bool found;
    } cases[] = {{1, true}, {255, true}, {256, false}, {2000, false}};
    for (const auto& c : cases) {
        write("Help_file=" + std::string(c.length, 'a') + "\n");
        EXPECT_EQ(MachineSettings(path.string()).helpFile().has_value(), c.found) << c.length;
    }
}

TEST_F(MachineSettingsTest, MissingStoreNameOrValueAnswersNothing) {
    EXPECT_FALSE(MachineSettings(path.string()).helpFile());  // no file
    write("Help_files=/a\nhelp_file=/b\n Help_file=/c\nHelp_file=\n#Help_file=/d\n");
    EXPECT_FALSE(MachineSettings(path.string()).helpFile());
    EXPECT_FALSE(MachineSettings(path.string()).readString(""));
    EXPECT_FALSE(MachineSettings(path.string()).readString(nullptr));
}

TEST_F(MachineSettingsTest, AnOverlongLineDoesNotHideTheNextEntry) {
    write("Comment=" + std::string(5000, 'z') + "\nHelp_file=/m.html\n");
    EXPECT_EQ(MachineSettings(path.string()).helpFile(), "/m.html");
}

// A NUL byte is one byte of its line: it neither ends the line early nor hides the next one, and
// no path holds one.
TEST_F(MachineSettingsTest, NulBytesStayInsideTheirLine) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::optional<std::string> help;
    } cases[] = {
        {"Comment=a\0b\nHelp_file=/m.html\n"s, "/m.html"},
        {"\0\nHelp_file=/m.html\n"s, "/m.html"},
        {"Help_file=/m.html\nHelp_file=/x\0y.html\n"s, std::nullopt},
        {"Help_file=/x\0y.html\nHelp_file=/m.html"s, "/m.html"},
        {"Help_file\0=/x.html\n"s, std::nullopt},
    };
    for (const auto& c : cases) {
        write(c.text);
        EXPECT_EQ(MachineSettings(path.string()).helpFile(), c.help) << c.text.size();
    }
}

TEST_F(MachineSettingsTest, DefaultReaderUsesTheSystemFileUnlessOverridden) {
    write("Help_file=/over.html\n");
    MachineSettings::overrideSystemFile(path.string());
    EXPECT_EQ(MachineSettings().helpFile(), "/over.html");
    EXPECT_STREQ(MachineSettings::kSystemFile, "/etc/tarvelo/tarvelo-meter.conf");
}

}  // namespace
