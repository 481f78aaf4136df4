#include "APluginEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include "BandPassKernel.h"
#include "EngineKernels.h"
#include "SaturatedInt.h"
#include "ScaleOrder.h"
#include "ScaleTables.h"
#include "WeightingCoefficients.h"

namespace {

using EngineKernelConstants::kDenormalGuard;
using EngineKernelConstants::kFullScale;  // of overs, tables and noise
using EngineKernelConstants::kUnit;       // sample value 1.0 in 24-bit units
static_assert(EngineKernelConstants::kNoiseBlock == APluginEngine::kNoiseBlock);
constexpr double kLnOnePercent = -4.6051702;
constexpr std::int32_t kPublishedCeiling = 83886070;  // +20 dBFS
constexpr std::int32_t kSignalPresentLevel = 8388;    // -60 dBFS
constexpr std::int32_t kOversLimit = 9999;
constexpr std::int64_t kHoldSeconds = 10;
constexpr int kNoiseRows = 8;
constexpr double kLoudnessFactor = 1.414;
// A full-scale run longer than any over length behaves the same however long it gets.
constexpr std::int32_t kRunCeiling = 1 << 30;

// Whole seconds are all the hold needs: time() reads them from the seconds the system keeps (no
// system call, and, unlike the clock's full reading, no conversion from its ticks), once a block.
std::int64_t systemClock() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::int32_t clampToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

bool allFinite(const double* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

}  // namespace

APluginEngine::APluginEngine(EngineDisplay* display)
    : editor(display),
      clock(&systemClock),
      measureLoop(measureKernel(widestInstructionSet())),
      overlapAdd(overlapAddKernel(widestInstructionSet())) {
    if (editor) {
        effect = editor->engineHost();
        readings = &editor->engineReadings();
    }
    if (effect) settings = &effect->engineSettings();
    fft = std::make_unique<RealFft>(kFftLength);
    sampleRate = 44100;  // kept when the host reports no usable rate
    requestedRate.store(effect ? effect->engineSampleRate() : 44100.0f, std::memory_order_relaxed);
    useSampleRate();
    pinkNoise[0].initialise(kNoiseRows);
    pinkNoise[1].initialise(kNoiseRows);
    updateNoiseLevel();
    updateOversLength();
    (void)BandPassKernel::taps();  // computed here rather than at the first reset
}

APluginEngine::~APluginEngine() = default;

void APluginEngine::useSampleRate() {
    const float rate = requestedRate.load(std::memory_order_relaxed);
    if (std::isfinite(rate) && rate >= 1.0f && rate < 2147483648.0f) sampleRate = static_cast<std::int32_t>(rate);
}

void APluginEngine::updateNoiseLevel() {
    switch (settings->kMode.load(std::memory_order_relaxed)) {
        case 3:
        case 2: noiseLevel = 0.37; break;
        case 1: noiseLevel = 0.74; break;
        case 0: noiseLevel = 0.93; break;
        default: break;
    }
}

void APluginEngine::updateOversLength() {
    const std::int32_t overs = settings->overs.load(std::memory_order_relaxed);
    // "OS" (9), and any value the list does not have, counts like "1".
    oversLength = (overs >= 0 && overs <= 8) ? overs + 1 : 1;
}

void APluginEngine::parameterChanged(VstInt32 index, float value) {
    if (index < 0 || index > 5) return;
    parameterChangeCount[index].fetch_add(1, std::memory_order_relaxed);
    const std::int32_t whole = saturatedInt(value);
    switch (index) {
        case 0:
            settings->calibration.store(whole, std::memory_order_relaxed);
            clearMeasurements();
            break;
        case 1:
            settings->overs.store(whole, std::memory_order_relaxed);
            requests.fetch_or(kRequestOversLength);
            break;
        case 2:
            settings->kMode.store(clampToInt32(ScaleOrder::kModeOf(static_cast<std::int64_t>(whole))),
                                  std::memory_order_relaxed);
            requests.fetch_or(kRequestNoiseLevel);
            clearMeasurements();
            break;
        case 3:
            settings->method.store(value > 1.5f ? 1 : 0, std::memory_order_relaxed);
            clearMeasurements();
            break;
        case 4: settings->peakHold.store(whole, std::memory_order_relaxed); break;
        case 5:
            requestedBandPass.store(value > 0.5f ? 1 : 0, std::memory_order_relaxed);
            requests.fetch_or(kRequestBandPass);
            break;
        default: break;
    }
}

void APluginEngine::clearMeasurements() { requests.fetch_or(kRequestClearMeasurements); }

void APluginEngine::clearOversCounters() { requests.fetch_or(kRequestClearOvers); }

void APluginEngine::setClock(Clock c) { clock.store(c ? c : &systemClock); }

void APluginEngine::applyClearMeasurements() {
    meanSquare[0] = meanSquare[1] = 0.0;
    correlation = 0.0;
    for (int m = 0; m < 4; ++m) holdValue[m] = maxValue[m] = 0;
}

void APluginEngine::switchBandPass(std::int32_t on) {
    if (on && !bandPassNoise) {
        // While the band-pass was off, the tails kept being added to a convolution that was no
        // longer refreshed. Start over from silence as after a reset, with no stale tail either.
        for (int c = 0; c < 2; ++c) {
            std::fill(std::begin(noiseTail[c]), std::end(noiseTail[c]), 0.0);
            std::fill(filteredNoise[c] + kNoiseBlock, filteredNoise[c] + kFftLength, 0.0);
        }
        firstNoiseBlock = 1;
    }
    bandPassNoise = on;
}

void APluginEngine::takeRequests() {
    if (requests.load(std::memory_order_relaxed) == 0) return;
    const std::uint32_t r = requests.exchange(0);
    if (r & kRequestReset) {
        resetNow();
        return;
    }
    if (r & kRequestOversLength) updateOversLength();
    if (r & kRequestNoiseLevel) updateNoiseLevel();
    if (r & kRequestBandPass) switchBandPass(requestedBandPass.load(std::memory_order_relaxed));
    if (r & kRequestClearOvers) oversCounter[0] = oversCounter[1] = 0;
    if (r & kRequestClearMeasurements) applyClearMeasurements();
}

void APluginEngine::reset() {
    // The host and the display are asked here, on the resuming thread, even when the audio thread
    // does the rest.
    requestedRate.store(effect ? effect->engineSampleRate() : 44100.0f, std::memory_order_relaxed);
    if (editor) {
        editor->setClipLampLeft(0.0f);
        editor->setClipLampRight(0.0f);
    }
    requests.fetch_or(kRequestReset);
    std::uint32_t idle = kIdle;
    if (!activity.compare_exchange_strong(idle, kResetting, std::memory_order_acquire)) return;
    // No block under way, and none can touch the state until this one is done.
    if (requests.load() & kRequestReset) resetNow();
    activity.store(kIdle, std::memory_order_release);
}

void APluginEngine::resetNow() {
    // Everything the pending requests would do is done below.
    requests.exchange(0);
    bandPassNoise = requestedBandPass.load(std::memory_order_relaxed);

    useSampleRate();
    updateNoiseLevel();
    updateOversLength();

    for (int c = 0; c < 2; ++c) {
        fullScaleRun[c] = 0;
        peakEnvelope[c] = 0.0;
        overPending[c] = 0;
        meanSquare[c] = 0.0;
        oversCounter[c] = 0;
        for (int k = 0; k < 6; ++k) weightingInput[c][k] = weightingOutput[c][k] = 0.0;
    }
    correlation = 0.0;
    weightedLoudness = settings->method.load(std::memory_order_relaxed) == 1 ? 1 : 0;

    const double fs = sampleRate;
    releaseCoefficient = std::exp(kLnOnePercent / (3.0 * fs));
    meanSquareCoefficient = releaseCoefficient;
    correlationCoefficient = std::exp(kLnOnePercent / (0.6 * fs));
    makeCorrelationSteps(correlationCoefficient, correlationSteps);

    const WeightingCoefficients::Set set = WeightingCoefficients::forSampleRate(sampleRate);
    std::copy(set.begin(), set.end(), weighting);

    applyClearMeasurements();

    double kernel[kFftLength] = {};
    const BandPassKernel::Taps& taps = BandPassKernel::taps();
    std::copy(taps.begin(), taps.end(), kernel);
    fft->doFft(kernelSpectrum, kernel);

    noisePosition = 0;
    firstNoiseBlock = 1;

    if (parameterChangesBeforeFirstReset < 0) {
        parameterChangesBeforeFirstReset = 0;
        for (const auto& n : parameterChangeCount)
            parameterChangesBeforeFirstReset += n.load(std::memory_order_relaxed);
    }
    ++resetCount;
}

void APluginEngine::process(float** inputs, float** outputs, VstInt32 sampleFrames) noexcept {
    if (sampleFrames <= 0 || !outputs || !outputs[0] || !outputs[1]) return;
    const int frames = sampleFrames;
    std::uint32_t idle = kIdle;
    if (!activity.compare_exchange_strong(idle, kProcessing, std::memory_order_acquire)) {
        passUnmeasured(inputs, outputs, frames);
        return;
    }
    takeRequests();

    useLoudnessMethod();
    const std::int32_t calibration = settings->calibration.load(std::memory_order_relaxed);
    BlockStatistics stats;
    // The fused pass-through measures the inputs as it copies them, which is what the outputs
    // carry only while no output buffer is also the other channel's input or output.
    if (calibration == 0 && inputs && inputs[0] && inputs[1] && outputs[0] != inputs[1] && outputs[1] != inputs[0] &&
        outputs[0] != outputs[1]) {
        measure(inputs[0], inputs[1], outputs, frames, stats);
    } else {
        if (calibration > 0) {
            runNoisePass(outputs, frames, calibration);
        } else {
            // A negative routing neither passes the inputs nor generates: put out silence rather
            // than whatever the host left in the output buffers. A missing input is silence too.
            const bool pass = calibration == 0 && inputs;
            copyInputs(pass ? inputs[0] : nullptr, pass ? inputs[1] : nullptr, outputs, frames);
        }
        measure(outputs[0], outputs[1], nullptr, frames, stats);
    }
    restartNonFiniteState();
    publish(stats);
    activity.store(kIdle, std::memory_order_release);
}

void APluginEngine::passUnmeasured(float** inputs, float** outputs, int frames) {
    const bool pass = settings->calibration.load(std::memory_order_relaxed) == 0 && inputs && inputs[0] && inputs[1];
    copyInputs(pass ? inputs[0] : nullptr, pass ? inputs[1] : nullptr, outputs, frames);
}

void APluginEngine::copyInputs(const float* inL, const float* inR, float** outputs, int frames) {
    float* outL = outputs[0];
    float* outR = outputs[1];
    // Both inputs of a frame are read before either output is written: with crossed buffers (each
    // output the other channel's input) the first write would otherwise overwrite the sample the
    // second one still has to read.
    for (int i = 0; i < frames; ++i) {
        const float l = inL ? inL[i] : 0.0f;
        const float r = inR ? inR[i] : 0.0f;
        outL[i] = l;
        outR[i] = r;
    }
}

void APluginEngine::useLoudnessMethod() {
    const std::int32_t weighted = settings->method.load(std::memory_order_relaxed) == 1 ? 1 : 0;
    if (weighted == weightedLoudness) return;
    // The unweighted path leaves the filter alone: start it from silence, as a reset does, rather
    // than from whatever it held when the other method was chosen.
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 6; ++k) weightingInput[c][k] = weightingOutput[c][k] = 0.0;
    weightedLoudness = weighted;
}

