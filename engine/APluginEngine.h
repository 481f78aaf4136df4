// The meter engine: calibration noise, pass-through, per-sample measurement and block
// publication into the editor's meter readings. One per effect instance.
#pragma once

#include <cstdint>

#include "VstAbi.h"

class APlugin;
class APluginEditor;

class APluginEngine {
public:
    explicit APluginEngine(APluginEditor* editor);
    ~APluginEngine();

    APluginEngine(const APluginEngine&) = delete;
    APluginEngine& operator=(const APluginEngine&) = delete;

    // Audio thread.
    void process(float** inputs, float** outputs, VstInt32 sampleFrames);

    // User-interface thread.
    void parameterChanged(VstInt32 index, float value);
    void reset();
    void clearMeasurements();
    void clearOversCounters();
    void clearReadings();

    // Wall clock in whole seconds since 1970; replaceable so hold fall-back can be tested.
    using Clock = std::int64_t (*)();
    void setClock(Clock clock);

private:
    // Filled in by the engine implementation.
    struct State;
    State* state = nullptr;
};
