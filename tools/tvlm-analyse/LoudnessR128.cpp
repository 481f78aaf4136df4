#include "LoudnessR128.h"

LoudnessR128::~LoudnessR128() {
    if (state) ebur128_destroy(&state);
}

bool LoudnessR128::start(int sampleRate, int maxBlockFrames) {
    if (state) ebur128_destroy(&state);
    state = ebur128_init(2, static_cast<unsigned long>(sampleRate), EBUR128_MODE_I | EBUR128_MODE_LRA);
    interleaved.assign(2 * static_cast<std::size_t>(maxBlockFrames), 0.0f);
    return state != nullptr && truePeak.start(sampleRate);
}

bool LoudnessR128::add(const float* left, const float* right, int frames) {
    if (!state || frames <= 0) return state != nullptr;
    float* out = interleaved.data();
    for (int i = 0; i < frames; ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    truePeak.add(left, right, frames);
    return ebur128_add_frames_float(state, out, static_cast<std::size_t>(frames)) == EBUR128_SUCCESS;
}

bool LoudnessR128::finish(Result& result) {
    if (!state) return false;
    bool ok = ebur128_loudness_global(state, &result.integratedLufs) == EBUR128_SUCCESS;
    ok = ebur128_loudness_range(state, &result.rangeLu) == EBUR128_SUCCESS && ok;
    truePeak.finish(result.truePeak);
    return ok;
}
