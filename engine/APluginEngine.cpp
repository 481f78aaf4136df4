#include "APluginEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define TVLM_ENGINE_SSE2 1
#endif

#include "APlugin.h"
#include "APluginEditor.h"
#include "BandPassKernel.h"
#include "ScaleTables.h"
#include "WeightingCoefficients.h"

namespace {

constexpr double kUnit = 8388608.0;        // sample value 1.0 in 24-bit units
constexpr double kFullScale = 8388607.0;   // full scale of overs, tables and noise
constexpr double kDenormalGuard = 1e-20;
constexpr double kLnOnePercent = -4.6051702;
constexpr std::int32_t kPublishedCeiling = 83886070;  // +20 dBFS
constexpr std::int32_t kSignalPresentLevel = 8388;     // -60 dBFS
constexpr std::int32_t kOversLimit = 9999;
constexpr std::int64_t kHoldSeconds = 10;
constexpr int kNoiseRows = 8;
constexpr double kLoudnessFactor = 1.414;
// A full-scale run longer than any over length behaves the same however long it gets.
constexpr double kRunCeiling = 1 << 30;

std::int64_t systemClock() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Truncation toward zero that saturates instead of overflowing; NaN gives 0.
std::int32_t toLevel(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::int32_t wholePart(float value) { return toLevel(static_cast<double>(value)); }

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

APluginEngine::APluginEngine(APluginEditor* editorIn) : editor(editorIn), clock(&systemClock) {
    if (editor) effect = static_cast<APlugin*>(editor->getEffect());
    if (effect) settings = &effect->getSettings();
    fft = std::make_unique<RealFft>(kFftLength);
    sampleRate = 44100;  // kept when the host reports no usable rate
    useSampleRate();
    pinkNoise[0].initialise(kNoiseRows);
    pinkNoise[1].initialise(kNoiseRows);
    updateNoiseLevel();
    updateOversLength();
    (void)BandPassKernel::taps();  // computed here rather than at the first reset
}

APluginEngine::~APluginEngine() = default;

void APluginEngine::useSampleRate() {
    const float rate = effect ? effect->getSampleRate() : 44100.0f;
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
    oversLength = (overs >= 0 && overs <= 8) ? overs + 1 : 1;
}

void APluginEngine::parameterChanged(VstInt32 index, float value) {
    if (index < 0 || index > 5) return;
    ++parameterChangeCount[index];
    const std::int32_t whole = wholePart(value);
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
            settings->kMode.store(clampToInt32(3 - static_cast<std::int64_t>(whole)), std::memory_order_relaxed);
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
    if (r & kRequestOversLength) updateOversLength();
    if (r & kRequestNoiseLevel) updateNoiseLevel();
    if (r & kRequestBandPass) switchBandPass(requestedBandPass.load(std::memory_order_relaxed));
    if (r & kRequestClearOvers) oversCounter[0] = oversCounter[1] = 0;
    if (r & kRequestClearMeasurements) applyClearMeasurements();
}

void APluginEngine::reset() {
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

    const double fs = sampleRate;
    releaseCoefficient = std::exp(kLnOnePercent / (3.0 * fs));
    meanSquareCoefficient = releaseCoefficient;
    correlationCoefficient = std::exp(kLnOnePercent / (0.6 * fs));

    const WeightingCoefficients::Set set = WeightingCoefficients::forSampleRate(sampleRate);
    std::copy(set.begin(), set.end(), weighting);

    applyClearMeasurements();

    double kernel[kFftLength] = {};
    const BandPassKernel::Taps& taps = BandPassKernel::taps();
    std::copy(taps.begin(), taps.end(), kernel);
    fft->doFft(kernelSpectrum, kernel);

    noisePosition = 0;
    firstNoiseBlock = 1;

    if (editor) {
        editor->setClipLampLeft(0.0f);
        editor->setClipLampRight(0.0f);
    }

    if (parameterChangesBeforeFirstReset < 0) {
        parameterChangesBeforeFirstReset = 0;
        for (std::int32_t n : parameterChangeCount) parameterChangesBeforeFirstReset += n;
    }
    ++resetCount;
}

void APluginEngine::process(float** inputs, float** outputs, VstInt32 sampleFrames) {
    if (sampleFrames <= 0 || !outputs || !outputs[0] || !outputs[1]) return;
    const int frames = sampleFrames;
    takeRequests();

    const std::int32_t calibration = settings->calibration.load(std::memory_order_relaxed);
    if (calibration > 0) {
        runNoisePass(outputs, frames, calibration);
    } else {
        // A negative routing neither passes the inputs nor generates: put out silence rather than
        // whatever the host left in the output buffers. A missing input is silence too.
        const float* inL = (calibration == 0 && inputs) ? inputs[0] : nullptr;
        const float* inR = (calibration == 0 && inputs) ? inputs[1] : nullptr;
        float* outL = outputs[0];
        float* outR = outputs[1];
        for (int i = 0; i < frames; ++i) {
            outL[i] = inL ? inL[i] : 0.0f;
            outR[i] = inR ? inR[i] : 0.0f;
        }
    }

    BlockStatistics stats;
    measure(outputs[0], outputs[1], frames, stats);
    restartNonFiniteState();
    publish(stats);
}

void APluginEngine::runNoisePass(float** outputs, int frames, std::int32_t calibrationNow) {
    const bool selected[2] = {calibrationNow == 1 || calibrationNow == 3, calibrationNow == 2 || calibrationNow == 3};
    float* out[2] = {outputs[0], outputs[1]};
    for (int i = 0; i < frames; ++i) {
        const int p = noisePosition;
        // Left draws first: both generators step the one shared seed.
        const double n[2] = {selected[0] ? static_cast<double>(pinkNoise[0].generate()) * kFullScale : 0.0,
                             selected[1] ? static_cast<double>(pinkNoise[1].generate()) * kFullScale : 0.0};
        for (int c = 0; c < 2; ++c) {
            noiseBlock[c][p] = noiseLevel * n[c];
            filteredNoise[c][p] = firstNoiseBlock ? 0.0 : filteredNoise[c][p] + noiseTail[c][p];
            noiseTail[c][p] = filteredNoise[c][p + kNoiseBlock];
            const double value = bandPassNoise ? filteredNoise[c][p] : noiseBlock[c][p];
            out[c][i] = selected[c] ? static_cast<float>(value / kFullScale) : 0.0f;
        }
        if (++noisePosition == kNoiseBlock) noiseBlockBoundary();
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

void APluginEngine::measure(const float* left, const float* right, int frames, BlockStatistics& stats) {
    double peakMax[2], meanSquareMax[2], hits[2], run[2], minCorrelation;
#if defined(TVLM_ENGINE_SSE2)
    // Both channels side by side in the two lanes of one register, every operation in the order
    // of the scalar definition so the results are bit-identical to it.
    const __m128d unit = _mm_set1_pd(kUnit), guard = _mm_set1_pd(kDenormalGuard);
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
    const __m128d fullScale = _mm_set1_pd(kFullScale), one = _mm_set1_pd(1.0), zero = _mm_setzero_pd();
    const __m128d length = _mm_set1_pd(static_cast<double>(oversLength));
    const __m128d rc = _mm_set1_pd(releaseCoefficient), mc = _mm_set1_pd(meanSquareCoefficient);
    const __m128d cc = _mm_set_sd(correlationCoefficient);
    const __m128d b0 = _mm_set1_pd(weighting[0]), b1 = _mm_set1_pd(weighting[1]), b2 = _mm_set1_pd(weighting[2]),
                  b3 = _mm_set1_pd(weighting[3]), b4 = _mm_set1_pd(weighting[4]), b5 = _mm_set1_pd(weighting[5]),
                  b6 = _mm_set1_pd(weighting[6]), a1 = _mm_set1_pd(weighting[7]), a2 = _mm_set1_pd(weighting[8]),
                  a3 = _mm_set1_pd(weighting[9]), a4 = _mm_set1_pd(weighting[10]), a5 = _mm_set1_pd(weighting[11]),
                  a6 = _mm_set1_pd(weighting[12]);
    const auto pair = [](const double (*v)[6], int k) { return _mm_setr_pd(v[0][k], v[1][k]); };
    __m128d x1 = pair(weightingInput, 0), x2 = pair(weightingInput, 1), x3 = pair(weightingInput, 2),
            x4 = pair(weightingInput, 3), x5 = pair(weightingInput, 4), x6 = pair(weightingInput, 5);
    __m128d y1 = pair(weightingOutput, 0), y2 = pair(weightingOutput, 1), y3 = pair(weightingOutput, 2),
            y4 = pair(weightingOutput, 3), y5 = pair(weightingOutput, 4), y6 = pair(weightingOutput, 5);
    __m128d env = _mm_loadu_pd(peakEnvelope), ms = _mm_loadu_pd(meanSquare);
    __m128d runs = _mm_setr_pd(fullScaleRun[0], fullScaleRun[1]), hit = zero;
    __m128d pmax = zero, mmax = zero;
    __m128d corr = _mm_set_sd(correlation), cmin = _mm_set_sd(1.0);

    for (int i = 0; i < frames; ++i) {
        const __m128 lr = _mm_unpacklo_ps(_mm_load_ss(left + i), _mm_load_ss(right + i));
        const __m128d x = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(lr), unit), guard);
        const __m128d ax = _mm_and_pd(x, absMask);

        runs = _mm_and_pd(_mm_add_pd(runs, one), _mm_cmpge_pd(ax, fullScale));
        hit = _mm_add_pd(hit, _mm_and_pd(_mm_cmpeq_pd(runs, length), one));

        // max(t, a) picks t exactly when the envelope lies above a, and a for a NaN envelope.
        const __m128d a = _mm_add_pd(ax, guard);
        env = _mm_max_pd(_mm_add_pd(a, _mm_mul_pd(rc, _mm_sub_pd(env, a))), a);
        pmax = _mm_max_pd(env, pmax);

        __m128d y = _mm_add_pd(guard, _mm_mul_pd(b0, x));
        y = _mm_add_pd(y, _mm_mul_pd(b1, x1));
        y = _mm_add_pd(y, _mm_mul_pd(b2, x2));
        y = _mm_add_pd(y, _mm_mul_pd(b3, x3));
        y = _mm_add_pd(y, _mm_mul_pd(b4, x4));
        y = _mm_add_pd(y, _mm_mul_pd(b5, x5));
        y = _mm_add_pd(y, _mm_mul_pd(b6, x6));
        y = _mm_sub_pd(y, _mm_mul_pd(a1, y1));
        y = _mm_sub_pd(y, _mm_mul_pd(a2, y2));
        y = _mm_sub_pd(y, _mm_mul_pd(a3, y3));
        y = _mm_sub_pd(y, _mm_mul_pd(a4, y4));
        y = _mm_sub_pd(y, _mm_mul_pd(a5, y5));
        y = _mm_sub_pd(y, _mm_mul_pd(a6, y6));
        x6 = x5; x5 = x4; x4 = x3; x3 = x2; x2 = x1; x1 = x;
        y6 = y5; y5 = y4; y4 = y3; y3 = y2; y2 = y1; y1 = y;

        const __m128d v = _mm_mul_pd(_mm_add_pd(y, y), y);  // y + y is 2y exactly
        ms = _mm_add_pd(v, _mm_mul_pd(mc, _mm_sub_pd(ms, v)));
        mmax = _mm_max_pd(ms, mmax);

        const __m128d p = _mm_mul_sd(x, _mm_unpackhi_pd(x, x));
        const __m128d s = _mm_sub_sd(_mm_and_pd(_mm_cmpgt_sd(p, zero), one), _mm_and_pd(_mm_cmplt_sd(p, zero), one));
        corr = _mm_add_sd(s, _mm_mul_sd(cc, _mm_sub_sd(corr, s)));
        cmin = _mm_min_sd(corr, cmin);
    }

    const auto unpair = [](double (*v)[6], int k, __m128d r) {
        v[0][k] = _mm_cvtsd_f64(r);
        v[1][k] = _mm_cvtsd_f64(_mm_unpackhi_pd(r, r));
    };
    unpair(weightingInput, 0, x1); unpair(weightingInput, 1, x2); unpair(weightingInput, 2, x3);
    unpair(weightingInput, 3, x4); unpair(weightingInput, 4, x5); unpair(weightingInput, 5, x6);
    unpair(weightingOutput, 0, y1); unpair(weightingOutput, 1, y2); unpair(weightingOutput, 2, y3);
    unpair(weightingOutput, 3, y4); unpair(weightingOutput, 4, y5); unpair(weightingOutput, 5, y6);
    _mm_storeu_pd(peakEnvelope, env);
    _mm_storeu_pd(meanSquare, ms);
    _mm_storeu_pd(run, runs);
    _mm_storeu_pd(hits, hit);
    _mm_storeu_pd(peakMax, pmax);
    _mm_storeu_pd(meanSquareMax, mmax);
    correlation = _mm_cvtsd_f64(corr);
    minCorrelation = _mm_cvtsd_f64(cmin);
#else
    const double* w = weighting;
    peakMax[0] = peakMax[1] = meanSquareMax[0] = meanSquareMax[1] = hits[0] = hits[1] = 0.0;
    run[0] = fullScaleRun[0];
    run[1] = fullScaleRun[1];
    minCorrelation = 1.0;
    for (int i = 0; i < frames; ++i) {
        const double x[2] = {static_cast<double>(left[i]) * kUnit + kDenormalGuard,
                             static_cast<double>(right[i]) * kUnit + kDenormalGuard};
        for (int c = 0; c < 2; ++c) {
            const double ax = std::fabs(x[c]);
            run[c] = ax >= kFullScale ? run[c] + 1.0 : 0.0;
            if (run[c] == oversLength) hits[c] += 1.0;
            const double a = ax + kDenormalGuard;
            peakEnvelope[c] = peakEnvelope[c] > a ? a + releaseCoefficient * (peakEnvelope[c] - a) : a;
            if (peakEnvelope[c] > peakMax[c]) peakMax[c] = peakEnvelope[c];
            double* xi = weightingInput[c];
            double* yo = weightingOutput[c];
            const double y = kDenormalGuard + w[0] * x[c] + w[1] * xi[0] + w[2] * xi[1] + w[3] * xi[2] +
                             w[4] * xi[3] + w[5] * xi[4] + w[6] * xi[5] - w[7] * yo[0] - w[8] * yo[1] -
                             w[9] * yo[2] - w[10] * yo[3] - w[11] * yo[4] - w[12] * yo[5];
            for (int k = 5; k > 0; --k) {
                xi[k] = xi[k - 1];
                yo[k] = yo[k - 1];
            }
            xi[0] = x[c];
            yo[0] = y;
            const double v = 2.0 * y * y;
            meanSquare[c] = v + meanSquareCoefficient * (meanSquare[c] - v);
            if (meanSquare[c] > meanSquareMax[c]) meanSquareMax[c] = meanSquare[c];
        }
        const double p = x[0] * x[1];
        const double s = p > 0.0 ? 1.0 : (p < 0.0 ? -1.0 : 0.0);
        correlation = s + correlationCoefficient * (correlation - s);
        if (correlation < minCorrelation) minCorrelation = correlation;
    }
#endif

    for (int c = 0; c < 2; ++c) {
        fullScaleRun[c] = static_cast<std::int32_t>(std::min(run[c], kRunCeiling));
        if (hits[c] > 0.0) {
            overPending[c] = 1;
            oversCounter[c] = static_cast<std::int32_t>(
                std::min<double>(kOversLimit, std::max<double>(oversCounter[c], oversCounter[c] + hits[c])));
        }
        // The largest truncated value is the truncation of the largest value.
        stats.level[c] = toLevel(peakMax[c]);
        stats.level[2 + c] = toLevel(kLoudnessFactor * std::sqrt(meanSquareMax[c]));
    }
    stats.minCorrelation = minCorrelation;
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
        const bool expired = holdTime[m] < now &&
                             static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(holdTime[m]) >
                                 static_cast<std::uint64_t>(kHoldSeconds);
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
    if (!editor) return;

    // A K mode outside the four scales reads on the plain scale.
    const std::int32_t* table = ScaleTables::table(settings->kMode.load(std::memory_order_relaxed));
    if (!table) table = ScaleTables::table(3);

    MeterReadings& r = editor->meterReadings;
    std::int32_t holdPosition[4];
    for (int m = 0; m < 4; ++m)
        holdPosition[m] = holdChanged[m] ? ScaleTables::position(table, holdValue[m])
                                         : r.holdPos[m].load(std::memory_order_relaxed);

    r.ticksSincePublish.store(0, std::memory_order_relaxed);
    for (int m = 0; m < 4; ++m) r.mergeBarPos(m, ScaleTables::position(table, level[m]));
    for (int m = 0; m < 4; ++m) r.holdPos[m].store(holdPosition[m], std::memory_order_relaxed);
    // A readout click during this block asks for totals from zero: do not show the old ones.
    std::uint32_t pending = requests.load();
    for (int m = 0; m < 4; ++m)
        r.maxLevel[m].store((pending & kRequestClearMeasurements) ? 0 : maxValue[m], std::memory_order_relaxed);
    for (int c = 0; c < 2; ++c)
        r.oversCount[c].store((pending & kRequestClearOvers) ? 0 : oversCounter[c], std::memory_order_relaxed);
    r.correlationShown.store(signalPresent, std::memory_order_relaxed);
    r.correlationIndex.store(static_cast<float>(std::floor((stats.minCorrelation + 1.0) * 6.0 + 0.5)),
                             std::memory_order_relaxed);
    for (int c = 0; c < 2; ++c) {
        if (overPending[c]) {
            r.clipPending[c].store(1, std::memory_order_relaxed);
            overPending[c] = 0;
        }
    }
    // A click that landed while the totals above were being written: its zeros must win.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    pending = requests.load();
    if (pending & kRequestClearMeasurements)
        for (auto& v : r.maxLevel) v.store(0, std::memory_order_relaxed);
    if (pending & kRequestClearOvers)
        for (auto& v : r.oversCount) v.store(0, std::memory_order_relaxed);
}

void APluginEngine::clearReadings() {
    if (!editor) return;
    MeterReadings& r = editor->meterReadings;
    for (auto& v : r.barPos) v.store(0, std::memory_order_relaxed);
    for (auto& v : r.holdPos) v.store(0, std::memory_order_relaxed);
    r.correlationShown.store(0, std::memory_order_relaxed);
}
