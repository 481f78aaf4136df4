// A real effect made with a minimal host callback, with direct access to its engine, its settings
// and the readings the engine publishes into the editor.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "APlugin.h"
#include "APluginEditor.h"
#include "APluginEngine.h"
#include "APluginEngineProbe.h"

class EngineHarness {
public:
    // The effect is constructed (and so configured and reset once); a different rate is applied
    // by a second reset, as a host's resume would.
    explicit EngineHarness(float sampleRate = 44100.0f);

    APlugin& plugin() { return *effect; }
    APluginEngine& engine() { return *effect->getEngine(); }
    APluginEngineProbe& inspect() { return probe; }
    MeterReadings& readings() { return effect->getPluginEditor()->meterReadings; }

    // Through the effect, as the editor's controls do.
    void setParameter(int index, float value) { effect->applyParameter(index, value); }

    // One block of the given stereo samples (copied into the outputs in place, as many hosts do).
    void process(const float* left, const float* right, int frames);
    // Blocks of `frames` samples of a constant value on both channels.
    void processConstant(float left, float right, int frames);
    // Last block's outputs.
    const std::vector<float>& outLeft() const { return bufL; }
    const std::vector<float>& outRight() const { return bufR; }

    // A clock the tests move by hand.
    static std::int64_t now;
    static std::int64_t testClock() { return now; }

private:
    std::unique_ptr<APlugin> effect;
    APluginEngineProbe probe;
    std::vector<float> bufL, bufR;
};

// A sine of `frequency` hertz at rate fs; amplitude in sample units (1.0 = full scale).
std::vector<float> sine(double frequency, double amplitude, double fs, int frames, double phase = 0.0);
