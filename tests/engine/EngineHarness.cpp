#include "EngineHarness.h"

#include <algorithm>
#include <cmath>

namespace {

VstIntPtr TVLM_VST_CALL hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

APlugin* makeEffect() { return static_cast<APlugin*>(createEffectInstance(&hostCallback)); }

}  // namespace

std::int64_t EngineHarness::now = 1'000'000;

EngineHarness::EngineHarness(float sampleRate) : effect(makeEffect()), probe(*effect->getEngine()) {
    if (sampleRate != 44100.0f) {
        effect->setSampleRate(sampleRate);
        effect->resume();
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