void APluginEngine::runNoisePass(float** outputs, int frames, std::int32_t calibrationNow) {
    // A routing above 3 selects neither channel: the block positions run on, both outputs are silent.
    const bool selected[2] = {calibrationNow == 1 || calibrationNow == 3, calibrationNow == 2 || calibrationNow == 3};
    // Segment by segment up to the next block boundary. Within a segment each position goes
    // through the same steps in the same order as sample by sample; only the generators depend
    // on the previous sample, and left draws before right at every sample since both share the
    // one seed sequence.
    for (int done = 0; done < frames;) {
        const int p0 = noisePosition;
        const int count = std::min(frames - done, kNoiseBlock - p0);

        std::uint32_t steps = 0;
        for (int c = 0; c < 2; ++c)
            if (selected[c]) steps += pinkNoise[c].seedSteps(count);
        PinkNoise::fillSeeds(PinkNoise::reserveSeeds(steps), seedBuffer, steps);
        // Local copies keep the generators' counters in registers.
        PinkNoise left = pinkNoise[0], right = pinkNoise[1];
        const std::uint32_t* seeds = seedBuffer;
        double* blockL = noiseBlock[0] + p0;
        double* blockR = noiseBlock[1] + p0;
        const double level = noiseLevel;
        if (selected[0] && selected[1]) {
            for (int j = 0; j < count; ++j) {
                const double nl = static_cast<double>(left.generate(seeds)) * kFullScale;
                const double nr = static_cast<double>(right.generate(seeds)) * kFullScale;
                blockL[j] = level * nl;
                blockR[j] = level * nr;
            }
        } else {
            PinkNoise& only = selected[0] ? left : right;
            double* mine = selected[0] ? blockL : blockR;
            double* other = selected[0] ? blockR : blockL;
            if (selected[0] || selected[1])
                for (int j = 0; j < count; ++j)
                    mine[j] = level * (static_cast<double>(only.generate(seeds)) * kFullScale);
            else
                for (int j = 0; j < count; ++j) mine[j] = level * 0.0;
            for (int j = 0; j < count; ++j) other[j] = level * 0.0;
        }
        pinkNoise[0] = left;
        pinkNoise[1] = right;

        for (int c = 0; c < 2; ++c) {
            float* out = outputs[c] + done;
            if (!selected[c]) std::fill(out, out + count, 0.0f);
            overlapAdd(filteredNoise[c] + p0, noiseTail[c] + p0, selected[c] ? out : nullptr,
                       bandPassNoise ? filteredNoise[c] + p0 : noiseBlock[c] + p0, count, firstNoiseBlock != 0);
        }

        noisePosition = p0 + count;
        done += count;
        if (noisePosition == kNoiseBlock) noiseBlockBoundary();
    }
}

