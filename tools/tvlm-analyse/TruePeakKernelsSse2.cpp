// The SSE2 variant: two output frames per register, G registers side by side so that P x G sums
// are in flight while each waits for its previous addition.
#include "TruePeakKernels.h"

#if TVLM_X86
#include <emmintrin.h>

namespace {

inline __m128 magnitude(__m128d v) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_cvtpd_ps(v)); }

template <int P, int T, int G>
float run(const double* x, int frames, const TruePeakFilter& f, float peak) {
    constexpr int kStep = 2 * G;
    // Lanes beyond the two that _mm_cvtpd_ps fills are zeros, which never raise a magnitude.
    __m128 best = _mm_set1_ps(peak);
    int n = 0;
    for (; n + kStep <= frames; n += kStep) {
        __m128d acc[P > 0 ? P : 1][G];
        TVLM_UNROLL
        for (int g = 0; g < G; ++g) {
            const __m128d v = _mm_loadu_pd(x + n + 2 * g);
            // _mm_max_ps returns its second operand when the first is NaN: NaN passes over.
            best = _mm_max_ps(magnitude(v), best);
            TVLM_UNROLL
            for (int p = 0; p < P; ++p) acc[p][g] = _mm_mul_pd(v, _mm_load_pd(f.weight[p][0]));
        }
        for (int t = 1; t < T; ++t) {
            TVLM_UNROLL
            for (int g = 0; g < G; ++g) {
                const __m128d v = _mm_loadu_pd(x + n + 2 * g - t);
                TVLM_UNROLL
                for (int p = 0; p < P; ++p)
                    acc[p][g] = _mm_add_pd(acc[p][g], _mm_mul_pd(v, _mm_load_pd(f.weight[p][t])));
            }
        }
        TVLM_UNROLL
        for (int p = 0; p < P; ++p) TVLM_UNROLL
        for (int g = 0; g < G; ++g) best = _mm_max_ps(magnitude(acc[p][g]), best);
    }
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, best);
    for (float l : lanes) peak = l > peak ? l : peak;
    return truePeakTail(x, n, frames, f, peak);
}

}  // namespace

float truePeakSse2(const double* x, int frames, const TruePeakFilter& filter, float peak) {
    if (filter.phases == 3 && filter.taps == 12) return run<3, 12, 2>(x, frames, filter, peak);
    if (filter.phases == 1 && filter.taps == 24) return run<1, 24, 4>(x, frames, filter, peak);
    if (filter.phases == 0) return run<0, 1, 4>(x, frames, filter, peak);
    return truePeakTail(x, 0, frames, filter, peak);
}
#endif
