// EBU R128 loudness of a stereo stream, fed block by block: integrated loudness and loudness range
// through libebur128, true peak through TruePeakMeter (the library's own true peak costs more than
// the whole analysis may).
#pragma once

#include <ebur128.h>

#include <vector>

#include "TruePeakMeter.h"

class LoudnessR128 {
public:
    struct Result {
        double integratedLufs;  // -inf when every block is gated out (silence)
        double rangeLu;
        double truePeak[2];  // linear, per channel
    };

    LoudnessR128() = default;
    ~LoudnessR128();
    LoudnessR128(const LoudnessR128&) = delete;
    LoudnessR128& operator=(const LoudnessR128&) = delete;

    // False when libebur128 refuses the rate.
    bool start(int sampleRate, int maxBlockFrames);
    bool add(const float* left, const float* right, int frames);
    bool finish(Result& result);

private:
    ebur128_state* state = nullptr;  // integrated loudness and range
    TruePeakMeter truePeak;
    std::vector<float> interleaved;
};
