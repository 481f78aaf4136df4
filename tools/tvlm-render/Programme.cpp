#include "Programme.h"

#include <cmath>
#include <cstddef>

Programme::Programme(double rate) : sampleRate(rate) {}

void Programme::render(float* left, float* right, int frames) {
    for (int i = 0; i < frames; ++i, ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        const double swell = 0.55 + 0.45 * std::sin(2.0 * M_PI * 0.4 * t);
        double chordL = 0.0, chordR = 0.0;
        static constexpr double kNotes[] = {220.0, 277.18, 329.63, 440.0};
        for (std::size_t k = 0; k < 4; ++k) {
            chordL += std::sin(2.0 * M_PI * kNotes[k] * t) / 4.0;
            chordR += std::sin(2.0 * M_PI * kNotes[k] * 1.003 * t + 0.7 * static_cast<double>(k)) / 4.0;
        }
        const double beat = std::fmod(t, 0.5);
        const double kick = std::exp(-beat * 18.0) * std::sin(2.0 * M_PI * 55.0 * beat);
        seed = seed * 1664525u + 1013904223u;
        const double noise = (static_cast<double>(seed >> 8) / 8388608.0 - 1.0) * 0.03;
        double l = 0.28 * swell * chordL + 0.35 * kick + noise;
        double r = 0.26 * swell * chordR + 0.35 * kick - noise;
        // Around 1.5 s the mastering limiter "fails": a burst hits full scale on both sides.
        if (t > 1.5 && t < 1.7) {
            l *= 4.0;
            r *= 3.5;
        }
        left[i] = static_cast<float>(std::fmax(-1.0, std::fmin(1.0, l)));
        right[i] = static_cast<float>(std::fmax(-1.0, std::fmin(1.0, r)));
    }
}
