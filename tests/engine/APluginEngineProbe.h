// Test access to the engine's private state (declared a friend by the engine).
#pragma once

#include <array>

#include "APluginEngine.h"
#include "EngineKernels.h"

class APluginEngineProbe {
public:
    explicit APluginEngineProbe(APluginEngine& engine) : e(engine) {}

    std::int32_t* oversCounter() { return e.oversCounter; }
    std::int32_t oversLength() const { return e.oversLength; }
    double* peakEnvelope() { return e.peakEnvelope; }
    double* meanSquare() { return e.meanSquare; }
    double& correlation() { return e.correlation; }
    double (*weightingInput())[6] { return e.weightingInput; }
    double (*weightingOutput())[6] { return e.weightingOutput; }
    std::int32_t* fullScaleRun() { return e.fullScaleRun; }
    std::int32_t* overPending() { return e.overPending; }
    std::int32_t* holdValue() { return e.holdValue; }
    std::int32_t* maxValue() { return e.maxValue; }
    std::int64_t* holdTime() { return e.holdTime; }
    const double* kernelSpectrum() const { return e.kernelSpectrum; }
    std::int32_t noisePosition() const { return e.noisePosition; }
    std::int32_t firstNoiseBlock() const { return e.firstNoiseBlock; }
    double releaseCoefficient() const { return e.releaseCoefficient; }
    double meanSquareCoefficient() const { return e.meanSquareCoefficient; }
    double correlationCoefficient() const { return e.correlationCoefficient; }
    double noiseLevel() const { return e.noiseLevel; }
    const double* weighting() const { return e.weighting; }
    std::int32_t sampleRate() const { return e.sampleRate; }
    std::int32_t bandPassNoise() const { return e.bandPassNoise; }
    std::uint8_t signalPresent() const { return e.signalPresent; }
    EngineSettings& settings() { return *e.settings; }

    std::array<std::int32_t, 6> parameterChangeCount() const {
        std::array<std::int32_t, 6> counts{};
        for (std::size_t i = 0; i < counts.size(); ++i) counts[i] = e.parameterChangeCount[i].load();
        return counts;
    }
    std::int32_t resetCount() const { return e.resetCount; }
    std::int32_t parameterChangesBeforeFirstReset() const { return e.parameterChangesBeforeFirstReset; }

    // The measurement loop this engine runs (while no block is being processed).
    void useMeasureKernel(MeasureKernel kernel) { e.measureLoop = kernel; }
    MeasureKernel measureKernel() const { return e.measureLoop; }

    // Another thread holding the engine state: inside a block, or inside a reset; then nobody.
    void holdAsIfProcessing() { e.activity.store(APluginEngine::kProcessing); }
    void holdAsIfResetting() { e.activity.store(APluginEngine::kResetting); }
    void release() { e.activity.store(APluginEngine::kIdle); }

    // What the audio thread does with pending requests at the start of a block.
    void takeRequests() { e.takeRequests(); }
    void publish(const APluginEngine::BlockStatistics& stats) { e.publish(stats); }

private:
    APluginEngine& e;
};
