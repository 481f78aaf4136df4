// The meter engine: calibration noise, pass-through, per-sample measurement and block
// publication into a display's meter readings. One per effect instance; it knows its display and
// host only through EngineDisplay and EngineHost.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "EngineDisplay.h"
#include "EngineHost.h"
#include "EngineKernels.h"
#include "EngineSettings.h"
#include "MeterReadings.h"
#include "PinkNoise.h"
#include "RealFft.h"
#include "VstAbi.h"

class APluginEngine {
public:
    // display (may be null) and the host it names are not owned and must outlive the engine.
    explicit APluginEngine(EngineDisplay* display);
    ~APluginEngine();

    APluginEngine(const APluginEngine&) = delete;
    APluginEngine& operator=(const APluginEngine&) = delete;

    // Audio thread.
    void process(float** inputs, float** outputs, VstInt32 sampleFrames) noexcept;

    // User-interface thread. parameterChanged, clearMeasurements and clearOversCounters only leave
    // requests that the audio thread takes up at the start of its next block. reset runs at once
    // while no block is under way; a host that resumes while another thread is inside process gets
    // the reset at the start of the audio thread's next block instead. Neither side ever waits.
    void parameterChanged(VstInt32 index, float value);
    void reset();
    void clearMeasurements();
    void clearOversCounters();
    void clearReadings();

    // Wall clock in whole seconds since 1970; replaceable so hold fall-back can be tested.
    using Clock = std::int64_t (*)();
    void setClock(Clock clock);

    static constexpr int kFftLength = 2048;
    static constexpr int kNoiseBlock = 1024;

    // One block's statistics in meter order, and the block minimum of the correlation.
    struct BlockStatistics {
        std::int32_t level[4];
        double minCorrelation;
    };

private:
    friend class APluginEngineProbe;  // tests

    enum Request : std::uint32_t {
        kRequestClearMeasurements = 1u << 0,
        kRequestClearOvers = 1u << 1,
        kRequestOversLength = 1u << 2,
        kRequestNoiseLevel = 1u << 3,
        kRequestBandPass = 1u << 4,
        kRequestReset = 1u << 5,
    };

    // Who has the engine state: nobody, a block in process, or a reset on another thread.
    enum Activity : std::uint32_t { kIdle = 0, kProcessing = 1, kResetting = 2 };

    void resetNow();
    // A block met while another thread resets: the audio passes (silence with calibration on),
    // nothing is measured and no engine state is touched.
    void passUnmeasured(float** inputs, float** outputs, int sampleFrames);
    // The inputs to the outputs, a null input as silence; safe with crossed buffers.
    static void copyInputs(const float* inL, const float* inR, float** outputs, int frames);

    void takeRequests();
    void applyClearMeasurements();
    void updateNoiseLevel();
    void updateOversLength();
    void useSampleRate();
    void switchBandPass(std::int32_t on);
    // Follows the method setting: Leq(A) weights the loudness path, RMS does not.
    void useLoudnessMethod();
    void runNoisePass(float** outputs, int sampleFrames, std::int32_t calibrationNow);
    void noiseBlockBoundary();
    // Measures the samples of left and right; with copyTo, also copies them to those two outputs.
    void measure(const float* left, const float* right, float** copyTo, int sampleFrames, BlockStatistics& stats);
    void countOvers(int channel, const float* samples, int frames);
    void restartNonFiniteState();
    void publish(const BlockStatistics& stats);

    std::int32_t oversCounter[2] = {};
    EngineDisplay* editor = nullptr;
    EngineHost* effect = nullptr;
    std::unique_ptr<RealFft> fft;
    std::int32_t oversLength = 1;
    double peakEnvelope[2] = {};
    double meanSquare[2] = {};
    double correlation = 0.0;
    double weightingInput[2][6] = {};
    double weightingOutput[2][6] = {};
    std::int32_t fullScaleRun[2] = {};
    std::int32_t overPending[2] = {};
    std::int32_t holdValue[4] = {};
    // Where each bar and hold marker stood at the last block: where the search looks first.
    int lastBarPosition[4] = {}, lastHoldPosition[4] = {};
    std::int32_t maxValue[4] = {};
    // The totals as this engine last wrote them into the readings (see publish).
    std::int32_t publishedMax[4] = {};
    std::int32_t publishedOvers[2] = {};
    std::int64_t holdTime[4] = {};
    PinkNoise pinkNoise[2];
    alignas(16) double kernelSpectrum[kFftLength] = {};
    alignas(16) double noiseBlock[2][kFftLength] = {};
    alignas(16) double filteredNoise[2][kFftLength] = {};
    alignas(16) double noiseSpectrum[2][kFftLength] = {};
    alignas(16) double noiseTail[2][kNoiseBlock] = {};
    std::int32_t noisePosition = 0;
    std::int32_t firstNoiseBlock = 0;
    double releaseCoefficient = 0.0;
    double meanSquareCoefficient = 0.0;
    double correlationCoefficient = 0.0;
    CorrelationSteps correlationSteps = {};
    double noiseLevel = 0.0;
    double weighting[13] = {};
    std::int32_t sampleRate = 0;
    std::int32_t bandPassNoise = 0;
    std::int32_t weightedLoudness = 1;
    std::uint8_t signalPresent = 0;

    // Seed steps of one noise segment (at most two generators, two steps a value, one block).
    std::uint32_t seedBuffer[4 * kNoiseBlock] = {};

    // The settings the effect holds; an engine without an effect keeps its own.
    EngineSettings ownSettings;
    EngineSettings* settings = &ownSettings;
    // The display's record, null without a display.
    MeterReadings* readings = nullptr;

    // Written by the user-interface thread, taken by the audio thread.
    std::atomic<std::uint32_t> requests{0};
    std::atomic<std::int32_t> requestedBandPass{0};
    // The host's rate as the last reset read it, for the audio thread when it does that reset.
    std::atomic<float> requestedRate{44100.0f};
    std::atomic<Clock> clock;
    std::atomic<std::uint32_t> activity{kIdle};

    // The widest variants of the inner loops the processor runs (EngineKernels.h), chosen here
    // once; the tests may put in another.
    void (*measureLoop)(MeasureState&);
    void (*overlapAdd)(double* filtered, double* tail, float* out, const double* source, int count, bool first);

    // Call counts since construction, for checking the effect's start-up order.
    // Counted from whichever threads change parameters (a host may recall from its audio thread).
    std::atomic<std::int32_t> parameterChangeCount[6] = {};
    std::int32_t resetCount = 0;
    std::int32_t parameterChangesBeforeFirstReset = -1;
};
