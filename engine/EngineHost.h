// What the engine reads from the effect that owns it: the settings it keeps for the engine and the
// host's sample rate. Both are read on the user-interface thread (construction and reset); the
// engine keeps the settings' address, so the audio thread reads them without a call.
#pragma once

#include "EngineSettings.h"

class EngineHost {
public:
    virtual EngineSettings& engineSettings() = 0;
    // The host's rate in hertz as the host gave it; the engine checks it.
    virtual float engineSampleRate() = 0;

protected:
    ~EngineHost() = default;
};
