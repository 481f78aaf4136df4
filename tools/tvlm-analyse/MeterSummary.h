// What the meter showed over one file, gathered from the readings the engine published after
// every block. Levels in the engine's 24-bit units (a sample of 1.0 is 8388608), times in seconds
// from the file's start, each the start of the block in which the meter showed it.
#pragma once

#include <cstdint>
#include <vector>

struct MeterSummary {
    // Meter order: peak left, peak right, loudness left, loudness right.
    std::int32_t maxLevel[4] = {};
    double maxTime[4] = {-1.0, -1.0, -1.0, -1.0};  // -1: the meter never rose above 0
    std::int32_t overs[2] = {};
    std::vector<double> overTimes[2];
    // Correlation as the meter's LED row showed it (-1 to +1 in steps of 1/6), over the blocks
    // loud enough for the row to be shown.
    bool correlationShown = false;
    double correlationMin = 0.0;
    double correlationMean = 0.0;

    // The last publication, for the editor picture.
    std::int32_t lastBarPos[4] = {};
    std::int32_t lastHoldPos[4] = {};
    float lastCorrelationIndex = 0.0f;
    bool lastCorrelationShown = false;
    bool clipLamp[2] = {};
};
