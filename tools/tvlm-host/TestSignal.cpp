#include "TestSignal.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

// xorshift32: the same white noise on every platform and compiler.
class WhiteNoise {
public:
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state = 0x1234567u;
};

}  // namespace

TestSignal::TestSignal(double sampleRate, std::size_t frames) : left(frames), right(frames) {
    const double step = 2.0 * std::numbers::pi * 1000.0 / sampleRate;
    WhiteNoise white;
    // Three-pole pink approximation; good to about 1 dB from 10 Hz to a quarter of 44.1 kHz.
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        left[i] = static_cast<float>(0.5 * std::sin(step * static_cast<double>(i)));
        const float w = white.next();
        b0 = 0.99765f * b0 + w * 0.0990460f;
        b1 = 0.96300f * b1 + w * 0.2965164f;
        b2 = 0.57000f * b2 + w * 1.0526913f;
        right[i] = 0.07f * (b0 + b1 + b2 + w * 0.1848f);
    }
    const auto at = [&](double seconds) { return static_cast<std::size_t>(seconds * sampleRate); };
    addFullScaleRun(at(0.5), 4, 1.0f, -1.0f);
    addFullScaleRun(at(1.25), 12, -1.0f, 1.0f);
    addFullScaleRun(at(1.75), 1, 1.0f, 1.0f);
    if (frames > 102) {
        left[100] = -0.0f;
        right[100] = std::numeric_limits<float>::denorm_min();
        left[101] = -std::numeric_limits<float>::denorm_min();
        right[101] = 1e-40f;
    }
}

void TestSignal::addFullScaleRun(std::size_t start, std::size_t length, float leftValue, float rightValue) {
    for (std::size_t i = start; i < start + length && i < left.size(); ++i) {
        left[i] = leftValue;
        right[i] = rightValue;
    }
}

const char* TestSignal::description() {
    return "1 kHz sine -6 dBFS left, pink noise -18 dBFS RMS right, full-scale runs, -0, subnormals";
}
