#include "ProgramFile.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "APlugin.h"

namespace {

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

class ProgramFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        effect = std::make_unique<APlugin>(hostCallback);
        // One folder per test: a parameterised test's name ("Name/3") would make two, and only
        // the inner one would be removed.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir = std::filesystem::temp_directory_path() / ("tvlm-fxp-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void setAll(const float (&v)[kNumParams]) {
        for (int i = 0; i < kNumParams; ++i) effect->applyParameter(i, v[i]);
    }
    std::vector<float> current() {
        std::vector<float> v;
        for (int i = 0; i < kNumParams; ++i) v.push_back(effect->getParameter(i));
        return v;
    }
    void writeBytes(const std::filesystem::path& p, const std::vector<unsigned char>& bytes) {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::unique_ptr<APlugin> effect;
    std::filesystem::path dir;
};

// The layout every VST 2 host reads: fixed header, big-endian words, 28-byte name, six floats.
TEST_F(ProgramFileTest, GoldenByteLayout) {
    ProgramFile file;
    file.values = {3.0f, 9.0f, 1.0f, 2.0f, 1.0f, 0.0f};
    file.name = "Init";
    file.fxVersion = 2000;
    const std::vector<unsigned char> expected = {
        'C',  'c',  'n', 'K', 0,    0,    0,    72,   'F',  'x',  'C', 'k', 0, 0, 0, 1,  // magic, size, kind, version
        'T',  'V',  'L', 'M', 0,    0,    0x07, 0xD0, 0,    0,    0,   6,                // id, 2000, six params
        'I',  'n',  'i', 't', 0,    0,    0,    0,    0,    0,    0,   0,   0, 0, 0, 0,
        0,    0,    0,   0,   0,    0,    0,    0,    0,    0,    0,   0,  // name
        0x40, 0x40, 0,   0,   0x41, 0x10, 0,    0,    0x3F, 0x80, 0,   0,  // 3, 9, 1
        0x40, 0x00, 0,   0,   0x3F, 0x80, 0,    0,    0x00, 0x00, 0,   0,  // 2, 1, 0
    };
    EXPECT_EQ(file.toBytes(), expected);
    EXPECT_EQ(expected.size(), ProgramFile::kFileBytes);
}

TEST_F(ProgramFileTest, RoundTripThroughTheEffect) {
    setAll({2.0f, 9.0f, 3.0f, 1.0f, 1.0f, 0.0f});
    const auto path = dir / "a.fxp";
    std::string why;
    ASSERT_TRUE(ProgramFile::fromEffect(*effect).writeFile(path.string(), &why)) << why;
    EXPECT_EQ(std::filesystem::file_size(path), ProgramFile::kFileBytes);

    setAll({0.0f, 2.0f, 0.0f, 2.0f, 0.0f, 1.0f});
    auto loaded = ProgramFile::readFile(path.string(), &why);
    ASSERT_TRUE(loaded) << why;
    EXPECT_EQ(loaded->fxVersion, effect->getVendorVersion());
    EXPECT_EQ(ProgramFile::kEffectId, effect->getAeffect()->uniqueID);  // files name the effect that wrote them
    EXPECT_EQ(loaded->name, "Init");
    loaded->applyTo(*effect);
    EXPECT_EQ(current(), (std::vector<float>{2.0f, 9.0f, 3.0f, 1.0f, 1.0f, 0.0f}));
}

TEST_F(ProgramFileTest, NameSurvivesARoundTripAsStored) {
    // "Default" is shown to hosts with the program number appended; the file keeps the name itself.
    for (const char* name : {"Default", "Mastering K14", ""}) {
        effect->setProgramName(const_cast<char*>(name));
        const auto bytes = ProgramFile::fromEffect(*effect).toBytes();
        effect->setProgramName(const_cast<char*>("Other"));
        auto back = ProgramFile::fromBytes(bytes.data(), bytes.size(), nullptr);
        ASSERT_TRUE(back) << name;
        back->applyTo(*effect);
        char stored[kVstMaxProgNameLen + 1] = {};
        ASSERT_TRUE(effect->getProgramNameIndexed(0, 0, stored));
        EXPECT_STREQ(stored, *name ? name : "Other") << name;  // an empty name leaves the current one
    }
}

