// A PNG plot of one file: per channel the peak and loudness bars over time as the meter showed
// them, the scale's reference level and the overs marked, axes in seconds and dBFS. Drawn with the
// toolkit's software surfaces and its embedded font, so it looks the same on every machine.
#pragma once

#include <string>

#include "FileReport.h"
#include "LevelHistory.h"

class LevelPlot {
public:
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 640;

    // False when the file cannot be written.
    static bool write(const FileReport& report, const LevelHistory& history, const std::string& path);
};
