#include "DesktopServices.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

// Stand-in desktop helpers on a private PATH: each records its arguments, one per line.
class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("tvlm-desktop-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        const char* old = std::getenv("PATH");
        savedPath = old ? old : "";
        setenv("PATH", dir.c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        std::filesystem::remove_all(dir);
    }
    void helper(const std::string& name, const std::string& body) {
        const auto p = dir / name;
        std::ofstream(p) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                         << (dir / (name + ".args")).string() << "'\nPATH=/usr/bin:/bin\n"
                         << body << "\n";
        chmod(p.c_str(), 0755);
    }
    std::vector<std::string> argsOf(const std::string& name) {
        std::vector<std::string> lines;
        std::ifstream in(dir / (name + ".args"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    bool waitForFile(const std::filesystem::path& p) {
        for (int i = 0; i < 200 && !std::filesystem::exists(p); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::filesystem::exists(p);
    }

    std::filesystem::path dir;
    std::string savedPath;
};

TEST_F(DesktopServicesTest, OpenerGetsThePathAsOneArgumentAndIsReaped) {
    helper("xdg-open", "touch '" + (dir / "done").string() + "'");
    const std::string doc = "/tmp/a b; $(touch pwned) 'c'.html";
    ASSERT_TRUE(DesktopServices::openDocument(doc));
    ASSERT_TRUE(waitForFile(dir / "done"));
    EXPECT_EQ(argsOf("xdg-open"), std::vector<std::string>{doc});
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    // The reaper collects the child: soon no child of ours is left to wait for.
    int status = 0;
    pid_t r = 0;
    for (int i = 0; i < 200; ++i) {
        r = waitpid(-1, &status, WNOHANG);
        if (r == -1 && errno == ECHILD) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(r, -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(DesktopServicesTest, OpenerDoesNotWaitForTheDocumentToClose) {
    helper("xdg-open", "sleep 2");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(DesktopServices::openDocument("/x.html"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

TEST_F(DesktopServicesTest, MissingOpenerOrEmptyPathFails) {
    EXPECT_FALSE(DesktopServices::openDocument("/x.html"));
    EXPECT_FALSE(DesktopServices::openDocument(""));
}

TEST_F(DesktopServicesTest, ZenityChoiceCancelAndFailure) {
    const struct {
        const char* body;
        DesktopServices::DialogOutcome outcome;
        const char* path;
    } cases[] = {
        {"echo '/home/u/my prog.fxp'", DesktopServices::DialogOutcome::Chosen, "/home/u/my prog.fxp"},
        {"exit 1", DesktopServices::DialogOutcome::Cancelled, ""},
        {"echo; exit 0", DesktopServices::DialogOutcome::Cancelled, ""},
        // An installed dialog that gives no answer failed; only a desktop without one is
        // "unavailable" (where the default file may be used).
        {"exit 255", DesktopServices::DialogOutcome::Failed, ""},
        {"exit 5", DesktopServices::DialogOutcome::Failed, ""},  // zenity's time-out
        {"kill -9 $$", DesktopServices::DialogOutcome::Failed, ""},
        {"echo /a.fxp; exit 3", DesktopServices::DialogOutcome::Failed, ""},
        {"printf '/a.fxp\\n/b.fxp\\n'", DesktopServices::DialogOutcome::Failed, ""},
    };
    for (const auto& c : cases) {
        helper("zenity", c.body);
        const auto choice = DesktopServices::chooseFile(DesktopServices::DialogMode::Open, "Load program",
                                                        "/home/u/x.fxp", "VST program", "*.fxp");
        EXPECT_EQ(choice.outcome, c.outcome) << c.body;
        EXPECT_EQ(choice.path, c.path) << c.body;
        EXPECT_EQ(choice.failure.empty(), c.outcome != DesktopServices::DialogOutcome::Failed) << c.body;
    }
    const auto args = argsOf("zenity");
    EXPECT_EQ(args,
              (std::vector<std::string>{"--file-selection", "--title=Load program",
                                        "--file-filter=VST program (*.fxp) | *.fxp", "--filename=/home/u/x.fxp"}));
}

// Some hosts ignore SIGCHLD or reap every child themselves, so the helper's exit status is gone by
// the time the dialog's answer is read; the answer then rests on what the helper printed.
TEST_F(DesktopServicesTest, DialogAnswerSurvivesAHostThatReapsChildren) {
    struct sigaction ignore {
    }, saved{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGCHLD, &ignore, &saved), 0);
    const struct {
        const char* body;
        DesktopServices::DialogOutcome outcome;
        const char* path;
    } cases[] = {
        {"echo /home/u/p.fxp", DesktopServices::DialogOutcome::Chosen, "/home/u/p.fxp"},
        {"exit 1", DesktopServices::DialogOutcome::Cancelled, ""},
    };
    for (const auto& c : cases) {
        helper("zenity", c.body);
        const auto choice =
            DesktopServices::chooseFile(DesktopServices::DialogMode::Open, "Load program", "", "VST program", "*.fxp");
        EXPECT_EQ(choice.outcome, c.outcome) << c.body;
        EXPECT_EQ(choice.path, c.path) << c.body;
    }
    sigaction(SIGCHLD, &saved, nullptr);
}

TEST_F(DesktopServicesTest, SaveDialogAsksBeforeOverwriting) {
    helper("zenity", "echo /s.fxp");
    const auto choice =
        DesktopServices::chooseFile(DesktopServices::DialogMode::Save, "Save program", "", "VST program", "*.fxp");
    EXPECT_EQ(choice.path, "/s.fxp");
    const auto args = argsOf("zenity");
    EXPECT_NE(std::find(args.begin(), args.end(), "--save"), args.end());
    EXPECT_NE(std::find(args.begin(), args.end(), "--confirm-overwrite"), args.end());
}

TEST_F(DesktopServicesTest, KdialogWhenZenityIsMissing) {
    helper("kdialog", "echo /k.fxp");
    const auto choice = DesktopServices::chooseFile(DesktopServices::DialogMode::Save, "Save program", "/k.fxp",
                                                    "VST program", "*.fxp");
    EXPECT_EQ(choice.outcome, DesktopServices::DialogOutcome::Chosen);
    EXPECT_EQ(argsOf("kdialog"), (std::vector<std::string>{"--title", "Save program", "--getsavefilename", "/k.fxp",
                                                           "*.fxp|VST program"}));
}

TEST_F(DesktopServicesTest, NoDialogProgramMeansUnavailable) {
    EXPECT_EQ(DesktopServices::chooseFile(DesktopServices::DialogMode::Open, "t", "", "n", "*.fxp").outcome,
              DesktopServices::DialogOutcome::Unavailable);
    EXPECT_FALSE(DesktopServices::showError("t", "x"));
    EXPECT_EQ(DesktopServices::askYesNo("t", "x"), DesktopServices::Answer::Unavailable);
}

// Messages are plain text: a path with markup characters is shown as it is.
TEST_F(DesktopServicesTest, ErrorBoxesAndQuestions) {
    const std::string text = "Program not saved: /tmp/<a> & b.fxp";
    helper("zenity", "exit 0");
    EXPECT_TRUE(DesktopServices::showError("Tarvelo Meter", text));
    EXPECT_EQ(argsOf("zenity"),
              (std::vector<std::string>{"--error", "--no-markup", "--title=Tarvelo Meter", "--text=" + text}));
    const struct {
        const char* body;
        DesktopServices::Answer answer;
    } answers[] = {{"exit 0", DesktopServices::Answer::Yes},
                   {"exit 1", DesktopServices::Answer::No},
                   {"exit 5", DesktopServices::Answer::Failed},
                   {"kill -9 $$", DesktopServices::Answer::Failed}};
    for (const auto& c : answers) {
        helper("zenity", c.body);
        EXPECT_EQ(DesktopServices::askYesNo("Tarvelo Meter", "Replace?"), c.answer) << c.body;
    }
    EXPECT_EQ(argsOf("zenity"),
              (std::vector<std::string>{"--question", "--no-markup", "--title=Tarvelo Meter", "--text=Replace?"}));
    std::filesystem::remove(dir / "zenity");
    helper("kdialog", "exit 1");
    EXPECT_EQ(DesktopServices::askYesNo("T", "Replace?"), DesktopServices::Answer::No);
    EXPECT_EQ(argsOf("kdialog"), (std::vector<std::string>{"--title", "T", "--warningyesno", "Replace?"}));
    EXPECT_FALSE(DesktopServices::showError("T", "Oops"));
    EXPECT_EQ(argsOf("kdialog"), (std::vector<std::string>{"--title", "T", "--error", "Oops"}));
}

// The opener's failure comes back with xdg-open's reason; success and a missing opener do not.
TEST_F(DesktopServicesTest, OpenerFailureIsPassedOn) {
    const struct {
        const char* body;
        const char* reason;
    } cases[] = {{"exit 3", "no program to show it was found"},
                 {"exit 2", "the file does not exist or cannot be read"},
                 {"kill -9 $$", "xdg-open was stopped"}};
    for (const auto& c : cases) {
        helper("xdg-open", c.body);
        // Shared with the reaper thread, which may outlive this loop when the test fails.
        struct Report {
            std::mutex lock;
            std::string reason;
        };
        auto report = std::make_shared<Report>();
        ASSERT_TRUE(DesktopServices::openDocument("/m.html", [report](const std::string& r) {
            std::lock_guard<std::mutex> hold(report->lock);
            report->reason = r;
        }));
        std::string reason;
        for (int i = 0; i < 300 && reason.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::lock_guard<std::mutex> hold(report->lock);
            reason = report->reason;
        }
        EXPECT_EQ(reason, c.reason) << c.body;
    }
    auto called = std::make_shared<std::atomic<bool>>(false);
    helper("xdg-open", "touch '" + (dir / "done").string() + "'");
    ASSERT_TRUE(DesktopServices::openDocument("/m.html", [called](const std::string&) { *called = true; }));
    ASSERT_TRUE(waitForFile(dir / "done"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(*called);
}

TEST_F(DesktopServicesTest, ConfigDirectoryFollowsXdg) {
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(DesktopServices::userConfigDirectory(), "/cfg");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(DesktopServices::userConfigDirectory(), "/home/u/.config");
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