void APluginEngine::noiseBlockBoundary() {
    noisePosition = 0;
    firstNoiseBlock = 0;
    if (!bandPassNoise) return;
    fft->doFft(noiseSpectrum[0], noiseBlock[0]);
    fft->doFft(noiseSpectrum[1], noiseBlock[1]);
    constexpr int half = kFftLength / 2;
    for (int c = 0; c < 2; ++c) {
        double* s = noiseSpectrum[c];
        s[0] *= kernelSpectrum[0];
        s[half] *= kernelSpectrum[half];
        for (int k = 1; k < half; ++k) {
            const double a = s[k], b = s[half + k], kc = kernelSpectrum[k], kd = kernelSpectrum[half + k];
            s[k] = a * kc - b * kd;
            s[half + k] = a * kd + b * kc;
        }
    }
    fft->doIfft(noiseSpectrum[0], filteredNoise[0]);
    fft->doIfft(noiseSpectrum[1], filteredNoise[1]);
    fft->rescale(filteredNoise[0]);
    fft->rescale(filteredNoise[1]);
}

void APluginEngine::measure(const float* left, const float* right, float** copyTo, int frames, BlockStatistics& stats) {
    MeasureState st;
    st.left = left;
    st.right = right;
    st.outLeft = copyTo ? copyTo[0] : nullptr;
    st.outRight = copyTo ? copyTo[1] : nullptr;
    st.frames = frames;
    st.weighted = weightedLoudness != 0;
    st.peakEnvelope = peakEnvelope;
    st.meanSquare = meanSquare;
    st.correlation = correlation;
    st.weightingInput = weightingInput;
    st.weightingOutput = weightingOutput;
    st.weighting = weighting;
    st.releaseCoefficient = releaseCoefficient;
    st.meanSquareCoefficient = meanSquareCoefficient;
    st.correlationSteps = &correlationSteps;
    measureLoop(st);
    double minCorrelation = st.minCorrelation;
    const double* peakMax = st.peakMax;
    const double* meanSquareMax = st.meanSquareMax;

    // A NaN sample leaves the mean square non-finite to the block's end; only then can the vector
    // loops' sign of L * R differ from the defined one (0 for NaN), so the block's correlation is
    // redone plainly.
    if (!std::isfinite(meanSquare[0]) || !std::isfinite(meanSquare[1])) {
        const double step = 1.0 - correlationCoefficient;
        double c = correlation;
        minCorrelation = 1.0;
        for (int i = 0; i < frames; ++i) {
            const double p = (static_cast<double>(left[i]) * kUnit + kDenormalGuard) *
                             (static_cast<double>(right[i]) * kUnit + kDenormalGuard);
            c = correlationCoefficient * c + (p > 0.0 ? step : (p < 0.0 ? -step : 0.0));
            if (c < minCorrelation) minCorrelation = c;
        }
        correlation = c;
    } else {
        correlation = st.correlation;
    }

    const float* channel[2] = {left, right};
    for (int c = 0; c < 2; ++c) {
        // The envelope never lies below a sample's magnitude: below full scale, no sample of the
        // block reached it and every run ended. Otherwise count the runs sample by sample.
        if (peakMax[c] < kFullScale)
            fullScaleRun[c] = 0;
        else
            countOvers(c, channel[c], frames);
        // The largest truncated value is the truncation of the largest value.
        stats.level[c] = saturatedInt(peakMax[c]);
        stats.level[2 + c] = saturatedInt(kLoudnessFactor * std::sqrt(meanSquareMax[c]));
    }
    stats.minCorrelation = minCorrelation;
}

