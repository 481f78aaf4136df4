// tvlm-host: loads a VST 2.4 module the way a host does, prints what a host sees of it, runs a
// stereo test programme through it and checks that the audio passes bit for bit.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "HostCallback.h"
#include "HostedEffect.h"
#include "TestSignal.h"
#include "VstModule.h"

#ifndef TVLM_DEFAULT_MODULE
#define TVLM_DEFAULT_MODULE "TarveloMeter.so"
#endif

namespace {

constexpr double kSeconds = 2.0;

void usage(const char* program) {
    std::printf(
        "usage: %s [--module PATH]\n\n"
        "Loads a VST 2.4 effect module, prints its identity, parameters and program, feeds it\n"
        "%.0f s of a stereo test signal in %d-frame blocks at %.0f Hz and checks that the output\n"
        "equals the input bit for bit. Exit status 0 when everything passes.\n\n"
        "  --module PATH   the module to load (default: %s)\n",
        program, kSeconds, HostCallback::kBlockSize, static_cast<double>(HostCallback::kSampleRate),
        TVLM_DEFAULT_MODULE);
}

std::string fourChars(VstInt32 id) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<std::uint32_t>(id) >> shift) & 0xFFu);
        s += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return s;
}

const char* categoryName(VstIntPtr category) {
    static constexpr const char* kNames[] = {"unknown",     "effect",      "synth",        "analysis",
                                             "mastering",   "spatializer", "room effects", "surround fx",
                                             "restoration", "offline",     "shell",        "generator"};
    return category >= 0 && category < static_cast<VstIntPtr>(std::size(kNames)) ? kNames[category] : "?";
}

std::string flagNames(VstInt32 flags) {
    static constexpr struct {
        VstInt32 bit;
        const char* name;
    } kFlags[] = {{effFlagsHasEditor, "editor"},
                  {effFlagsCanReplacing, "replacing"},
                  {effFlagsProgramChunks, "program chunks"},
                  {effFlagsIsSynth, "synth"},
                  {effFlagsNoSoundInStop, "no sound in stop"},
                  {effFlagsCanDoubleReplacing, "double replacing"}};
    std::string s;
    for (const auto& flag : kFlags)
        if (flags & flag.bit) s += (s.empty() ? "" : ", ") + std::string(flag.name);
    return s.empty() ? "none" : s;
}

void row(const char* label, const std::string& value) { std::printf("  %-16s %s\n", label, value.c_str()); }

std::string quoted(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "(no answer)"; }

void printIdentity(HostedEffect& fx) {
    AEffect* e = fx.record();
    std::printf("Effect\n");
    row("name", quoted(fx.text(effGetEffectName)));
    row("vendor", quoted(fx.text(effGetVendorString)));
    row("product", quoted(fx.text(effGetProductString)));
    row("vendor version", std::to_string(fx.dispatch(effGetVendorVersion)));
    const VstIntPtr category = fx.dispatch(effGetPlugCategory);
    row("category", std::to_string(category) + " (" + categoryName(category) + ")");
    char id[32];
    std::snprintf(id, sizeof id, "'%s' (0x%08" PRIX32 ")", fourChars(e->uniqueID).c_str(),
                  static_cast<std::uint32_t>(e->uniqueID));
    row("unique id", id);
    row("VST version", std::to_string(fx.dispatch(effGetVstVersion)));
    row("inputs/outputs", std::to_string(e->numInputs) + " / " + std::to_string(e->numOutputs));
    char flags[128];
    std::snprintf(flags, sizeof flags, "%s (0x%04" PRIX32 ")", flagNames(e->flags).c_str(),
                  static_cast<std::uint32_t>(e->flags));
    row("flags", flags);
    row("latency", std::to_string(e->initialDelay) + " samples");
    if (e->flags & effFlagsHasEditor) {
        const auto rect = fx.editorRect();
        row("editor size", rect ? std::to_string(rect->right - rect->left) + " x " +
                                      std::to_string(rect->bottom - rect->top) + " pixels"
                                : "(no rectangle)");
    }
}

void printParameters(HostedEffect& fx) {
    const VstInt32 count = fx.record()->numParams;
    std::printf("\nParameters (%d)\n", count);
    std::printf("  %-3s %-14s %-14s %-9s %s\n", "#", "name", "label", "display", "value");
    for (VstInt32 i = 0; i < count; ++i) {
        std::printf("  %-3d %-14s %-14s %-9s %g\n", i, fx.parameterText(effGetParamName, i).c_str(),
                    fx.parameterText(effGetParamLabel, i).c_str(), fx.parameterText(effGetParamDisplay, i).c_str(),
                    static_cast<double>(fx.getParameter(i)));
    }
}

