#include "FileMeter.h"

#include <algorithm>

#include "APlugin.h"
#include "APluginEditor.h"
#include "APluginEngine.h"
#include "LevelHistory.h"

namespace {

// The engine's hold fall-back runs on a clock of whole seconds; the analyser gives it the file's
// time, so holds fall back as they would have while the file played. The engine reads the clock
// on the thread that processes, so each analysing thread keeps its own.
thread_local std::int64_t fileSeconds = 0;
// Far from 0, as a wall clock is: the first block finds every hold expired, as in a host.
constexpr std::int64_t kClockBase = 1000000000;

std::int64_t fileClock() { return kClockBase + fileSeconds; }

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

}  // namespace

FileMeter::FileMeter(const MeterSettings& settings, int sampleRate, LevelHistory* historyIn)
    : effect(std::make_unique<APlugin>(hostCallback)), history(historyIn), rate(sampleRate) {
    effect->setSampleRate(static_cast<float>(sampleRate));
    effect->setBlockSize(settings.blockFrames);
    effect->applyParameter(kParamKxx, settings.kxx);
    effect->applyParameter(kParamMethod, settings.leqA ? 2.0f : 1.0f);
    effect->applyParameter(kParamOvers, static_cast<float>(settings.oversLength - 1));
    effect->applyParameter(kParamPeakhold, settings.peakHold ? 1.0f : 0.0f);
    effect->getEngine()->setClock(&fileClock);
    fileSeconds = 0;
    effect->resume();
}

FileMeter::~FileMeter() = default;

void FileMeter::process(float* left, float* right, int frames) {
    if (frames <= 0) return;
    fileSeconds = static_cast<std::int64_t>(static_cast<double>(position) / rate);
    float* channels[2] = {left, right};
    effect->processReplacing(channels, channels, frames);

    MeterReadings& r = effect->getPluginEditor()->meterReadings;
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
