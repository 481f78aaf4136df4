// The plug-in's own meter engine run over a file's blocks, as a host would run it at the file's
// rate, with the readings it publishes watched after every block. The engine runs inside an
// effect object whose editor never opens a window: the editor is only the record it publishes into.
#pragma once

#include <cstdint>
#include <memory>

#include "MeterSettings.h"
#include "MeterSummary.h"

class APlugin;
class LevelHistory;

class FileMeter {
public:
    // history (may be null) receives every block's bar positions.
    FileMeter(const MeterSettings& settings, int sampleRate, LevelHistory* history);
    ~FileMeter();
    FileMeter(const FileMeter&) = delete;
    FileMeter& operator=(const FileMeter&) = delete;

    // One host block of at most settings.blockFrames frames; the buffers are processed in place.
    void process(float* left, float* right, int frames);

    const MeterSummary& summary();

private:
    std::unique_ptr<APlugin> effect;
    LevelHistory* history;
    double rate;
    std::int64_t position = 0;
    MeterSummary result;
    double correlationSum = 0.0;
    std::int64_t correlationFrames = 0;
};
