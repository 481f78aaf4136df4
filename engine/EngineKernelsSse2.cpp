// The SSE2 variant: both channels side by side in the two lanes of one register, frame by frame.
#include "EngineKernels.h"

#if TVLM_X86
#include <emmintrin.h>

#include <algorithm>

using namespace EngineKernelConstants;

// GCC's predictive commoning (-O3) turns the histories' loads into register rotations, which here
// cost more moves and spills than the loads they save (about a tenth of the loop's instructions).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-predictive-commoning")
#endif

namespace {

// The lanes' common constants.
struct Sse2Constants {
    __m128d unit, guard, absMask, signMask;
    __m128d rc, rk, mc, mk, cc, ck;
    Sse2Constants(const MeasureState& st)
        : unit(_mm_set1_pd(kUnit)),
          guard(_mm_set1_pd(kDenormalGuard)),
          absMask(_mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL))),
          signMask(_mm_castsi128_pd(_mm_set_epi64x(0, static_cast<long long>(0x8000000000000000ULL)))),
          rc(_mm_set1_pd(st.releaseCoefficient)),
          rk(_mm_set1_pd(1.0 - st.releaseCoefficient)),
          mc(_mm_set1_pd(st.meanSquareCoefficient)),
          mk(_mm_set1_pd(1.0 - st.meanSquareCoefficient)),
          cc(_mm_set_sd(st.correlationCoefficient)),
          ck(_mm_set_sd(1.0 - st.correlationCoefficient)) {}
};

