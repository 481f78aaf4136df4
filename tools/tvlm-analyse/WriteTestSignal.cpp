// Writes the command-line host's built-in test signal to a 32-bit float stereo WAV file, so the
// analyser can be shown on the same samples the host plays.
//
//   tvlm-write-test-signal FILE [SECONDS]
#include <sndfile.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "TestSignal.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: tvlm-write-test-signal FILE [SECONDS]\n");
        return 1;
    }
    const double seconds = argc == 3 ? std::atof(argv[2]) : 3.0;
    if (!(seconds > 0.0 && seconds <= 600.0)) {
        std::fprintf(stderr, "tvlm-write-test-signal: SECONDS must be above 0 and at most 600\n");
        return 1;
    }
    constexpr int kRate = 44100;
    const TestSignal signal(kRate, static_cast<std::size_t>(seconds * kRate));
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(argv[1], SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "tvlm-write-test-signal: %s: %s\n", argv[1], sf_strerror(nullptr));
        return 1;
    }
    std::vector<float> frames(2 * signal.frames());
    for (std::size_t i = 0; i < signal.frames(); ++i) {
        frames[2 * i] = signal.channel(0)[i];
        frames[2 * i + 1] = signal.channel(1)[i];
    }
    const sf_count_t written = sf_writef_float(file, frames.data(), static_cast<sf_count_t>(signal.frames()));
    const bool ok = sf_close(file) == 0 && written == static_cast<sf_count_t>(signal.frames());
    if (!ok) {
        std::fprintf(stderr, "tvlm-write-test-signal: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
