// The engine on its own, as the analyser runs it: no effect and no editor, only a plain meter
// readings record, clip lamps that remember their last value, and the settings and sample rate an
// effect would hold. Set up the way the effect sets up its engine (program 0's values, then one
// reset), with direct access to the engine's state.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "APluginEngine.h"
#include "APluginEngineProbe.h"
#include "EngineDisplay.h"
#include "EngineHost.h"
#include "MeterReadings.h"
#include "ParameterIndex.h"

class EngineHarness final : private EngineDisplay, private EngineHost {
public:
    // A rate other than the default is applied by a second reset, as a host's resume would.
    explicit EngineHarness(float sampleRate = 44100.0f);

    APluginEngine& engine() { return *meter; }
    APluginEngineProbe& inspect() { return probe; }
    MeterReadings& readings() { return published; }
    // What the engine last set each clip lamp to, and how often it did.
    struct Lamp {
        float value = -1.0f;
        int sets = 0;
    };
    const Lamp& clipLamp(int channel) const { return lamps[channel]; }

    // What the effect hands its engine: a parameter value, and the host's rate, resume and suspend.
    void setParameter(int index, float value) { meter->parameterChanged(index, value); }
    void setSampleRate(float rate) { hostRate = rate; }
    void resume() { meter->reset(); }
    void suspend() { meter->clearReadings(); }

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
    MeterReadings& engineReadings() override { return published; }
    EngineHost* engineHost() override { return this; }
    void setClipLampLeft(float value) override { lamps[0] = {value, lamps[0].sets + 1}; }
    void setClipLampRight(float value) override { lamps[1] = {value, lamps[1].sets + 1}; }
    EngineSettings& engineSettings() override { return settings; }
    float engineSampleRate() override { return hostRate; }

    MeterReadings published;
    EngineSettings settings;
    float hostRate = 44100.0f;
    Lamp lamps[2];
    std::unique_ptr<APluginEngine> meter;
    APluginEngineProbe probe;
    std::vector<float> bufL, bufR;
};

// A sine of `frequency` hertz at rate fs; amplitude in sample units (1.0 = full scale).
std::vector<float> sine(double frequency, double amplitude, double fs, int frames, double phase = 0.0);
