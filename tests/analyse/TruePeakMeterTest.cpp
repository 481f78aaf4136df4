#include "TruePeakMeter.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

// libebur128's true peak over every sample: what the meter must give to the bit.
void libraryTruePeak(const std::vector<float>& left, const std::vector<float>& right, int rate, double peak[2]) {
    std::vector<float> interleaved(2 * left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    ebur128_state* state = ebur128_init(2, static_cast<unsigned long>(rate), EBUR128_MODE_TRUE_PEAK);
    ASSERT_NE(state, nullptr);
    ebur128_add_frames_float(state, interleaved.data(), left.size());
    for (unsigned c = 0; c < 2; ++c) ebur128_true_peak(state, c, &peak[c]);
    ebur128_destroy(&state);
}

// The signs of the weights of the four-times interpolator's half-sample phase, oldest sample
// first: the input that drives it to its largest output.
std::vector<float> worstCase(float amplitude) {
    constexpr int kTaps = 49, kFactor = 4;
    std::vector<float> out;
    for (int j = 2; j < kTaps; j += kFactor) {
        const double m = j - (kTaps - 1) / 2.0;
        const double c = std::sin(m * std::numbers::pi / kFactor) / (m * std::numbers::pi / kFactor) * 0.5 *
                         (1.0 - std::cos(2.0 * std::numbers::pi * j / (kTaps - 1)));
        out.push_back(c >= 0.0 ? amplitude : -amplitude);
    }
    return out;
}

struct Signal {
    std::string name;
    std::vector<float> left, right;
};

std::vector<Signal> signals(int rate) {
    const auto frames = static_cast<std::size_t>(rate / 2);
    std::vector<Signal> out;
    const auto add = [&](std::string name, auto&& sample) {
        Signal s{std::move(name), std::vector<float>(frames), std::vector<float>(frames)};
        for (std::size_t i = 0; i < frames; ++i) {
            s.left[i] = static_cast<float>(sample(i, 0));
            s.right[i] = static_cast<float>(sample(i, 1));
        }
        out.push_back(std::move(s));
    };
    const double fs = rate;
    // Near a quarter of the rate, offset so the samples straddle the crests: the true peak lies
    // between them, up to 3 dB above the largest sample. The channels differ in phase and level.
    for (double offset : {std::numbers::pi / 4, 0.3, 1.1}) {
        add("sine near fs/4, phase " + std::to_string(offset), [&](std::size_t i, int c) {
            const double f = fs / 4 * (c ? 0.9995 : 1.0);
            return (c ? 0.7 : 0.95) *
                   std::sin(2 * std::numbers::pi * f * static_cast<double>(i) / fs + offset * (c + 1));
        });
    }
    add("sine at 997 Hz and 11025.3 Hz, swelling", [&](std::size_t i, int c) {
        const double t = static_cast<double>(i) / fs;
        const double swell = 0.55 + 0.45 * std::sin(2 * std::numbers::pi * 2.1 * t);
        return (c ? 0.5 : 0.6) * swell * std::sin(2 * std::numbers::pi * (c ? 11025.3 : 997.0) * t);
    });
    unsigned seed = 7;
    const auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
    };
    add("white noise", [&](std::size_t, int c) { return (c ? 0.3 : 0.8) * noise(); });
    add("limited: noise and a low sine driven into a soft clipper", [&](std::size_t i, int c) {
        return c ? std::tanh(2.0 * std::sin(0.05 * static_cast<double>(i))) * 0.9 : std::tanh(3.0 * noise()) * 0.97;
    });
    add("silence", [](std::size_t, int) { return 0.0; });
    for (std::size_t at : {std::size_t{0}, std::size_t{5}, std::size_t{4095}, frames - 1}) {
        add("single impulse at frame " + std::to_string(at),
            [&](std::size_t i, int c) { return i == at ? (c ? -0.4 : 0.6) : 0.0; });
    }
    {
        // The worst case split across block edges and chunk boundaries, then a little louder.
        Signal s{"interpolator's worst case across edges", std::vector<float>(frames), std::vector<float>(frames)};
        const auto a = worstCase(0.3f), b = worstCase(0.31f), c = worstCase(-0.2f);
        for (std::size_t k = 0; k < a.size(); ++k) {
            s.left[1024 - 5 + k] = a[k];
            s.left[4096 - 7 + k] = b[k];
            s.right[511 + k] = c[k];
        }
        out.push_back(std::move(s));
    }
    // A NaN is passed over, as the library does; an infinity is infinite.
    add("NaN in a quiet sine, infinity on the right", [](std::size_t i, int c) {
        if (c) return i == 2000 ? std::numeric_limits<double>::infinity() : 0.0;
        return i == 3000 ? std::numeric_limits<double>::quiet_NaN() : 0.2 * std::sin(0.3 * static_cast<double>(i));
    });
    return out;
}

}  // namespace

TEST(TruePeakMeter, EqualsTheLibraryToTheBitForEveryInstructionSet) {
    for (InstructionSet set : {InstructionSet::portable, InstructionSet::sse2, InstructionSet::avx2}) {
        if (!processorHas(set)) {
            std::printf("skipped: this processor lacks %s\n", instructionSetName(set));
            continue;
        }
        for (int rate : {44100, 48000, 88200, 96000, 192000}) {
            for (const Signal& s : signals(rate)) {
                double expected[2];
                libraryTruePeak(s.left, s.right, rate, expected);
                const int frames = static_cast<int>(s.left.size());
                for (int block : {1, 7, 512, 4096, frames}) {
                    TruePeakMeter meter(set);
                    ASSERT_TRUE(meter.start(rate));
                    for (int start = 0; start < frames; start += block) {
                        const int count = std::min(block, frames - start);
                        meter.add(s.left.data() + start, s.right.data() + start, count);
                    }
                    double got[2];
                    meter.finish(got);
                    const std::string where = s.name + ", " + std::to_string(rate) + " Hz, blocks of " +
                                              std::to_string(block) + ", " + instructionSetName(set);
                    EXPECT_EQ(got[0], expected[0]) << where;
                    EXPECT_EQ(got[1], expected[1]) << where;
                }
            }
        }
    }
}

TEST(TruePeakMeter, StartingAgainForgetsTheStreamBefore) {
    // A loud stream, then start at another rate: the history and the peaks of the first are gone.
    for (InstructionSet set : {InstructionSet::portable, InstructionSet::sse2, InstructionSet::avx2}) {
        if (!processorHas(set)) continue;
        for (const Signal& s : signals(48000)) {
            if (s.name.rfind("single impulse at frame 0", 0) != 0) continue;
            TruePeakMeter meter(set);
            ASSERT_TRUE(meter.start(44100));
            const std::vector<float> loud(100, 0.9f);
            meter.add(loud.data(), loud.data(), 100);
            ASSERT_TRUE(meter.start(48000));
            meter.add(s.left.data(), s.right.data(), static_cast<int>(s.left.size()));
            double got[2], expected[2];
            meter.finish(got);
            libraryTruePeak(s.left, s.right, 48000, expected);
            EXPECT_EQ(got[0], expected[0]) << instructionSetName(set);
            EXPECT_EQ(got[1], expected[1]) << instructionSetName(set);
        }
    }
}