void APluginEngine::countOvers(int c, const float* samples, int frames) {
    std::int32_t run = fullScaleRun[c];
    for (int i = 0; i < frames; ++i) {
        const double x = static_cast<double>(samples[i]) * kUnit + kDenormalGuard;
        if (std::fabs(x) >= kFullScale) {
            if (run < kRunCeiling) ++run;
        } else {
            run = 0;
        }
        if (run == oversLength) {
            overPending[c] = 1;
            if (oversCounter[c] < kOversLimit) ++oversCounter[c];
        }
    }
    fullScaleRun[c] = run;
}

void APluginEngine::restartNonFiniteState() {
    // A non-finite sample would otherwise keep the envelope or the filter at inf/NaN for good.
    for (int c = 0; c < 2; ++c) {
        if (!std::isfinite(peakEnvelope[c])) peakEnvelope[c] = 0.0;
        if (!std::isfinite(meanSquare[c]) || !allFinite(weightingInput[c], 6) || !allFinite(weightingOutput[c], 6)) {
            meanSquare[c] = 0.0;
            std::fill(std::begin(weightingInput[c]), std::end(weightingInput[c]), 0.0);
            std::fill(std::begin(weightingOutput[c]), std::end(weightingOutput[c]), 0.0);
        }
    }
    if (!std::isfinite(correlation)) correlation = 0.0;
}

