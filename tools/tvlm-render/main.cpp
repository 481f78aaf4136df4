// tvlm-render: plays a built-in stereo programme through the effect with its editor open on the
// headless backend, idling it as a host would, and writes the window to a PNG file.
//
//   tvlm-render [--scale plain|K20|K14|K12] [--method RMS|LeqA] [--sine HZ] [--seconds S] [--out FILE]
//
// --sine plays a steady sine at -6 dBFS on both channels instead of the programme.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "APlugin.h"
#include "APluginEditor.h"
#include "CFrame.h"
#include "PngWriter.h"
#include "Programme.h"
#include "backend/HeadlessWindow.h"

namespace {

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: tvlm-render [--scale plain|K20|K14|K12] [--method RMS|LeqA] [--sine HZ] [--seconds S] "
                 "[--out FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "tarvelo-meter.png";
    float kxx = 0.0f;
    float method = 2.0f;  // Leq(A), program 0's
    double sineHz = 0.0;  // 0: the programme
    double seconds = 3.0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
            if (!(seconds > 0.0 && seconds < 600.0)) return usage();
        } else if (arg == "--method" && i + 1 < argc) {
            const std::string m = argv[++i];
            if (m == "RMS")
                method = 1.0f;
            else if (m == "LeqA")
                method = 2.0f;
            else
                return usage();
        } else if (arg == "--sine" && i + 1 < argc) {
            sineHz = std::atof(argv[++i]);
            if (!(sineHz > 0.0 && sineHz < 22050.0)) return usage();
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
    plugin->applyParameter(kParamMethod, method);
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
    long sineFrame = 0;
    const auto renderSine = [&](float* left, float* right, int frames) {
        for (int i = 0; i < frames; ++i, ++sineFrame)
            left[i] = right[i] =
                static_cast<float>(0.5 * std::sin(2.0 * 3.14159265358979323846 * sineHz *
                                                  static_cast<double>(sineFrame) / static_cast<double>(kRate)));
    };
    std::thread audio([&] {
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        float* ins[2] = {inL.data(), inR.data()};
        float* outs[2] = {outL.data(), outR.data()};
        const auto blockTime = std::chrono::duration<double>(kBlock / static_cast<double>(kRate));
        const long blocks = static_cast<long>(seconds * static_cast<double>(kRate) / kBlock);
        auto next = std::chrono::steady_clock::now();
        for (long b = 0; b < blocks; ++b) {
            if (sineHz > 0.0)
                renderSine(inL.data(), inR.data(), kBlock);
            else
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
