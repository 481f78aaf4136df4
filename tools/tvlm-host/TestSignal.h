// A deterministic stereo test programme: a 1 kHz sine at -6 dBFS on the left, pink-ish noise
// (about -18 dBFS RMS) on the right, runs of full-scale samples on both, and a few values a
// careless copy would alter (negative zero, subnormals). The same length and rate always give the same samples.
#pragma once

#include <cstddef>
#include <vector>

class TestSignal {
public:
    TestSignal(double sampleRate, std::size_t frames);

    std::size_t frames() const { return left.size(); }
    const float* channel(int index) const { return index == 0 ? left.data() : right.data(); }
    // One line for a reader of the host's report.
    static const char* description();

private:
    void addFullScaleRun(std::size_t start, std::size_t length, float leftValue, float rightValue);

    std::vector<float> left;
    std::vector<float> right;
};
