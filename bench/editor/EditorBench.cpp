// One meter refresh (four bars with new positions) plus one host idle (lamps, six readouts,
// correlation LEDs, redraw of what changed), on the headless backend.
#include <benchmark/benchmark.h>

#include <memory>

#include "APlugin.h"
#include "APluginEditor.h"

namespace {

VstIntPtr host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

void publish(MeterReadings& r, int32_t step) {
    for (int k = 0; k < 4; ++k) {
        r.holdPos[k].store(480 - k);
        r.mergeBarPos(k, 100 + (step * 37 + k * 50) % 380);
        r.maxLevel[k].store(1000000 + step);
    }
    r.oversCount[0].store(step % 100);
    r.correlationShown.store(1);
    r.correlationIndex.store(static_cast<float>(step % 13));
    r.ticksSincePublish.store(0);
}

void RefreshAndIdle(benchmark::State& state) {
    auto plugin = std::make_unique<APlugin>(host);
    APluginEditor* editor = plugin->getPluginEditor();
    editor->open(nullptr);
    int32_t step = 0;
    for (auto _ : state) {
        publish(editor->meterReadings, ++step);
        editor->refreshMeters();
        editor->idle();
    }
    editor->close();
}
BENCHMARK(RefreshAndIdle)->Unit(benchmark::kMicrosecond);

void IdleWithoutChanges(benchmark::State& state) {
    auto plugin = std::make_unique<APlugin>(host);
    APluginEditor* editor = plugin->getPluginEditor();
    editor->open(nullptr);
    editor->idle();
    for (auto _ : state) editor->idle();
    editor->close();
}
BENCHMARK(IdleWithoutChanges)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
