#include "TruePeakMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// libebur128's true peak over every sample: what the gated meter must give exactly.
void plainTruePeak(const std::vector<float>& interleaved, int rate, double peak[2]) {
    ebur128_state* state = ebur128_init(2, static_cast<unsigned long>(rate), EBUR128_MODE_TRUE_PEAK);
    ASSERT_NE(state, nullptr);
    ebur128_add_frames_float(state, interleaved.data(), interleaved.size() / 2);
    for (unsigned c = 0; c < 2; ++c) ebur128_true_peak(state, c, &peak[c]);
    ebur128_destroy(&state);
}

// The signs of the weights of the interpolator's half-sample phase (a Hann-windowed sinc of 49
// taps over four phases), oldest sample first: the input that drives it to its largest output.
std::vector<float> worstCase(float amplitude) {
    constexpr int kTaps = 49, kFactor = 4;
    std::vector<float> out;
    for (int j = 2; j < kTaps; j += kFactor) {
        const double m = j - (kTaps - 1) / 2.0;
        double c = std::sin(m * std::numbers::pi / kFactor) / (m * std::numbers::pi / kFactor);
        c *= 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * j / (kTaps - 1)));
        out.push_back(c >= 0.0 ? amplitude : -amplitude);
    }
    return out;
}

struct Signal {
    const char* name;
    std::vector<float> interleaved;  // stereo
};

std::vector<Signal> signals(int rate) {
    std::vector<Signal> out;
    const auto frames = static_cast<std::size_t>(rate * 2);
    const auto at = [](std::vector<float>& v, std::size_t frame, int channel) -> float& {
        return v[2 * frame + static_cast<std::size_t>(channel)];
    };
    {
        // A swell from quiet to loud and back, with short transients, some at block edges.
        std::vector<float> v(2 * frames);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double swell = 0.55 + 0.45 * std::sin(2.0 * std::numbers::pi * 0.7 * t);
            at(v, i, 0) = static_cast<float>(0.6 * swell * std::sin(2.0 * std::numbers::pi * 997.0 * t));
            at(v, i, 1) = static_cast<float>(0.5 * swell * std::sin(2.0 * std::numbers::pi * 11025.3 * t));
        }
        for (std::size_t edge : {4095u, 4096u, 20479u, 40960u}) at(v, edge, 0) = edge % 2 ? 0.9f : -0.95f;
        out.push_back({"swell with transients", v});
    }
    {
        // After a first peak, worst-case patterns split across block edges so that the part in
        // the quiet block alone could not raise the peak: the first has its quiet head in the block
        // before (a run needs the samples before it), the second its quiet tail in the block after
        // (the run needs the samples after it).
        std::vector<float> v(2 * frames);
        for (std::size_t i = 0; i < frames; ++i) {
            at(v, i, 0) = static_cast<float>((i < 4096 ? 0.4 : 0.1) * std::sin(0.02 * static_cast<double>(i)));
            at(v, i, 1) = static_cast<float>(0.3 * std::sin(0.01 * static_cast<double>(i)));
        }
        const auto loud = worstCase(0.45f), quiet = worstCase(0.2f);
        for (std::size_t k = 0; k < loud.size(); ++k) at(v, 8192 - 6 + k, 0) = k < 6 ? quiet[k] : loud[k];
        for (std::size_t k = 0; k < loud.size(); ++k) at(v, 16384 - 6 + k, 0) = k < 6 ? loud[k] * 1.05f : quiet[k];
        out.push_back({"interpolator's worst case across block edges", v});
    }
    {
        // The interpolator's worst case twice, the second a little louder: only its largest
        // gain tells that the second block raises the peak.
        std::vector<float> v(2 * frames);
        const auto first = worstCase(0.3f), second = worstCase(0.31f);
        for (std::size_t k = 0; k < first.size(); ++k) {
            at(v, 4096 + 100 + k, 0) = first[k];
            at(v, 3 * 4096 + 100 + k, 0) = second[k];
        }
        out.push_back({"worst case, then a little louder", v});
    }
    {
        // Silence, a click late in the file, louder than all before.
        std::vector<float> v(2 * frames);
        at(v, frames / 3, 0) = 0.2f;
        at(v, frames - 700, 1) = -0.7f;
        at(v, frames - 699, 1) = 0.7f;
        out.push_back({"clicks in silence", v});
    }
    {
        // Near full scale throughout, like a limited master: little is skipped, nothing missed.
        std::vector<float> v(2 * frames);
        unsigned seed = 7;
        for (std::size_t i = 0; i < frames; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double noise = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
            at(v, i, 0) = static_cast<float>(std::tanh(3.0 * noise) * 0.97);
            at(v, i, 1) = static_cast<float>(std::tanh(2.0 * std::sin(0.05 * static_cast<double>(i))) * 0.9);
        }
        out.push_back({"limited", v});
    }
    return out;
}

}  // namespace

TEST(TruePeakMeter, TheBoundIsTheInterpolatorsLargestGain) {
    // If libebur128's interpolator ever changed, a gain above the bound would let the gate skip a
    // block that raises the peak.
    for (int rate : {44100, 48000, 88200}) {
        std::vector<float> v(2 * 400, 0.0f);
        const auto pattern = worstCase(0.5f);
        for (std::size_t k = 0; k < pattern.size(); ++k) v[2 * (100 + k)] = pattern[k];
        double peak[2];
        plainTruePeak(v, rate, peak);
        EXPECT_LE(peak[0] / 0.5, TruePeakMeter::kBound) << rate;
        EXPECT_NEAR(peak[0] / 0.5, TruePeakMeter::kBound, 1e-4) << rate;
    }
}

TEST(TruePeakMeter, EqualsTheLibraryOverEverySample) {
    for (int rate : {44100, 48000, 96000}) {
        for (const Signal& s : signals(rate)) {
            double expected[2];
            plainTruePeak(s.interleaved, rate, expected);
            const int frames = static_cast<int>(s.interleaved.size() / 2);
            for (int block : {1, 7, 512, 4096}) {
                TruePeakMeter meter;
                ASSERT_TRUE(meter.start(rate));
                for (int start = 0; start < frames; start += block)
                    ASSERT_TRUE(meter.add(s.interleaved.data() + 2 * start, std::min(block, frames - start)));
                double got[2];
                ASSERT_TRUE(meter.finish(got));
                EXPECT_EQ(got[0], expected[0]) << s.name << ", " << rate << " Hz, blocks of " << block;
                EXPECT_EQ(got[1], expected[1]) << s.name << ", " << rate << " Hz, blocks of " << block;
                if (rate >= TruePeakMeter::kGatedBelowRate) {
                    EXPECT_GE(meter.framesInterpolated(), frames) << s.name;
                } else if (std::string(s.name) == "clicks in silence") {
                    EXPECT_LT(meter.framesInterpolated(), frames / 10) << "the gate skips quiet blocks";
                }
            }
        }
    }
}