void printPrograms(HostedEffect& fx) {
    const VstInt32 count = fx.record()->numPrograms;
    std::printf("\nPrograms (%d)\n", count);
    for (VstInt32 i = 0; i < count; ++i)
        std::printf("  %-3d %s\n", i, quoted(fx.text(effGetProgramNameIndexed, i)).c_str());
    std::printf("  current          %d %s\n", static_cast<int>(fx.dispatch(effGetProgram)),
                quoted(fx.text(effGetProgramName)).c_str());
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Runs the whole signal through in host-sized blocks, out of place, and compares every sample.
bool runSignal(HostedEffect& fx) {
    const auto rate = static_cast<double>(HostCallback::kSampleRate);
    const auto frames = static_cast<std::size_t>(kSeconds * rate);
    const TestSignal signal(rate, frames);
    const std::size_t block = HostCallback::kBlockSize;
    std::vector<float> inL(block), inR(block), outL(block), outR(block);
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};

    std::size_t blocks = 0, differing = 0, firstFrame = 0;
    int firstChannel = -1;
    float firstIn = 0.0f, firstOut = 0.0f;
    for (std::size_t pos = 0; pos < frames; pos += block, ++blocks) {
        const std::size_t n = std::min(block, frames - pos);
        for (int c = 0; c < 2; ++c) {
            std::memcpy(inputs[c], signal.channel(c) + pos, n * sizeof(float));
            // A value no pass-through produces, so an output left unwritten shows.
            std::fill_n(outputs[c], n, 12345.0f);
        }
        fx.processReplacing(inputs, outputs, static_cast<VstInt32>(n));
        for (int c = 0; c < 2; ++c) {
            for (std::size_t i = 0; i < n; ++i) {
                if (sameBits(outputs[c][i], signal.channel(c)[pos + i])) continue;
                if (differing++ == 0) {
                    firstChannel = c;
                    firstFrame = pos + i;
                    firstIn = signal.channel(c)[pos + i];
                    firstOut = outputs[c][i];
                }
            }
        }
    }

    std::printf("\nProcessing\n");
    row("signal", TestSignal::description());
    char line[160];
    std::snprintf(line, sizeof line, "%.1f s at %.0f Hz, %zu blocks of up to %zu frames, out of place", kSeconds, rate,
                  blocks, block);
    row("run", line);
    if (differing == 0) {
        std::snprintf(line, sizeof line, "equals input bit for bit (%zu samples)", 2 * frames);
        row("output", line);
        return true;
    }
    std::snprintf(line, sizeof line, "%zu of %zu samples differ; first: %s channel, frame %zu, in %.9g, out %.9g",
                  differing, 2 * frames, firstChannel == 0 ? "left" : "right", firstFrame, static_cast<double>(firstIn),
                  static_cast<double>(firstOut));
    row("output", line);
    return false;
}

int fail(const std::string& why) {
    std::printf("\nResult: FAIL (%s)\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path = VstModule::besideProgram(TVLM_DEFAULT_MODULE);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(argv[0]);
            return 0;
        }
        if (arg == "--module" && i + 1 < argc) {
            path = argv[++i];
        } else if (arg.rfind("--module=", 0) == 0) {
            path = arg.substr(9);
        } else {
            std::fprintf(stderr, "%s: unknown argument '%s'\n\n", argv[0], arg.c_str());
            usage(argv[0]);
            return 2;
        }
    }
#if !defined(_WIN32)
    // Lines appear as they are written even when piped, so a crash shows how far the run got.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
#endif

    std::printf("Module\n");
    row("path", path);
    VstModule module;
    if (!module.load(path)) return fail(module.error());
    row("entry", module.entryName());

    HostCallback::clearCounts();
    HostedEffect fx(module.instantiate(HostCallback::answer));
    if (!fx.record()) return fail("the entry point returned no effect");
    if (!fx.isValid()) return fail("the effect record has no VST magic");
    std::printf("\n");
    printIdentity(fx);

    fx.open();
    fx.setSampleRate(HostCallback::kSampleRate);
    fx.setBlockSize(HostCallback::kBlockSize);
    fx.dispatch(effSetProcessPrecision, 0, kVstProcessPrecision32);
    fx.resume();
    fx.dispatch(effStartProcess);

    printParameters(fx);
    printPrograms(fx);

    if (fx.record()->numInputs != 2 || fx.record()->numOutputs != 2)
        return fail("the test signal needs 2 inputs and 2 outputs");
    if (!(fx.record()->flags & effFlagsCanReplacing) || !fx.record()->processReplacing)
        return fail("the effect does not process in replacing mode");
    const bool passed = runSignal(fx);

    fx.dispatch(effStopProcess);
    fx.suspend();
    fx.close();
    std::printf("  %-16s suspended and closed\n", "shutdown");
    if (!passed) return fail("the output differs from the input");
    std::printf("\nResult: PASS\n");
    return 0;
}