TEST_F(ProgramFileTest, SaveReplacesAnExistingFileAndLeavesNoTemporary) {
    const auto path = dir / "b.fxp";
    writeBytes(path, std::vector<unsigned char>(500, 'x'));
    setAll({1.0f, 0.0f, 2.0f, 0.0f, 0.0f, 1.0f});
    std::string why;
    ASSERT_TRUE(ProgramFile::fromEffect(*effect).writeFile(path.string(), &why)) << why;
    EXPECT_EQ(std::filesystem::file_size(path), ProgramFile::kFileBytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(ProgramFileTest, SaveIntoAMissingFolderFailsWithAReason) {
    std::string why;
    EXPECT_FALSE(ProgramFile::fromEffect(*effect).writeFile((dir / "no" / "c.fxp").string(), &why));
    EXPECT_FALSE(why.empty());
}

TEST_F(ProgramFileTest, LongNamesAreCutToTheField) {
    ProgramFile file;
    file.name = std::string(40, 'n');
    const auto bytes = file.toBytes();
    EXPECT_EQ(bytes[28 + 26], 'n');
    EXPECT_EQ(bytes[28 + 27], 0);  // always terminated inside the field
    auto back = ProgramFile::fromBytes(bytes.data(), bytes.size(), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, std::string(27, 'n'));
}

struct BadFile {
    const char* what;
    std::size_t offset;                // byte to patch, or npos for none
    std::vector<unsigned char> patch;  // bytes written at offset
    std::size_t truncateTo;            // npos: keep the length
    std::size_t appendBytes;

    friend void PrintTo(const BadFile& b, std::ostream* os) { *os << b.what; }
};

constexpr std::size_t npos = static_cast<std::size_t>(-1);

class BadProgramFileTest : public ProgramFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadProgramFileTest, IsRejectedAndChangesNothing) {
    const BadFile& bad = GetParam();
    ProgramFile good;
    good.values = {3.0f, 9.0f, 3.0f, 1.0f, 1.0f, 0.0f};
    good.name = "Good";
    std::vector<unsigned char> bytes = good.toBytes();
    if (bad.offset != npos)
        std::copy(bad.patch.begin(), bad.patch.end(), bytes.begin() + static_cast<long>(bad.offset));
    if (bad.truncateTo != npos) bytes.resize(bad.truncateTo);
    bytes.insert(bytes.end(), bad.appendBytes, 0);

    setAll({1.0f, 2.0f, 1.0f, 2.0f, 0.0f, 1.0f});
    char nameBefore[kVstMaxProgNameLen + 1] = {};
    effect->getProgramName(nameBefore);
    const auto before = current();

    const auto path = dir / "bad.fxp";
    writeBytes(path, bytes);
    std::string why;
    auto loaded = ProgramFile::readFile(path.string(), &why);
    EXPECT_FALSE(loaded) << bad.what;
    EXPECT_FALSE(why.empty()) << bad.what;
    EXPECT_EQ(current(), before) << bad.what;
    char nameAfter[kVstMaxProgNameLen + 1] = {};
    effect->getProgramName(nameAfter);
    EXPECT_STREQ(nameAfter, nameBefore);
}

std::vector<unsigned char> floatBytes(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return {static_cast<unsigned char>(u >> 24), static_cast<unsigned char>(u >> 16),
            static_cast<unsigned char>(u >> 8), static_cast<unsigned char>(u)};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadProgramFileTest,
    ::testing::Values(
        BadFile{"wrong chunk magic", 0, {'R', 'I', 'F', 'F'}, npos, 0},
        BadFile{"bank instead of program", 8, {'F', 'x', 'B', 'k'}, npos, 0},
        BadFile{"opaque chunk program", 8, {'F', 'P', 'C', 'h'}, npos, 0},
        BadFile{"format version 2", 12, {0, 0, 0, 2}, npos, 0},
        BadFile{"another plug-in's id", 16, {'A', 'B', 'C', 'D'}, npos, 0},
        BadFile{"five parameters", 24, {0, 0, 0, 5}, npos, 0}, BadFile{"seven parameters", 24, {0, 0, 0, 7}, npos, 0},
        BadFile{"empty file", npos, {}, 0, 0}, BadFile{"header only", npos, {}, 40, 0},
        BadFile{"last value cut", npos, {}, 78, 0}, BadFile{"trailing bytes", npos, {}, npos, 4},
        BadFile{"size field wrong", 4, {0, 0, 0, 60}, npos, 0}, BadFile{"calibration 4", 56, floatBytes(4.0f), npos, 0},
        BadFile{"overs 10", 60, floatBytes(10.0f), npos, 0}, BadFile{"negative Kxx", 64, floatBytes(-1.0f), npos, 0},
        BadFile{"method 1.5", 68, floatBytes(1.5f), npos, 0}, BadFile{"peak hold NaN", 72, {0x7F, 0xC0, 0, 0}, npos, 0},
        BadFile{"noise type infinity", 76, {0x7F, 0x80, 0, 0}, npos, 0},
        BadFile{"noise type 0.5", 76, floatBytes(0.5f), npos, 0}),
    [](const ::testing::TestParamInfo<BadFile>& p) {
        std::string n = p.param.what;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

#if !defined(_WIN32)  // FIFOs, symbolic links and file modes are POSIX
// A FIFO, a folder or a file longer than any program is refused before a byte is read: a reader
// of a FIFO would wait for a writer for ever. The watchdog plays the writer so that a reader that
// blocks ends the test instead of hanging it.
TEST_F(ProgramFileTest, OnlyRegularFilesOfAProgramsSizeAreRead) {
    const auto fifo = dir / "pipe.fxp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "folder.fxp");
    std::vector<unsigned char> longer = ProgramFile().toBytes();
    longer.resize(1 << 20, 0);
    writeBytes(dir / "long.fxp", longer);
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"pipe.fxp", "not a regular file"}, {"folder.fxp", "folder"}, {"long.fxp", "1048576 bytes"}};
    for (const auto& c : cases) {
        std::atomic<bool> done{false};
        std::thread watchdog([&] {
            for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (done) return;
            const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) close(fd);
        });
        const auto start = std::chrono::steady_clock::now();
        std::string why;
        EXPECT_FALSE(ProgramFile::readFile((dir / c.name).string(), &why)) << c.name;
        done = true;
        watchdog.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
}

// Saving through a link writes the link's target, in the target's folder, keeping its mode; a
// dangling link gets its target made. Folders and FIFOs are never replaced.
TEST_F(ProgramFileTest, SaveFollowsLinksAndKeepsTheMode) {
    std::filesystem::create_directories(dir / "real");
    const auto target = dir / "real" / "t.fxp";
    writeBytes(target, std::vector<unsigned char>(10, 'x'));
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    std::filesystem::create_symlink("real/t.fxp", dir / "link.fxp");
    std::filesystem::create_symlink(dir / "link.fxp", dir / "link2.fxp");
    std::filesystem::create_symlink("real/new.fxp", dir / "dangling.fxp");
    setAll({2.0f, 3.0f, 1.0f, 1.0f, 1.0f, 0.0f});
    const ProgramFile program = ProgramFile::fromEffect(*effect);
    std::string why;
    for (const char* link : {"link.fxp", "link2.fxp", "dangling.fxp"}) {
        ASSERT_TRUE(program.writeFile((dir / link).string(), &why)) << link << ": " << why;
        EXPECT_TRUE(std::filesystem::is_symlink(dir / link)) << link;
    }
    for (const auto& written : {target, dir / "real" / "new.fxp"}) {
        const auto back = ProgramFile::readFile(written.string(), &why);
        ASSERT_TRUE(back) << written << ": " << why;
        EXPECT_EQ(back->values, program.values);
    }
    EXPECT_EQ(
        std::filesystem::status(target).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
    // No temporary left in either folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "real"), std::filesystem::directory_iterator()),
              2);

    std::filesystem::create_directories(dir / "folder.fxp");
    ASSERT_EQ(mkfifo((dir / "pipe.fxp").c_str(), 0600), 0);
    for (const char* name : {"folder.fxp", "pipe.fxp"}) {
        EXPECT_FALSE(program.writeFile((dir / name).string(), &why)) << name;
        EXPECT_FALSE(std::filesystem::is_regular_file(dir / name)) << name;
    }
}

#endif

TEST_F(ProgramFileTest, MissingFileIsReported) {
    std::string why;
    EXPECT_FALSE(ProgramFile::readFile((dir / "none.fxp").string(), &why));
    EXPECT_NE(why.find("cannot open"), std::string::npos);
}

}  // namespace
