// Everything the analyser found out about one file, or why it could not.
#pragma once

#include <cstdint>
#include <string>

#include "LoudnessR128.h"
#include "MeterSettings.h"
#include "MeterSummary.h"

struct FileReport {
    std::string path;
    bool ok = false;
    std::string error;  // one line, set when !ok

    std::string container;
    std::string encoding;
    int sampleRate = 0;
    int fileChannels = 0;
    int channelLeft = 0;  // 1-based channels of the file that fed the meter
    int channelRight = 0;
    std::int64_t frames = 0;
    std::int64_t nonFiniteSamples = 0;  // NaN or infinite samples of a float file

    MeterSettings settings;
    MeterSummary meter;
    bool hasR128 = false;
    LoudnessR128::Result r128{};

    std::string picturePath;  // --png, empty if none
    std::string plotPath;     // --plot, empty if none

    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};
