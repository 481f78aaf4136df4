#include "XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tvlm_test {

namespace {

std::string findInPath(const char* tool) {
    const char* path = std::getenv("PATH");
    const char* p = path && *path ? path : "/usr/bin:/bin";
    for (;;) {
        const char* end = std::strchr(p, ':');
        const std::size_t length = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
        char candidate[4096];
        std::snprintf(candidate, sizeof candidate, "%.*s/%s", static_cast<int>(length ? length : 1), length ? p : ".",
                      tool);
        if (access(candidate, X_OK) == 0) return candidate;
        if (!end) return {};
        p = end + 1;
    }
}

}  // namespace

bool XvfbServer::installed() { return !findInPath("Xvfb").empty(); }

bool XvfbServer::toolInstalled(const char* tool) { return !findInPath(tool).empty(); }

XvfbServer::XvfbServer(const XvfbOptions& options) {
    const std::string program = findInPath("Xvfb");
    if (program.empty()) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Nothing else of ours goes with it: a server outliving a crashed test process must not
        // hold that process's pipes (a death test's status pipe) open.
        for (int other = 3; other < 1024; ++other)
            if (other != fds[1]) close(other);
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = "640x800x" + std::to_string(options.depth);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        std::vector<const char*> argv;
        const std::string unshare = findInPath("unshare");
        if (options.ownIpcNamespace) {
            argv.push_back(unshare.c_str());
            argv.push_back("--ipc");
        }
        argv.push_back(program.c_str());
        for (const char* a : {"-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset"})
            argv.push_back(a);
        if (!options.sharedMemory) {
            argv.push_back("-extension");
            argv.push_back("MIT-SHM");
        }
        const std::string maxClients = std::to_string(options.maxClients);
        if (options.maxClients > 0) {
            argv.push_back("-maxclients");
            argv.push_back(maxClients.c_str());
        }
        argv.push_back(nullptr);
        execv(argv[0], const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return;
    }
    // Xvfb writes its display number and a newline once it accepts connections.
    std::string number;
    pollfd descriptor{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&descriptor, 1, 10000) > 0) {
        char buffer[16];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        number.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    const std::size_t newline = number.find('\n');
    if (newline == std::string::npos) return;
    name.assign(1, ':');
    name.append(number, 0, newline);
    if (const char* old = std::getenv("DISPLAY")) {
        hadDisplay = true;
        previousDisplay = old;
    }
    setenv("DISPLAY", name.c_str(), 1);
}

void XvfbServer::kill() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

XvfbServer::~XvfbServer() {
    if (pid > 0) {
        // A server that does not end on its own within a few seconds must not hold the test.
        ::kill(pid, SIGTERM);
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 500 && !ended; ++i) {
            ended = waitpid(pid, &status, WNOHANG) == pid;
            if (!ended) usleep(10000);
        }
        if (!ended) kill();
    }
    if (!name.empty()) {
        if (hadDisplay)
            setenv("DISPLAY", previousDisplay.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
}

}  // namespace tvlm_test
