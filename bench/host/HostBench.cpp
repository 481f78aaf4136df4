// The whole module as a host pays for it, through the binary interface: one processReplacing call
// per block (pass-through plus every measurement), and making and closing an instance (what a
// host's scan and session load cost).
#include <benchmark/benchmark.h>

#include <vector>

#include "HostCallback.h"
#include "HostedEffect.h"
#include "TestSignal.h"
#include "VstModule.h"

namespace {

VstModule& module() {
    static VstModule loaded;
    if (!loaded.isLoaded()) loaded.load(TVLM_MODULE_PATH);
    return loaded;
}

void BM_ProcessBlock(benchmark::State& state) {
    const auto frames = static_cast<std::size_t>(state.range(0));
    HostedEffect fx(module().instantiate(HostCallback::answer));
    if (!fx.isValid()) {
        state.SkipWithError(module().error().empty() ? "no effect" : module().error().c_str());
        return;
    }
    fx.open();
    fx.setSampleRate(44100.0f);
    fx.setBlockSize(static_cast<VstInt32>(frames));
    fx.resume();
    // Out of place, the inputs are only read: point them into the signal, a new stretch each block.
    const TestSignal signal(44100.0, 44100);
    std::vector<float> outL(frames), outR(frames);
    float* outputs[2] = {outL.data(), outR.data()};
    std::size_t pos = 0;
    for (auto _ : state) {
        if (pos + frames > signal.frames()) pos = 0;
        float* inputs[2] = {const_cast<float*>(signal.channel(0) + pos), const_cast<float*>(signal.channel(1) + pos)};
        pos += frames;
        fx.processReplacing(inputs, outputs, static_cast<VstInt32>(frames));
        benchmark::DoNotOptimize(outL.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * frames));
    // Seconds of 44.1 kHz stereo audio processed per second of CPU: the headroom of one instance.
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations() * frames) / 44100.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProcessBlock)->Arg(64)->Arg(512)->Arg(4096);

void BM_CreateAndClose(benchmark::State& state) {
    for (auto _ : state) {
        HostedEffect fx(module().instantiate(HostCallback::answer));
        benchmark::DoNotOptimize(fx.record());
    }
}
BENCHMARK(BM_CreateAndClose);

}  // namespace
