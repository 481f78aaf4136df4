// The transform's SSE2 passes: two doubles a register.
#include "RealFftKernels.h"

#if TVLM_X86
#include <emmintrin.h>

namespace {

using V = __m128d;
constexpr int W = 2;
inline V load(const double* p) { return _mm_loadu_pd(p); }
inline void store(double* p, V v) { _mm_storeu_pd(p, v); }
inline V splat(double d) { return _mm_set1_pd(d); }
inline V add(V a, V b) { return _mm_add_pd(a, b); }
inline V sub(V a, V b) { return _mm_sub_pd(a, b); }
inline V mul(V a, V b) { return _mm_mul_pd(a, b); }
inline V madd(V a, V b, V c) { return _mm_add_pd(_mm_mul_pd(a, b), c); }
inline V msub(V a, V b, V c) { return _mm_sub_pd(_mm_mul_pd(a, b), c); }
inline V reverse(V v) { return _mm_shuffle_pd(v, v, 1); }
inline void loadInterleaved(const double* p, V& re, V& im) {
    const V a = load(p), b = load(p + 2);
    re = _mm_unpacklo_pd(a, b);
    im = _mm_unpackhi_pd(a, b);
}
inline void storeInterleaved(double* p, V re, V im) {
    store(p, _mm_unpacklo_pd(re, im));
    store(p + 2, _mm_unpackhi_pd(re, im));
}
inline void store4Interleaved(double* p, V a, V b, V c, V d) {
    store(p, _mm_unpacklo_pd(a, b));
    store(p + 2, _mm_unpacklo_pd(c, d));
    store(p + 4, _mm_unpackhi_pd(a, b));
    store(p + 6, _mm_unpackhi_pd(c, d));
}
#include "RealFftPasses.inc"
}  // namespace

void fftForwardSse2(const FftPlan& plan, double* f, const double* x) { forward(plan, f, x); }
void fftInverseSse2(const FftPlan& plan, const double* f, double* x) { inverse(plan, f, x); }
void fftScaleSse2(double* x, int n, double factor) { scale(x, n, factor); }

#endif  // TVLM_X86
