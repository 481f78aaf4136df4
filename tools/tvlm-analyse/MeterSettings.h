// How the analyser sets up the meter: the plug-in's own parameters, as a user sets them.
#pragma once

struct MeterSettings {
    float kxx = 0.0f;     // "Kxx": 0 plain, 1 K20, 2 K14, 3 K12
    bool leqA = true;     // "Method": Leq(A) (2) or RMS (1)
    int oversLength = 3;  // 1..9 full-scale samples make an over
    bool peakHold = false;
    int blockFrames = 512;

    // "plain", "K20", "K14", "K12".
    const char* scaleName() const;
    // 0 K12 .. 3 plain, the engine's order.
    int kMode() const { return 3 - static_cast<int>(kxx); }
};
