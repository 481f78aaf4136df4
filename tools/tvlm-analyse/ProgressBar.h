// A one-line progress bar on standard error (file, percent, speed in times real time), drawn only
// when standard error is a terminal and at most ten times a second; nothing on a pipe or a file.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class ProgressBar {
public:
    // enabled is the caller's wish (not --quiet); the terminal test is made here.
    explicit ProgressBar(bool enabled);

    void start(const std::string& name, std::int64_t totalFrames, int sampleRate);
    void update(std::int64_t framesDone);
    // Clears the line.
    void finish();

    bool active() const { return shown; }

private:
    void draw(std::int64_t framesDone);

    bool shown;
    std::string name;
    std::int64_t total = 0;
    int rate = 0;
    std::chrono::steady_clock::time_point started, lastDrawn;
    bool drawn = false;
};
