// True peak of a stereo stream through libebur128, with its four-times interpolator run only where
// a stretch of the stream could raise the peak found so far. Every interpolated value is a
// weighted sum of the last 13 samples, so it is at most the interpolator's largest sum of absolute
// weights (kBound) times their largest magnitude. A stretch whose samples all lie below
// peak / kBound on both channels can raise neither channel's true peak and is skipped; the result
// equals libebur128's over every sample.
//
// Skipping must not change the values that are computed: after each run of fed stretches the
// interpolator also gets the next kMargin samples, and before the next run the kMargin samples
// that precede it (all from skipped stretches, so whatever it makes of them while its history
// fills lies below the peak). Every value of a fed sample then has its true history.
#pragma once

#include <ebur128.h>

#include <array>

class TruePeakMeter {
public:
    // The largest sum of absolute weights of libebur128's interpolator below 96 kHz (a 49-tap
    // Hann-windowed sinc, four phases: 1.8641816), a little rounded up. The tests hold the library
    // to it. At 96 kHz and above every sample is interpolated.
    static constexpr double kBound = 1.8642;
    static constexpr int kGatedBelowRate = 96000;
    // At least the interpolator's history (13 samples).
    static constexpr int kMargin = 16;
    // Stretches judged at once: short enough to skip the quiet part of a low note's cycle.
    static constexpr int kStretch = 64;

    TruePeakMeter() = default;
    ~TruePeakMeter();
    TruePeakMeter(const TruePeakMeter&) = delete;
    TruePeakMeter& operator=(const TruePeakMeter&) = delete;

    bool start(int sampleRate);
    // frames interleaved stereo frames.
    bool add(const float* interleaved, int frames);
    // Linear true peak per channel.
    bool finish(double peak[2]);

    // Frames that went through the interpolator, for the tests.
    long long framesInterpolated() const { return interpolated; }

private:
    bool addStretch(const float* interleaved, int frames);
    bool feed(const float* interleaved, int frames);
    void remember(const float* interleaved, int frames);

    ebur128_state* state = nullptr;
    bool gated = true;
    bool running = false;  // the last fed stretch may still owe samples after it
    int suffixLeft = 0;    // samples still owed after the last fed stretch
    double peak[2] = {};   // the interpolator's maxima so far
    // The last kMargin frames seen, oldest first; fewer at the start of the stream.
    std::array<float, 2 * kMargin> recent{};
    int recentCount = 0;
    bool failed = false;
    long long interpolated = 0;
};
