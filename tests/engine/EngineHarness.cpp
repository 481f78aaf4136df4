#include "EngineHarness.h"

#include <algorithm>
#include <cmath>

#include "APluginProgram.h"

std::int64_t EngineHarness::now = 1'000'000;

EngineHarness::EngineHarness(float sampleRate)
    : meter(std::make_unique<APluginEngine>(static_cast<EngineDisplay*>(this))), probe(*meter) {
    const APluginProgram program0;
    for (int i = 0; i < kNumParams; ++i) meter->parameterChanged(i, program0.values[i]);
    meter->reset();
    if (sampleRate != hostRate) {
        setSampleRate(sampleRate);
        resume();
    }
    engine().setClock(&testClock);
}

void EngineHarness::process(const float* left, const float* right, int frames) {
    bufL.assign(left, left + frames);
    bufR.assign(right, right + frames);
    float* io[2] = {bufL.data(), bufR.data()};
    engine().process(io, io, frames);
}

void EngineHarness::processConstant(float left, float right, int frames) {
    const std::vector<float> l(static_cast<std::size_t>(frames), left), r(static_cast<std::size_t>(frames), right);
    process(l.data(), r.data(), frames);
}

std::vector<float> sine(double frequency, double amplitude, double fs, int frames, double phase) {
    std::vector<float> v(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        v[static_cast<std::size_t>(i)] =
            static_cast<float>(amplitude * std::sin(2.0 * 3.14159265358979323846 * frequency * i / fs + phase));
    return v;
}
