#include "ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {
constexpr auto kInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;
}  // namespace

ProgressBar::ProgressBar(bool enabled) : shown(enabled && ::isatty(STDERR_FILENO) == 1) {}

void ProgressBar::start(const std::string& n, std::int64_t totalFrames, int sampleRate) {
    name = n;
    total = totalFrames;
    rate = sampleRate;
    started = lastDrawn = std::chrono::steady_clock::now();
    drawn = false;
}

void ProgressBar::update(std::int64_t framesDone) {
    if (!shown) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDrawn < kInterval) return;
    lastDrawn = now;
    draw(framesDone);
}

void ProgressBar::draw(std::int64_t framesDone) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double speed = elapsed > 0.0 && rate > 0 ? static_cast<double>(framesDone) / rate / elapsed : 0.0;
    std::string shortName = name.size() > 32 ? "..." + name.substr(name.size() - 29) : name;
    if (total > 0) {
        const double fraction = std::clamp(static_cast<double>(framesDone) / static_cast<double>(total), 0.0, 1.0);
        const int filled = static_cast<int>(fraction * kBarWidth);
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
        std::fprintf(stderr, "\r\033[K%s [%s] %3d%%  %.0fx real time", shortName.c_str(), bar.c_str(),
                     static_cast<int>(fraction * 100.0), speed);
    } else {
        std::fprintf(stderr, "\r\033[K%s  %.1f s  %.0fx real time", shortName.c_str(),
                     rate > 0 ? static_cast<double>(framesDone) / rate : 0.0, speed);
    }
    std::fflush(stderr);
    drawn = true;
}

void ProgressBar::finish() {
    if (shown && drawn) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
    drawn = false;
}
