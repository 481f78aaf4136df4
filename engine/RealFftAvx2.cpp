// The transform's AVX2 passes: four doubles a register, with fused multiply-adds.
#include "RealFftKernels.h"

#if TVLM_X86
#include <immintrin.h>

// Everything defined in this region, and only that, may use AVX2 and FMA; it runs only after the
// processor has been asked. The fused multiply-adds make it about 5 % faster and leave its values a
// rounding apart from the other sets' (InstructionSet.h says why that is acceptable here).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif
namespace {

using V = __m256d;
constexpr int W = 4;
inline V load(const double* p) { return _mm256_loadu_pd(p); }
inline void store(double* p, V v) { _mm256_storeu_pd(p, v); }
inline V splat(double d) { return _mm256_set1_pd(d); }
inline V add(V a, V b) { return _mm256_add_pd(a, b); }
inline V sub(V a, V b) { return _mm256_sub_pd(a, b); }
inline V mul(V a, V b) { return _mm256_mul_pd(a, b); }
inline V madd(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
inline V msub(V a, V b, V c) { return _mm256_fmsub_pd(a, b, c); }
inline V reverse(V v) { return _mm256_permute4x64_pd(v, 0x1B); }
inline void loadInterleaved(const double* p, V& re, V& im) {
    const V a = load(p), b = load(p + 4);  // r0 i0 r1 i1, r2 i2 r3 i3
    re = _mm256_permute4x64_pd(_mm256_unpacklo_pd(a, b), 0xD8);
    im = _mm256_permute4x64_pd(_mm256_unpackhi_pd(a, b), 0xD8);
}
inline void storeInterleaved(double* p, V re, V im) {
    const V lo = _mm256_unpacklo_pd(re, im);  // r0 i0 r2 i2
    const V hi = _mm256_unpackhi_pd(re, im);  // r1 i1 r3 i3
    store(p, _mm256_permute2f128_pd(lo, hi, 0x20));
    store(p + 4, _mm256_permute2f128_pd(lo, hi, 0x31));
}
inline void store4Interleaved(double* p, V a, V b, V c, V d) {
    const V ab0 = _mm256_unpacklo_pd(a, b), ab1 = _mm256_unpackhi_pd(a, b);
    const V cd0 = _mm256_unpacklo_pd(c, d), cd1 = _mm256_unpackhi_pd(c, d);
    store(p, _mm256_permute2f128_pd(ab0, cd0, 0x20));
    store(p + 4, _mm256_permute2f128_pd(ab1, cd1, 0x20));
    store(p + 8, _mm256_permute2f128_pd(ab0, cd0, 0x31));
    store(p + 12, _mm256_permute2f128_pd(ab1, cd1, 0x31));
}
#include "RealFftPasses.inc"
}  // namespace

void fftForwardAvx2(const FftPlan& plan, double* f, const double* x) { forward(plan, f, x); }
void fftInverseAvx2(const FftPlan& plan, const double* f, double* x) { inverse(plan, f, x); }
void fftScaleAvx2(double* x, int n, double factor) { scale(x, n, factor); }

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif  // TVLM_X86
