// Cost of APluginEngine::process per stereo frame: metering of programme, and the two kinds of
// calibration noise (which replace the input and are metered too).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "APlugin.h"
#include "APluginEngine.h"
#include "APluginEngineProbe.h"
#include "EngineKernels.h"

namespace {

VstIntPtr TVLM_VST_CALL hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// Ten seconds of music-like stereo: two partly correlated tone mixtures with noise.
struct Programme {
    std::vector<float> left, right;
    Programme() {
        const int n = 441000;
        left.resize(n);
        right.resize(n);
        std::mt19937 rng(7);
        std::normal_distribution<float> noise(0.0f, 0.05f);
        for (int i = 0; i < n; ++i) {
            const double t = i / 44100.0;
            const double env = 0.5 + 0.4 * std::sin(2 * 3.14159265 * 0.7 * t);
            const double a =
                env * (0.4 * std::sin(2 * 3.14159265 * 110 * t) + 0.2 * std::sin(2 * 3.14159265 * 880 * t));
            const double b =
                env * (0.4 * std::sin(2 * 3.14159265 * 110 * t + 0.3) + 0.2 * std::sin(2 * 3.14159265 * 1320 * t));
            left[static_cast<std::size_t>(i)] = static_cast<float>(a) + noise(rng);
            right[static_cast<std::size_t>(i)] = static_cast<float>(b) + noise(rng);
        }
    }
};

// method: the Method parameter (2 Leq(A), 1 RMS); kernel: the measurement loop, or the widest.
void run(benchmark::State& state, float calibration, float noiseType, float method = 2.0f,
         MeasureKernel kernel = nullptr) {
    static const Programme programme;
    std::unique_ptr<APlugin> effect(static_cast<APlugin*>(createEffectInstance(&hostCallback)));
    effect->applyParameter(kParamCalibration, calibration);
    effect->applyParameter(kParamNoiseType, noiseType);
    effect->applyParameter(kParamMethod, method);
    effect->resume();
    APluginEngine& engine = *effect->getEngine();
    if (kernel) APluginEngineProbe(engine).useMeasureKernel(kernel);
    const int frames = static_cast<int>(state.range(0));
    std::vector<float> outL(static_cast<std::size_t>(frames)), outR(outL);
    float* out[2] = {outL.data(), outR.data()};
    // The inputs are read in place from the programme; the engine never writes them.
    std::vector<float> left(programme.left), right(programme.right);
    std::size_t pos = 0;
    for (auto _ : state) {
        if (pos + static_cast<std::size_t>(frames) > left.size()) pos = 0;
        float* in[2] = {left.data() + pos, right.data() + pos};
        pos += static_cast<std::size_t>(frames);
        engine.process(in, out, frames);
        benchmark::DoNotOptimize(outL.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * frames);
}

void BM_ProcessMetering(benchmark::State& state) { run(state, 0.0f, 0.0f); }
// The unweighted method (RMS): must not cost more than Leq(A).
void BM_ProcessMeteringFlat(benchmark::State& state) { run(state, 0.0f, 0.0f, 1.0f); }
// The two-lane SSE2 loop that processors without AVX2 (and the 32-bit build's baseline) run.
void BM_ProcessMeteringBaseline(benchmark::State& state) {
    if (!processorHas(InstructionSet::sse2)) return state.SkipWithError("this processor has no SSE2");
    run(state, 0.0f, 0.0f, 2.0f, measureKernel(InstructionSet::sse2));
}
void BM_ProcessPinkNoise(benchmark::State& state) { run(state, 3.0f, 0.0f); }
void BM_ProcessBandPassNoise(benchmark::State& state) { run(state, 3.0f, 1.0f); }

}  // namespace

BENCHMARK(BM_ProcessMetering)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(BM_ProcessMeteringFlat)->Arg(512);
BENCHMARK(BM_ProcessMeteringBaseline)->Arg(512);
BENCHMARK(BM_ProcessPinkNoise)->Arg(512);
BENCHMARK(BM_ProcessBandPassNoise)->Arg(512);
