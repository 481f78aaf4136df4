#include "EditorPicture.h"

#include <chrono>
#include <memory>
#include <thread>

#include "APlugin.h"
#include "APluginEditor.h"
#include "CFrame.h"
#include "PngWriter.h"
#include "backend/HeadlessWindow.h"

namespace {

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

}  // namespace

bool EditorPicture::write(const MeterSettings& settings, int sampleRate, const MeterSummary& meter,
                          const std::string& path, std::string& error) {
    auto plugin = std::make_unique<APlugin>(hostCallback);
    plugin->setSampleRate(static_cast<float>(sampleRate));
    plugin->applyParameter(kParamKxx, settings.kxx);
    plugin->applyParameter(kParamMethod, settings.leqA ? 2.0f : 1.0f);
    plugin->applyParameter(kParamOvers, static_cast<float>(settings.oversLength - 1));
    plugin->applyParameter(kParamPeakhold, settings.peakHold ? 1.0f : 0.0f);
    plugin->resume();
    if (plugin->dispatcher(effEditOpen, 0, 0, nullptr, 0.0f) == 0) {
        error = "the editor did not open";
        return false;
    }
    APluginEditor* editor = plugin->getPluginEditor();
    auto* window = dynamic_cast<VSTGUI::HeadlessWindow*>(editor->getFrame()->getPlatformWindow());
    if (!window) {
        plugin->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
        error = "no headless window";
        return false;
    }

    // The window's first drawing covers the bars with the background; the bars come after it.
    plugin->dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);

    // The last publication of the file, as the engine wrote it; the lamps lit by any over.
    MeterReadings& r = editor->meterReadings;
    for (int m = 0; m < 4; ++m) {
        r.holdPos[m].store(meter.lastHoldPos[m]);
        r.maxLevel[m].store(meter.maxLevel[m]);
        r.barPos[m].store(meter.lastBarPos[m]);
    }
    for (int c = 0; c < 2; ++c) {
        r.oversCount[c].store(meter.overs[c]);
        r.clipPending[c].store(meter.clipLamp[c] ? 1 : 0);
    }
    r.correlationIndex.store(meter.lastCorrelationIndex);
    r.correlationShown.store(meter.lastCorrelationShown ? 1 : 0);
    r.ticksSincePublish.store(0);

    // The worker paints the bars within 20 ms; idle then sets lamps, readouts and the correlation
    // row, well inside the 200 ms after which bars without publications fall.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    plugin->dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);
    const bool written = VSTGUI::PngWriter::write(window->snapshot(), path);
    plugin->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
    if (!written) error = "cannot write " + path;
    return written;
}
