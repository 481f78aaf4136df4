#include "DesktopServices.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace {

std::vector<char*> argvOf(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// A reaper thread runs code of this module until the opener exits, which may be long after the
// host has unloaded the plug-in; pin the module once so its code stays mapped.
void keepModuleLoaded() {
    static bool pinned = false;
    if (pinned) return;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&keepModuleLoaded), &info) && info.dli_fname) {
        if (dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) pinned = true;
    }
}

// The opener's status: its exit code, -1 for any other end, kStatusLost when someone else reaped it.
int waitForExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return DesktopServices::kStatusLost;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// xdg-open's documented exit codes.
std::string openerFailure(int status) {
    switch (status) {
        case 1: return "xdg-open refused its arguments";
        case 2: return "the file does not exist or cannot be read";
        case 3: return "no program to show it was found";
        case 4: return "the program to show it failed";
        case -1: return "xdg-open was stopped";
        default: return "xdg-open failed with status " + std::to_string(status);
    }
}

// The desktop's dialog program: zenity, else kdialog, else none.
std::string dialogProgram() {
    if (DesktopServices::programOnPath("zenity")) return "zenity";
    if (DesktopServices::programOnPath("kdialog")) return "kdialog";
    return {};
}

}  // namespace

bool DesktopServices::openDocument(const std::string& path, std::function<void(const std::string&)> onFailure) {
    if (path.empty()) return false;
    const std::vector<std::string> args{"xdg-open", path};
    std::vector<char*> argv = argvOf(args);
    keepModuleLoaded();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Collect the opener's exit status in the background so it leaves no zombie behind, and pass
    // on its failure: xdg-open may wait for the viewer, so nobody can wait for it here.
    try {
        std::thread([pid, report = std::move(onFailure)] {
            const int status = waitForExit(pid);
            if (status != 0 && status != kStatusLost && report) report(openerFailure(status));
        }).detach();
    } catch (...) {
        // No thread to spare: the child is reaped with the host process instead.
    }
    return true;
}

bool DesktopServices::programOnPath(const std::string& name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs(path);
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        // An empty entry means the current directory.
        const std::string candidate = (end > start ? dirs.substr(start, end - start) : std::string(".")) + "/" + name;
        struct stat st {};
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

int DesktopServices::runAndCapture(const std::vector<std::string>& args, std::string& output) {
    output.clear();
    if (args.empty()) return -1;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv = argvOf(args);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return -1;
    }
    char buffer[1024];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            // A file name, never a document: refuse to buffer without bound.
            if (output.size() < 64 * 1024) output.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno == ECHILD) return kStatusLost;
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

DesktopServices::FileChoice DesktopServices::chooseFile(DialogMode mode, const std::string& title,
                                                        const std::string& suggestedPath, const std::string& filterName,
                                                        const std::string& pattern,
                                                        void* /* owner: the helpers are separate programs */) {
    const std::string program = dialogProgram();
    std::vector<std::string> args;
    if (program == "zenity") {
        args = {"zenity", "--file-selection", "--title=" + title,
                "--file-filter=" + filterName + " (" + pattern + ") | " + pattern};
        if (mode == DialogMode::Save) {
            args.emplace_back("--save");
            args.emplace_back("--confirm-overwrite");
        }
        if (!suggestedPath.empty()) args.push_back("--filename=" + suggestedPath);
    } else if (program == "kdialog") {
        args = {"kdialog",
                "--title",
                title,
                mode == DialogMode::Save ? "--getsavefilename" : "--getopenfilename",
                suggestedPath.empty() ? std::string(".") : suggestedPath,
                pattern + "|" + filterName};
    } else {
        return {};
    }
    std::string out;
    int status = runAndCapture(args, out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // Both helpers print a name only for a choice, so without the status their output decides.
    if (status == kStatusLost) status = out.empty() ? 1 : 0;
    FileChoice choice;
    if (status == 0 && out.empty()) {
        choice.outcome = DialogOutcome::Cancelled;
    } else if (status == 0 && out.find('\n') == std::string::npos) {
        choice.outcome = DialogOutcome::Chosen;
        choice.path = out;
    } else if (status == 1) {
        choice.outcome = DialogOutcome::Cancelled;  // both helpers answer 1 for "closed without a choice"
    } else {
        // Killed, timed out (zenity answers 5), unable to start, or more than one name: no answer
        // anyone may act on.
        choice.outcome = DialogOutcome::Failed;
        choice.failure = status == 0  ? program + " answered more than one file"
                         : status < 0 ? program + " could not run or was stopped"
                                      : program + " failed with status " + std::to_string(status);
    }
    return choice;
}

bool DesktopServices::showError(const std::string& title, const std::string& text) {
    const std::string program = dialogProgram();
    std::vector<std::string> args;
    if (program == "zenity")
        args = {"zenity", "--error", "--no-markup", "--title=" + title, "--text=" + text};
    else if (program == "kdialog")
        args = {"kdialog", "--title", title, "--error", text};
    else
        return false;
    std::string out;
    const int status = runAndCapture(args, out);
    return status == 0 || status == kStatusLost;
}

DesktopServices::Answer DesktopServices::askYesNo(const std::string& title, const std::string& text) {
    const std::string program = dialogProgram();
    std::vector<std::string> args;
    if (program == "zenity")
        args = {"zenity", "--question", "--no-markup", "--title=" + title, "--text=" + text};
    else if (program == "kdialog")
        args = {"kdialog", "--title", title, "--warningyesno", text};
    else
        return Answer::Unavailable;
    std::string out;
    switch (runAndCapture(args, out)) {
        case 0: return Answer::Yes;
        case 1: return Answer::No;
        default: return Answer::Failed;  // a lost status cannot tell yes from no
    }
}

std::string DesktopServices::userConfigDirectory() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return config;  // relative values are invalid and ignored
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config";
    return {};
}
