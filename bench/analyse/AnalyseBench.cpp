// tvlm-analyse's speed on 10-minute 44.1 kHz 24-bit stereo WAVs (made once, streamed to temporary
// files), with and without EBU R128, beside its parts alone in the same run: libsndfile decoding,
// libebur128's integrated loudness and range, libebur128's true peak and the analyser's own
// (TruePeakMeter, the same values) over the same samples. "realtime" is seconds of audio per
// second of work. "dynamic" swells over 14 dB, "limited" sits near full scale like a loud master.
// A 1-minute file analysed first shows that memory does not grow with length (maxrss_kb, the
// process's high-water mark after each run).
#include <benchmark/benchmark.h>
#include <ebur128.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "AnalyseOptions.h"
#include "AudioFileReader.h"
#include "FileAnalyser.h"
#include "ProgressBar.h"
#include "TruePeakMeter.h"

namespace {

constexpr int kRate = 44100;

// Something music-like: two detuned chords, a slow swell and a little noise, below full scale;
// limited, the same driven into a soft clipper, as loud as a limited master.
std::string makeFile(double seconds, bool limited) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tvlm-analyse-bench-" + std::to_string(::getpid()) + "-" +
                                                   std::to_string(static_cast<int>(seconds)) + ".wav"))
            .string();
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return {};
    std::vector<int> block(2 * 4096);
    unsigned seed = 1;
    const auto total = static_cast<std::int64_t>(seconds * kRate);
    for (std::int64_t n = 0; n < total;) {
        const int count = static_cast<int>(std::min<std::int64_t>(4096, total - n));
        for (int i = 0; i < count; ++i, ++n) {
            const double t = static_cast<double>(n) / kRate;
            const double swell = 0.6 + 0.4 * std::sin(2.0 * std::numbers::pi * 0.1 * t);
            seed = seed * 1664525u + 1013904223u;
            const double noise = (static_cast<double>(seed >> 8) / 8388608.0 - 1.0) * 0.02;
            double l = noise, r = -noise;
            for (double f0 : {220.0, 277.18, 329.63}) {
                l += 0.2 * swell * std::sin(2.0 * std::numbers::pi * f0 * t);
                r += 0.2 * swell * std::sin(2.0 * std::numbers::pi * f0 * 1.002 * t);
            }
            if (limited) {
                l = std::tanh(4.0 * l) / 0.9;
                r = std::tanh(4.0 * r) / 0.9;
            }
            block[static_cast<std::size_t>(2 * i)] = static_cast<int>(std::lround(l * 2147483648.0 * 0.89));
            block[static_cast<std::size_t>(2 * i + 1)] = static_cast<int>(std::lround(r * 2147483648.0 * 0.89));
        }
        sf_writef_int(f, block.data(), count);
    }
    sf_close(f);
    return path;
}

struct Files {
    std::string oneMinute = makeFile(60.0, false);
    std::string tenMinutes = makeFile(600.0, false);
    std::string tenMinutesLimited = makeFile(600.0, true);
    ~Files() {
        std::error_code ignored;
        for (const auto& f : {oneMinute, tenMinutes, tenMinutesLimited}) std::filesystem::remove(f, ignored);
    }
};

const Files& files() {
    static Files f;
    return f;
}

long maxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void report(benchmark::State& state, double seconds) {
    state.counters["realtime"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["maxrss_kb"] = static_cast<double>(maxRssKb());
}

void analyse(benchmark::State& state, const std::string& file, double seconds, bool r128) {
    AnalyseOptions options;
    options.r128 = r128;
    options.quiet = true;
    ProgressBar progress(false);
    FileAnalyser analyser(options, progress);
    for (auto _ : state) {
        const FileReport r = analyser.analyse(file, 1);
        if (!r.ok) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.meter.maxLevel[0]);
    }
    report(state, seconds);
}

void BM_AnalyseOneMinute(benchmark::State& state) { analyse(state, files().oneMinute, 60.0, true); }
void BM_AnalyseR128Dynamic(benchmark::State& state) { analyse(state, files().tenMinutes, 600.0, true); }
void BM_AnalyseR128Limited(benchmark::State& state) { analyse(state, files().tenMinutesLimited, 600.0, true); }
void BM_AnalyseNoR128(benchmark::State& state) { analyse(state, files().tenMinutes, 600.0, false); }

// libsndfile alone: the decoding every analysis pays.
void BM_ReadOnly(benchmark::State& state) {
    std::vector<float> left(512), right(512);
    for (auto _ : state) {
        AudioFileReader reader;
        if (!reader.open(files().tenMinutes, {}, 512)) state.SkipWithError(reader.error().c_str());
        int frames = 0;
        while (reader.read(left.data(), right.data(), frames) && frames > 0) benchmark::DoNotOptimize(left[0]);
    }
    report(state, 600.0);
}

float blockSample(std::size_t i, int channel) {
    return static_cast<float>(channel ? 0.2 * std::sin(0.07 * static_cast<double>(i))
                                      : 0.3 * std::sin(0.05 * static_cast<double>(i)));
}
const std::int64_t blocks = 600LL * kRate / 512;

// libebur128 alone on one block fed again and again, with the given modes.
void r128Only(benchmark::State& state, int modes) {
    std::vector<float> block(2 * 512);
    for (std::size_t i = 0; i < 512; ++i) {
        block[2 * i] = blockSample(i, 0);
        block[2 * i + 1] = blockSample(i, 1);
    }
    for (auto _ : state) {
        ebur128_state* s = ebur128_init(2, kRate, modes);
        for (std::int64_t b = 0; b < blocks; ++b) ebur128_add_frames_float(s, block.data(), 512);
        double lufs = 0.0;
        ebur128_loudness_global(s, &lufs);
        benchmark::DoNotOptimize(lufs);
        ebur128_destroy(&s);
    }
    report(state, static_cast<double>(blocks * 512) / kRate);
}

void BM_LibraryLoudnessAndRange(benchmark::State& state) { r128Only(state, EBUR128_MODE_I | EBUR128_MODE_LRA); }
void BM_LibraryTruePeakEverySample(benchmark::State& state) { r128Only(state, EBUR128_MODE_TRUE_PEAK); }

// TruePeakMeter on the same block, with the instruction set the analyser picks or the baseline.
void truePeakMeter(benchmark::State& state, InstructionSet set) {
    if (!processorHas(set)) {
        state.SkipWithError("this processor lacks the instruction set");
        return;
    }
    std::vector<float> left(512), right(512);
    for (std::size_t i = 0; i < 512; ++i) {
        left[i] = blockSample(i, 0);
        right[i] = blockSample(i, 1);
    }
    for (auto _ : state) {
        TruePeakMeter meter(set);
        meter.start(kRate);
        for (std::int64_t b = 0; b < blocks; ++b) meter.add(left.data(), right.data(), 512);
        double peak[2];
        meter.finish(peak);
        benchmark::DoNotOptimize(peak[0]);
    }
    report(state, static_cast<double>(blocks * 512) / kRate);
}
void BM_TruePeakMeterAvx2(benchmark::State& state) { truePeakMeter(state, InstructionSet::avx2); }
void BM_TruePeakMeterSse2(benchmark::State& state) { truePeakMeter(state, InstructionSet::sse2); }

}  // namespace

BENCHMARK(BM_AnalyseOneMinute)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AnalyseR128Dynamic)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AnalyseR128Limited)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AnalyseNoR128)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LibraryLoudnessAndRange)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LibraryTruePeakEverySample)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TruePeakMeterAvx2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TruePeakMeterSse2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