void APluginEngine::publish(const BlockStatistics& stats) {
    const std::int64_t now = clock.load(std::memory_order_relaxed)();
    const bool peakHold = settings->peakHold.load(std::memory_order_relaxed) != 0;
    std::int32_t level[4];
    bool holdChanged[4];
    for (int m = 0; m < 4; ++m) {
        const std::int32_t b = stats.level[m];
        if (b > maxValue[m]) maxValue[m] = b;
        const bool expired =
            holdTime[m]<now&& static_cast<std::uint64_t>(now) -
                        static_cast<std::uint64_t>(holdTime[m])> static_cast<std::uint64_t>(kHoldSeconds);
        holdChanged[m] = b > holdValue[m] || (expired && !peakHold);
        if (holdChanged[m]) {
            holdTime[m] = now;
            holdValue[m] = b;
        }
    }
    for (int m = 0; m < 4; ++m) {
        level[m] = std::min(stats.level[m], kPublishedCeiling);
        holdValue[m] = std::min(holdValue[m], kPublishedCeiling);
    }
    signalPresent = (level[2] > kSignalPresentLevel || level[3] > kSignalPresentLevel) ? 1 : 0;
    if (!readings) return;

    // A K mode outside the four scales reads on the plain scale.
    const std::int32_t* table = ScaleTables::table(settings->kMode.load(std::memory_order_relaxed));
    if (!table) table = ScaleTables::table(ScaleOrder::kModeOf<int>(ScaleOrder::kPlain));

    MeterReadings& r = *readings;
    std::int32_t holdPosition[4];
    for (int m = 0; m < 4; ++m) {
        if (holdChanged[m]) lastHoldPosition[m] = ScaleTables::positionNear(table, holdValue[m], lastHoldPosition[m]);
        holdPosition[m] = holdChanged[m] ? lastHoldPosition[m] : r.holdPos[m].load(std::memory_order_relaxed);
    }

    r.ticksSincePublish.store(0, std::memory_order_relaxed);
    for (int m = 0; m < 4; ++m) {
        lastBarPosition[m] = ScaleTables::positionNear(table, level[m], lastBarPosition[m]);
        r.mergeBarPos(m, lastBarPosition[m]);
    }
    for (int m = 0; m < 4; ++m) r.holdPos[m].store(holdPosition[m], std::memory_order_relaxed);
    // A readout click during this block asks for totals from zero: do not show the old ones. The
    // click zeroes the published totals itself, so a total is written only over the value this
    // engine wrote last: a block that took its totals before the click never puts the old ones
    // back over the click's zeros, not even for a moment.
    const auto publishTotal = [](std::atomic<std::int32_t>& field, std::int32_t& last, std::int32_t value) {
        if (value == last) return;  // nothing new; whatever a click wrote stays
        std::int32_t seen = last;
        last = field.compare_exchange_strong(seen, value, std::memory_order_acq_rel) ? value : seen;
    };
    std::uint32_t pending = requests.load();
    for (int m = 0; m < 4; ++m)
        publishTotal(r.maxLevel[m], publishedMax[m], (pending & kRequestClearMeasurements) ? 0 : maxValue[m]);
    for (int c = 0; c < 2; ++c)
        publishTotal(r.oversCount[c], publishedOvers[c], (pending & kRequestClearOvers) ? 0 : oversCounter[c]);
    r.correlationShown.store(signalPresent, std::memory_order_relaxed);
    r.correlationIndex.store(static_cast<float>(std::floor((stats.minCorrelation + 1.0) * 6.0 + 0.5)),
                             std::memory_order_relaxed);
    for (int c = 0; c < 2; ++c) {
        if (overPending[c]) {
            r.clipPending[c].store(1, std::memory_order_relaxed);
            overPending[c] = 0;
        }
    }
    // A click that landed while the totals above were being written: its zeros must win. The
    // read-modify-write either sees the click's request, or the click's own one reads this one
    // and so comes after the stores above.
    pending = requests.fetch_or(0, std::memory_order_acq_rel);
    if (pending & kRequestClearMeasurements)
        for (int m = 0; m < 4; ++m) publishTotal(r.maxLevel[m], publishedMax[m], 0);
    if (pending & kRequestClearOvers)
        for (int c = 0; c < 2; ++c) publishTotal(r.oversCount[c], publishedOvers[c], 0);
}

void APluginEngine::clearReadings() {
    if (!readings) return;
    MeterReadings& r = *readings;
    for (auto& v : r.barPos) v.store(0, std::memory_order_relaxed);
    for (auto& v : r.holdPos) v.store(0, std::memory_order_relaxed);
    r.correlationShown.store(0, std::memory_order_relaxed);
}
