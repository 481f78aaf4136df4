// tvlm-render: plays a built-in stereo programme through the effect with its editor open on the
// headless backend, idling it as a host would, and writes the window to a PNG file.
//
//   tvlm-render [--scale plain|K20|K14|K12] [--seconds S] [--out FILE]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "APlugin.h"
#include "APluginEditor.h"
#include "CFrame.h"
#include "PngWriter.h"
#include "backend/HeadlessWindow.h"

namespace {

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// A few seconds of something music-like: a chord with a slow swell, a kick-like low pulse, a bit
// of noise, the two channels a little apart, and a short passage driven into full scale.
class Programme {
public:
    explicit Programme(double rate) : sampleRate(rate) {}

    void render(float* left, float* right, int frames) {
        for (int i = 0; i < frames; ++i, ++n) {
            const double t = static_cast<double>(n) / sampleRate;
            const double swell = 0.55 + 0.45 * std::sin(2.0 * M_PI * 0.4 * t);
            double chordL = 0.0, chordR = 0.0;
            static constexpr double kNotes[] = {220.0, 277.18, 329.63, 440.0};
            for (std::size_t k = 0; k < 4; ++k) {
                chordL += std::sin(2.0 * M_PI * kNotes[k] * t) / 4.0;
                chordR += std::sin(2.0 * M_PI * kNotes[k] * 1.003 * t + 0.7 * static_cast<double>(k)) / 4.0;
            }
            const double beat = std::fmod(t, 0.5);
            const double kick = std::exp(-beat * 18.0) * std::sin(2.0 * M_PI * 55.0 * beat);
            seed = seed * 1664525u + 1013904223u;
            const double noise = (static_cast<double>(seed >> 8) / 8388608.0 - 1.0) * 0.03;
            double l = 0.28 * swell * chordL + 0.35 * kick + noise;
            double r = 0.26 * swell * chordR + 0.35 * kick - noise;
            // Around 1.5 s the mastering limiter "fails": a burst hits full scale on both sides.
            if (t > 1.5 && t < 1.7) {
                l *= 4.0;
                r *= 3.5;
            }
            left[i] = static_cast<float>(std::fmax(-1.0, std::fmin(1.0, l)));
            right[i] = static_cast<float>(std::fmax(-1.0, std::fmin(1.0, r)));
        }
    }

private:
    double sampleRate;
    long n = 0;
    unsigned seed = 12345u;
};

int usage() {
    std::fprintf(stderr, "usage: tvlm-render [--scale plain|K20|K14|K12] [--seconds S] [--out FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "tarvelo-meter.png";
    float kxx = 0.0f;
    double seconds = 3.0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
            if (!(seconds > 0.0 && seconds < 600.0)) return usage();
        } else if (arg == "--scale" && i + 1 < argc) {
            const std::string s = argv[++i];
            if (s == "plain")
                kxx = 0.0f;
            else if (s == "K20")
                kxx = 1.0f;
            else if (s == "K14")
                kxx = 2.0f;
            else if (s == "K12")
                kxx = 3.0f;
            else
                return usage();
        } else {
            return usage();
        }
    }

    constexpr float kRate = 44100.0f;
    constexpr int kBlock = 512;
    auto plugin = std::make_unique<APlugin>(hostCallback);
    AEffect* effect = plugin->getAeffect();
    plugin->dispatcher(effSetSampleRate, 0, 0, nullptr, kRate);
    plugin->dispatcher(effSetBlockSize, 0, kBlock, nullptr, 0.0f);
    plugin->dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
    plugin->applyParameter(kParamKxx, kxx);
    if (plugin->dispatcher(effEditOpen, 0, 0, nullptr, 0.0f) == 0) {
        std::fprintf(stderr, "tvlm-render: the editor did not open\n");
        return 1;
    }
    APluginEditor* editor = plugin->getPluginEditor();
    auto* window = dynamic_cast<VSTGUI::HeadlessWindow*>(editor->getFrame()->getPlatformWindow());
    if (!window) {
        std::fprintf(stderr, "tvlm-render: no headless window\n");
        return 1;
    }

    // Audio in real time on its own thread, as a host's audio thread would run it.
    Programme programme(kRate);
    std::thread audio([&] {
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        float* ins[2] = {inL.data(), inR.data()};
        float* outs[2] = {outL.data(), outR.data()};
        const auto blockTime = std::chrono::duration<double>(kBlock / static_cast<double>(kRate));
        const long blocks = static_cast<long>(seconds * static_cast<double>(kRate) / kBlock);
        auto next = std::chrono::steady_clock::now();
        for (long b = 0; b < blocks; ++b) {
            programme.render(inL.data(), inR.data(), kBlock);
            effect->processReplacing(effect, ins, outs, kBlock);
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(blockTime);
            std::this_thread::sleep_until(next);
        }
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        plugin->dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    audio.join();
    // One more refresh and idle pass, well inside the 200 ms after which idle bars fall to zero.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    plugin->dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);

    const bool written = VSTGUI::PngWriter::write(window->snapshot(), out);
    plugin->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
    if (!written) {
        std::fprintf(stderr, "tvlm-render: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}
