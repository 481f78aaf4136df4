#include "TruePeakMeter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// libebur128's interpolator: 49 taps, weight j on the sample j / factor frames back in phase
// j % factor, weights of magnitude up to 1e-6 dropped. The expressions are the library's, in its
// order and types, so every weight is the same double.
void makeFilter(int sampleRate, TruePeakFilter& f) {
    const unsigned taps = 49;
    const unsigned factor = sampleRate < 96000 ? 4u : sampleRate < 192000 ? 2u : 1u;
    f = TruePeakFilter{};
    if (factor == 1) return;
    // Phase 0 keeps only the centre weight, exactly 1: the samples themselves.
    f.phases = static_cast<int>(factor) - 1;
    f.taps = static_cast<int>((taps + factor - 1) / factor) - 1;
    for (unsigned j = 0; j < taps; ++j) {
        if (j % factor == 0) continue;
        const double m = static_cast<double>(j) - static_cast<double>(taps - 1) / 2.0;
        double c = 1.0;
        if (std::fabs(m) > 0.000001) c = std::sin(m * M_PI / factor) / (m * M_PI / factor);
        c *= 0.5 * (1 - std::cos(2 * M_PI * j / (taps - 1)));
        // None of these weights is small enough for the library to drop, so its tap order (j
        // rising) is the kernels' (frames back rising).
        const int phase = static_cast<int>(j % factor) - 1;
        const int back = static_cast<int>(j / factor);
        for (double& w : f.weight[phase][back]) w = c;
    }
}

}  // namespace

TruePeakMeter::TruePeakMeter(InstructionSet set)
    : kernel(truePeakKernel(processorHas(set) ? set : InstructionSet::portable)) {}

bool TruePeakMeter::start(int sampleRate) {
    makeFilter(sampleRate, filter);
    for (auto& b : buffer) b.fill(0.0);
    peak[0] = peak[1] = 0.0f;
    return sampleRate >= 5;
}

void TruePeakMeter::addChunk(int channel, const float* samples, int frames) {
    double* b = buffer[static_cast<std::size_t>(channel)].data();
    for (int i = 0; i < frames; ++i) b[kHistory + i] = samples[i];
    peak[channel] = kernel(b + kHistory, frames, filter, peak[channel]);
    // The chunk's last kHistory samples become the next chunk's history.
    std::memmove(b, b + frames, sizeof(double) * kHistory);
}

void TruePeakMeter::add(const float* left, const float* right, int frames) {
    for (int start = 0; start < frames; start += kChunk) {
        const int count = std::min(kChunk, frames - start);
        addChunk(0, left + start, count);
        addChunk(1, right + start, count);
    }
}

void TruePeakMeter::finish(double out[2]) const {
    out[0] = peak[0];
    out[1] = peak[1];
}
