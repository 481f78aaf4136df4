// What the engine needs from whatever shows its results (the editor in the product, a plain record
// in the analyser and the tests): the record it publishes into, the two clip lamps its reset puts
// out, and the host whose settings it reads. The engine asks for the record and the host once, at
// construction, and keeps plain pointers: the audio path makes no virtual call.
#pragma once

#include "MeterReadings.h"

class EngineHost;

class EngineDisplay {
public:
    // Lives at least as long as the engine.
    virtual MeterReadings& engineReadings() = 0;
    // Null when there is none: the engine then keeps its own settings and 44100 Hz.
    virtual EngineHost* engineHost() = 0;
    // Any thread (the engine's reset runs on whichever thread resumes the effect).
    virtual void setClipLampLeft(float value) = 0;
    virtual void setClipLampRight(float value) = 0;

protected:
    ~EngineDisplay() = default;
};
