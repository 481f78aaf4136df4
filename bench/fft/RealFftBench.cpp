// One forward and one inverse 2048-point real transform with rescale per iteration, as the
// calibration noise filter runs them on the audio thread; items are transform pairs.
#include "RealFft.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#if TVLM_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

constexpr int kLength = 2048;

std::vector<double> noise() {
    std::mt19937 rng(2048);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<double> v(kLength);
    for (double& d : v) d = dist(rng);
    return v;
}

void runRealFft(benchmark::State& state, InstructionSet isa) {
    RealFft fft(kLength, isa);
    if (fft.getInstructionSet() != isa) {
        state.SkipWithError("instruction set not on this processor");
        return;
    }
    const std::vector<double> x = noise();
    std::vector<double> f(kLength), y(kLength);
    for (auto _ : state) {
        fft.doFft(f.data(), x.data());
        fft.doIfft(f.data(), y.data());
        fft.rescale(y.data());
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

// The path the product picks on this processor.
void BM_RealFft2048(benchmark::State& state) { runRealFft(state, widestInstructionSet()); }
BENCHMARK(BM_RealFft2048);

void BM_RealFft2048_portable(benchmark::State& state) { runRealFft(state, InstructionSet::portable); }
BENCHMARK(BM_RealFft2048_portable);
void BM_RealFft2048_sse2(benchmark::State& state) { runRealFft(state, InstructionSet::sse2); }
BENCHMARK(BM_RealFft2048_sse2);
void BM_RealFft2048_avx2(benchmark::State& state) { runRealFft(state, InstructionSet::avx2); }
BENCHMARK(BM_RealFft2048_avx2);

#if TVLM_HAVE_FFTW
// The same work with FFTW: r2c and c2r plans made once with FFTW_MEASURE, then rescale.
void BM_Fftw2048(benchmark::State& state) {
    double* x = fftw_alloc_real(kLength);
    double* y = fftw_alloc_real(kLength);
    fftw_complex* f = fftw_alloc_complex(kLength / 2 + 1);
    const fftw_plan forward = fftw_plan_dft_r2c_1d(kLength, x, f, FFTW_MEASURE);
    // c2r destroys its input, as FFTW permits; the benchmark reruns the forward transform anyway.
    const fftw_plan inverse = fftw_plan_dft_c2r_1d(kLength, f, y, FFTW_MEASURE);
    const std::vector<double> in = noise();
    for (int i = 0; i < kLength; ++i) x[i] = in[static_cast<std::size_t>(i)];
    const double scale = 1.0 / kLength;
    for (auto _ : state) {
        fftw_execute(forward);
        fftw_execute(inverse);
        for (int i = kLength - 1; i >= 0; --i) y[i] *= scale;
        benchmark::DoNotOptimize(y);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    fftw_destroy_plan(inverse);
    fftw_destroy_plan(forward);
    fftw_free(f);
    fftw_free(y);
    fftw_free(x);
}
BENCHMARK(BM_Fftw2048);
#endif

}  // namespace
