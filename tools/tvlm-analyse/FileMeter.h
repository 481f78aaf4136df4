// The plug-in's own meter engine run over a file's blocks, as a host would run it at the file's
// rate, with the readings it publishes watched after every block. The engine runs on its own: this
// object is its display (a plain readings record, lamps nobody sees) and its host (the settings,
// the file's rate).
#pragma once

#include <cstdint>
#include <memory>

#include "EngineDisplay.h"
#include "EngineHost.h"
#include "EngineSettings.h"
#include "MeterReadings.h"
#include "MeterSettings.h"
#include "MeterSummary.h"

class APluginEngine;
class LevelHistory;

class FileMeter final : private EngineDisplay, private EngineHost {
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
    MeterReadings& engineReadings() override { return readings; }
    EngineHost* engineHost() override { return this; }
    // The engine's reset puts the lamps out; the summary takes lit lamps from the overs.
    void setClipLampLeft(float) override {}
    void setClipLampRight(float) override {}
    EngineSettings& engineSettings() override { return settings; }
    float engineSampleRate() override { return static_cast<float>(rate); }

    MeterReadings readings;
    EngineSettings settings;
    std::unique_ptr<APluginEngine> engine;
    LevelHistory* history;
    double rate;
    std::int64_t position = 0;
    MeterSummary result;
    double correlationSum = 0.0;
    std::int64_t correlationFrames = 0;
};