template <bool Weighted>
void measureFrames(MeasureState& st) {
    const Sse2Constants k(st);
    const double* w = st.weighting;
    const __m128d b0 = _mm_set1_pd(w[0]), b1 = _mm_set1_pd(w[1]), b2 = _mm_set1_pd(w[2]), b3 = _mm_set1_pd(w[3]),
                  b4 = _mm_set1_pd(w[4]), b5 = _mm_set1_pd(w[5]), b6 = _mm_set1_pd(w[6]), a1 = _mm_set1_pd(w[7]),
                  a2 = _mm_set1_pd(w[8]), a3 = _mm_set1_pd(w[9]), a4 = _mm_set1_pd(w[10]), a5 = _mm_set1_pd(w[11]),
                  a6 = _mm_set1_pd(w[12]);

    // Histories in memory, oldest first, so nothing is shifted: xp - 2k holds the pair of k samples
    // ago. The two newest outputs stay in registers, out of the store-to-load round trip.
    constexpr int kHistory = 6, kChunk = 256;
    alignas(16) double xh[2 * (kHistory + kChunk)], yh[2 * (kHistory + kChunk)];
    for (int j = 0; j < kHistory; ++j) {
        const int slot = 2 * (kHistory - 1 - j);
        xh[slot] = st.weightingInput[0][j];
        xh[slot + 1] = st.weightingInput[1][j];
        yh[slot] = st.weightingOutput[0][j];
        yh[slot + 1] = st.weightingOutput[1][j];
    }
    __m128d y1 = _mm_load_pd(yh + 2 * (kHistory - 1)), y2 = _mm_load_pd(yh + 2 * (kHistory - 2));
    __m128d env = _mm_loadu_pd(st.peakEnvelope), ms = _mm_loadu_pd(st.meanSquare);
    __m128d pmax = _mm_setzero_pd(), mmax = _mm_setzero_pd();
    __m128d corr = _mm_set_sd(st.correlation), cmin = _mm_set_sd(1.0);

    for (int start = 0; start < st.frames; start += kChunk) {
        const int count = std::min(kChunk, st.frames - start);
        const float* l = st.left + start;
        const float* r = st.right + start;
        float* ol = st.outLeft ? st.outLeft + start : nullptr;
        float* orr = st.outRight ? st.outRight + start : nullptr;
        for (int i = 0; i < count; ++i) {
            const __m128 lf = _mm_load_ss(l + i), rf = _mm_load_ss(r + i);
            if (ol) {
                _mm_store_ss(ol + i, lf);
                _mm_store_ss(orr + i, rf);
            }
            const __m128d x = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_unpacklo_ps(lf, rf)), k.unit), k.guard);

            const __m128d a = _mm_add_pd(_mm_and_pd(x, k.absMask), k.guard);
            env = _mm_max_pd(_mm_add_pd(_mm_mul_pd(k.rc, env), _mm_mul_pd(k.rk, a)), a);
            pmax = _mm_max_pd(env, pmax);

            __m128d y = x;
            if (Weighted) {
                double* xp = xh + 2 * (kHistory + i);
                double* yp = yh + 2 * (kHistory + i);
                _mm_store_pd(xp, x);
                __m128d f = _mm_add_pd(k.guard, _mm_mul_pd(b0, x));
                f = _mm_add_pd(f, _mm_mul_pd(b1, _mm_load_pd(xp - 2)));
                f = _mm_add_pd(f, _mm_mul_pd(b2, _mm_load_pd(xp - 4)));
                f = _mm_add_pd(f, _mm_mul_pd(b3, _mm_load_pd(xp - 6)));
                f = _mm_add_pd(f, _mm_mul_pd(b4, _mm_load_pd(xp - 8)));
                f = _mm_add_pd(f, _mm_mul_pd(b5, _mm_load_pd(xp - 10)));
                f = _mm_add_pd(f, _mm_mul_pd(b6, _mm_load_pd(xp - 12)));
                __m128d u = _mm_sub_pd(f, _mm_mul_pd(a6, _mm_load_pd(yp - 12)));
                u = _mm_sub_pd(u, _mm_mul_pd(a5, _mm_load_pd(yp - 10)));
                u = _mm_sub_pd(u, _mm_mul_pd(a4, _mm_load_pd(yp - 8)));
                u = _mm_sub_pd(u, _mm_mul_pd(a3, _mm_load_pd(yp - 6)));
                u = _mm_sub_pd(u, _mm_mul_pd(a2, y2));
                y = _mm_sub_pd(u, _mm_mul_pd(a1, y1));
                _mm_store_pd(yp, y);
                y2 = y1;
                y1 = y;
            }
            ms = _mm_add_pd(_mm_mul_pd(k.mc, ms), _mm_mul_pd(k.mk, _mm_mul_pd(_mm_add_pd(y, y), y)));
            mmax = _mm_max_pd(ms, mmax);

            // For samples that are not NaN, L and R are never 0 (the offset) and their product
            // never underflows, so the sign of L * R is the exclusive or of their signs. A NaN
            // makes the block's mean square non-finite, and the engine then redoes the block's
            // correlation the plain way.
            const __m128d s = _mm_or_pd(_mm_and_pd(_mm_xor_pd(x, _mm_unpackhi_pd(x, x)), k.signMask), k.ck);
            corr = _mm_add_sd(_mm_mul_sd(k.cc, corr), s);
            cmin = _mm_min_sd(corr, cmin);
        }
        if (Weighted)
            for (int j = 0; j < 2 * kHistory; ++j) {
                xh[j] = xh[2 * count + j];
                yh[j] = yh[2 * count + j];
            }
    }

    if (Weighted)
        for (int j = 0; j < kHistory; ++j) {
            const int slot = 2 * (kHistory - 1 - j);
            st.weightingInput[0][j] = xh[slot];
            st.weightingInput[1][j] = xh[slot + 1];
            st.weightingOutput[0][j] = yh[slot];
            st.weightingOutput[1][j] = yh[slot + 1];
        }
    _mm_storeu_pd(st.peakEnvelope, env);
    _mm_storeu_pd(st.meanSquare, ms);
    _mm_storeu_pd(st.peakMax, pmax);
    _mm_storeu_pd(st.meanSquareMax, mmax);
    st.correlation = _mm_cvtsd_f64(corr);
    st.minCorrelation = _mm_cvtsd_f64(cmin);
}

}  // namespace

void measureSse2(MeasureState& st) {
    if (st.weighted)
        measureFrames<true>(st);
    else
        measureFrames<false>(st);
}

#endif  // TVLM_X86
