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

void waitForExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

bool DesktopServices::openDocument(const std::string& path) {
    if (path.empty()) return false;
    const std::vector<std::string> args{"xdg-open", path};
    std::vector<char*> argv = argvOf(args);
    keepModuleLoaded();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Collect the opener's exit status in the background so it leaves no zombie behind.
    try {
        std::thread(waitForExit, pid).detach();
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
                                                        const std::string& suggestedPath,
                                                        const std::string& filterName, const std::string& pattern) {
    std::vector<std::string> args;
    if (programOnPath("zenity")) {
        args = {"zenity", "--file-selection", "--title=" + title,
                "--file-filter=" + filterName + " (" + pattern + ") | " + pattern};
        if (mode == DialogMode::Save) {
            args.emplace_back("--save");
            args.emplace_back("--confirm-overwrite");
        }
        if (!suggestedPath.empty()) args.push_back("--filename=" + suggestedPath);
    } else if (programOnPath("kdialog")) {
        args = {"kdialog", "--title", title, mode == DialogMode::Save ? "--getsavefilename" : "--getopenfilename",
                suggestedPath.empty() ? std::string(".") : suggestedPath, pattern + "|" + filterName};
    } else {
        return {};
    }
    std::string out;
    int status = runAndCapture(args, out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // Both helpers print a name only for a choice, so without the status their output decides.
    if (status == kStatusLost) status = out.empty() ? 1 : 0;
    FileChoice choice;
    if (status == 0) {
        if (out.empty() || out.find('\n') != std::string::npos) {
            choice.outcome = DialogOutcome::Cancelled;
        } else {
            choice.outcome = DialogOutcome::Chosen;
            choice.path = out;
        }
    } else if (status == 1) {
        choice.outcome = DialogOutcome::Cancelled;  // both helpers answer 1 for "closed without a choice"
    }
    return choice;
}

std::string DesktopServices::userConfigDirectory() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return config;  // relative values are invalid and ignored
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config";
    return {};
}
