#include "TruePeakMeter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

TruePeakMeter::~TruePeakMeter() {
    if (state) ebur128_destroy(&state);
}

bool TruePeakMeter::start(int sampleRate) {
    if (state) ebur128_destroy(&state);
    state = sampleRate > 0 ? ebur128_init(2, static_cast<unsigned long>(sampleRate), EBUR128_MODE_TRUE_PEAK) : nullptr;
    gated = sampleRate < kGatedBelowRate;
    running = false;
    suffixLeft = 0;
    peak[0] = peak[1] = 0.0;
    recentCount = 0;
    failed = state == nullptr;
    interpolated = 0;
    return !failed;
}

bool TruePeakMeter::feed(const float* frames, int count) {
    if (count <= 0) return true;
    interpolated += count;
    bool ok = ebur128_add_frames_float(state, frames, static_cast<std::size_t>(count)) == EBUR128_SUCCESS;
    for (unsigned c = 0; c < 2; ++c) ok = ebur128_true_peak(state, c, &peak[c]) == EBUR128_SUCCESS && ok;
    return ok;
}

void TruePeakMeter::remember(const float* frames, int count) {
    const int keep = std::min(count, kMargin);
    const int old = std::min(recentCount, kMargin - keep);
    // The newest `old` frames to the front, then the stretch's last `keep`.
    std::memmove(recent.data(), recent.data() + 2 * (recentCount - old), sizeof(float) * 2 * static_cast<std::size_t>(old));
    std::memcpy(recent.data() + 2 * old, frames + 2 * (count - keep), sizeof(float) * 2 * static_cast<std::size_t>(keep));
    recentCount = old + keep;
}

bool TruePeakMeter::addStretch(const float* frames, int count) {
    bool mayRaise = !gated;
    if (!mayRaise) {
        float largest[2] = {0.0f, 0.0f};
        bool finite = true;
        for (int i = 0; i < count; ++i) {
            const float l = std::fabs(frames[2 * i]), r = std::fabs(frames[2 * i + 1]);
            largest[0] = l > largest[0] ? l : largest[0];
            largest[1] = r > largest[1] ? r : largest[1];
            finite = finite && l <= std::numeric_limits<float>::max() && r <= std::numeric_limits<float>::max();
        }
        // A stretch with a NaN or an infinity goes to the library as it would without the gate.
        mayRaise = !finite || kBound * static_cast<double>(largest[0]) > peak[0] ||
                   kBound * static_cast<double>(largest[1]) > peak[1];
    }
    bool ok = true;
    if (mayRaise) {
        // After a pause, the samples before this stretch first: its values need their history.
        if (!running) ok = feed(recent.data(), recentCount);
        ok = feed(frames, count) && ok;
        running = true;
        suffixLeft = kMargin;
    } else if (running) {
        const int owed = std::min(count, suffixLeft);
        ok = feed(frames, owed);
        suffixLeft -= owed;
        running = suffixLeft > 0;
    }
    remember(frames, count);
    return ok;
}

bool TruePeakMeter::add(const float* frames, int count) {
    if (failed) return false;
    for (int start = 0; start < count && !failed; start += kStretch)
        failed = !addStretch(frames + 2 * start, std::min(kStretch, count - start));
    return !failed;
}

bool TruePeakMeter::finish(double out[2]) {
    out[0] = peak[0];
    out[1] = peak[1];
    return !failed;
}
