#include "FileMeter.h"

#include <algorithm>

#include "APluginEngine.h"
#include "LevelHistory.h"
#include "ParameterIndex.h"

namespace {

// The engine's hold fall-back runs on a clock of whole seconds; the analyser gives it the file's
// time, so holds fall back as they would have while the file played. The engine reads the clock
// on the thread that processes, so each analysing thread keeps its own.
thread_local std::int64_t fileSeconds = 0;
// Far from 0, as a wall clock is: the first block finds every hold expired, as in a host.
constexpr std::int64_t kClockBase = 1000000000;

std::int64_t fileClock() { return kClockBase + fileSeconds; }

}  // namespace

FileMeter::FileMeter(const MeterSettings& meterSettings, int sampleRate, LevelHistory* historyIn)
    : history(historyIn), rate(sampleRate) {
    engine = std::make_unique<APluginEngine>(static_cast<EngineDisplay*>(this));
    // As the effect sets up its engine: every parameter once, in order, then a reset.
    const float values[kParamNoiseType + 1] = {0.0f,
                                               static_cast<float>(meterSettings.oversLength - 1),
                                               meterSettings.kxx,
                                               meterSettings.leqA ? 2.0f : 1.0f,
                                               meterSettings.peakHold ? 1.0f : 0.0f,
                                               1.0f};
    for (int i = 0; i <= kParamNoiseType; ++i) engine->parameterChanged(i, values[i]);
    engine->setClock(&fileClock);
    fileSeconds = 0;
    engine->reset();
}

FileMeter::~FileMeter() = default;

void FileMeter::process(float* left, float* right, int frames) {
    if (frames <= 0) return;
    fileSeconds = static_cast<std::int64_t>(static_cast<double>(position) / rate);
    float* channels[2] = {left, right};
    engine->process(channels, channels, frames);

    MeterReadings& r = readings;
    const double time = static_cast<double>(position) / rate;
    for (int m = 0; m < 4; ++m) {
        const std::int32_t level = r.maxLevel[m].load(std::memory_order_relaxed);
        if (level > result.maxLevel[m]) {
            result.maxLevel[m] = level;
            result.maxTime[m] = time;
        }
    }
    for (int c = 0; c < 2; ++c) {
        const std::int32_t count = r.oversCount[c].load(std::memory_order_relaxed);
        for (std::int32_t k = result.overs[c]; k < count; ++k) result.overTimes[c].push_back(time);
        result.overs[c] = std::max(result.overs[c], count);
        if (r.clipPending[c].exchange(0)) result.clipLamp[c] = true;
    }
    result.lastCorrelationShown = r.correlationShown.load(std::memory_order_relaxed) != 0;
    result.lastCorrelationIndex = r.correlationIndex.load(std::memory_order_relaxed);
    if (result.lastCorrelationShown) {
        const double value = static_cast<double>(result.lastCorrelationIndex) / 6.0 - 1.0;
        if (!result.correlationShown || value < result.correlationMin) result.correlationMin = value;
        result.correlationShown = true;
        correlationSum += value * frames;
        correlationFrames += frames;
    }
    // This is the only reader of the bar positions, so each take is exactly this block's.
    for (int m = 0; m < 4; ++m) {
        result.lastBarPos[m] = std::max(0, r.takeBarPos(m));
        result.lastHoldPos[m] = r.holdPos[m].load(std::memory_order_relaxed);
    }
    if (history) history->add(result.lastBarPos);
    position += frames;
}

const MeterSummary& FileMeter::summary() {
    result.correlationMean = correlationFrames > 0 ? correlationSum / static_cast<double>(correlationFrames) : 0.0;
    return result;
}
