// The SSE2 variant: both channels side by side in the two lanes of one register, frame by frame,
// four frames to an iteration (one group of the correlation).
#include "EngineKernels.h"

#if TVLM_X86
#include <emmintrin.h>

#include <algorithm>
#include <limits>

using namespace EngineKernelConstants;

// GCC's predictive commoning (-O3) turns the histories' loads into register rotations, which here
// cost more moves and spills than the loads they save (about a tenth of the loop's instructions).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-predictive-commoning")
#endif

namespace {

template <bool Weighted>
struct Sse2Loop {
    __m128d guard, absMask, minusInfinity, two;
    __m128d rc, rk, mc, mk2;
    __m128d b0, a1, a2, a3, a4, a5, a6;
    __m128d env, ms, pmax, mmax;
    // The inputs and the numerator's differences a frame and two frames ago (d negated, see frame),
    // the outputs y1, y2.
    __m128d x1, x2, nd1, nd2, e1, e2, y1, y2;

    explicit Sse2Loop(const MeasureState& st)
        : guard(_mm_set1_pd(kScaledGuard)),
          absMask(_mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL))),
          minusInfinity(_mm_set1_pd(-std::numeric_limits<double>::infinity())),
          two(_mm_set1_pd(2.0)),
          rc(_mm_set1_pd(st.releaseCoefficient)),
          rk(_mm_set1_pd(1.0 - st.releaseCoefficient)),
          mc(_mm_set1_pd(st.meanSquareCoefficient)),
          mk2(_mm_set1_pd(2.0 * (1.0 - st.meanSquareCoefficient))),
          b0(_mm_set1_pd(st.weighting[0])),
          a1(_mm_set1_pd(st.weighting[7])),
          a2(_mm_set1_pd(st.weighting[8])),
          a3(_mm_set1_pd(st.weighting[9])),
          a4(_mm_set1_pd(st.weighting[10])),
          a5(_mm_set1_pd(st.weighting[11])),
          a6(_mm_set1_pd(st.weighting[12])) {
        const __m128d down = _mm_set1_pd(kDown);
        env = _mm_mul_pd(_mm_loadu_pd(st.peakEnvelope), down);
        ms = _mm_div_pd(_mm_mul_pd(_mm_mul_pd(_mm_loadu_pd(st.meanSquare), down), down), mk2);
        pmax = mmax = _mm_setzero_pd();
        __m128d x[7];
        for (int k = 1; k <= 6; ++k)
            x[k] = _mm_mul_pd(_mm_setr_pd(st.weightingInput[0][k - 1], st.weightingInput[1][k - 1]), down);
        x1 = x[1];
        x2 = x[2];
        nd1 = _mm_sub_pd(x[3], x[1]);
        nd2 = _mm_sub_pd(x[4], x[2]);
        const __m128d nd3 = _mm_sub_pd(x[5], x[3]), nd4 = _mm_sub_pd(x[6], x[4]);
        e1 = _mm_sub_pd(nd3, nd1);
        e2 = _mm_sub_pd(nd4, nd2);
    }

    // One frame; yp is its output's slot, the older outputs below it. Returns the signs of L, R.
    int frame(__m128d x, double* yp) {
        const __m128d a = _mm_and_pd(x, absMask);
        env = _mm_max_pd(_mm_add_pd(_mm_mul_pd(rc, env), _mm_mul_pd(rk, a)), a);
        pmax = _mm_max_pd(env, pmax);
        __m128d y = x;
        if (Weighted) {
            // d negated, which lets each subtraction overwrite the operand that dies with it (SSE2
            // has no three-operand form): a - b is exactly -(b - a), so e is the same.
            const __m128d nd = _mm_sub_pd(x2, x);   // -d
            const __m128d e = _mm_sub_pd(nd2, nd);  // d - d2
            const __m128d h = _mm_sub_pd(_mm_add_pd(e, e2), _mm_mul_pd(e1, two));
            x2 = x1;
            x1 = x;
            nd2 = nd1;
            nd1 = nd;
            e2 = e1;
            e1 = e;
            __m128d u = _mm_add_pd(guard, _mm_mul_pd(b0, h));
            u = _mm_sub_pd(u, _mm_mul_pd(a6, _mm_load_pd(yp - 12)));
            u = _mm_sub_pd(u, _mm_mul_pd(a5, _mm_load_pd(yp - 10)));
            u = _mm_sub_pd(u, _mm_mul_pd(a4, _mm_load_pd(yp - 8)));
            u = _mm_sub_pd(u, _mm_mul_pd(a3, _mm_load_pd(yp - 6)));
            u = _mm_sub_pd(u, _mm_mul_pd(a2, y2));
            y = _mm_sub_pd(u, _mm_mul_pd(a1, y1));
            _mm_store_pd(yp, y);
            y2 = y1;
            y1 = y;
        }
        // No -infinity floor frame by frame (AVX2 gets it free beside the envelope's): once NaN, or
        // -infinity, the mean square stays so, and the maximum passes over both alike, so the floor
        // is taken once, where the state goes out.
        ms = _mm_add_pd(_mm_mul_pd(mc, ms), _mm_mul_pd(y, y));
        mmax = _mm_max_pd(ms, mmax);
        // For samples that are not NaN, L and R are never 0 (the offset) and their product never
        // underflows, so the sign of L * R is the exclusive or of their signs. A NaN makes the
        // block's mean square non-finite, and the engine then redoes the block's correlation the
        // plain way.
        return _mm_movemask_pd(x);
    }
};

template <bool Weighted, bool Copy>
void measureFrames(MeasureState& st) {
    Sse2Loop<Weighted> k(st);
    const __m128d guard = k.guard;
    const CorrelationSteps& cs = *st.correlationSteps;
    const __m128d p01 = _mm_loadu_pd(cs.power), p23 = _mm_loadu_pd(cs.power + 2);
    // The correlation before the group in both lanes, the smallest per lane.
    __m128d corr = _mm_set1_pd(st.correlation), cmin = _mm_set1_pd(1.0);

    // Outputs in memory, oldest first, so nothing is shifted: yp - 2k holds the pair of k frames
    // ago. The two newest stay in registers, out of the store-to-load round trip.
    constexpr int kHistory = 6, kChunk = 256;
    alignas(16) double yh[2 * (kHistory + kChunk)];
    for (int j = 0; j < kHistory; ++j) {
        const int slot = 2 * (kHistory - 1 - j);
        yh[slot] = st.weightingOutput[0][j] * kDown;
        yh[slot + 1] = st.weightingOutput[1][j] * kDown;
    }
    k.y1 = _mm_load_pd(yh + 2 * (kHistory - 1));
    k.y2 = _mm_load_pd(yh + 2 * (kHistory - 2));

    for (int start = 0; start < st.frames; start += kChunk) {
        const int count = std::min(kChunk, st.frames - start);
        const float* l = st.left + start;
        const float* r = st.right + start;
        float* ol = Copy ? st.outLeft + start : nullptr;
        float* orr = Copy ? st.outRight + start : nullptr;
        double* yp = yh + 2 * kHistory;
        int i = 0;
        for (; i + 4 <= count; i += 4, yp += 8) {
            const __m128 lq = _mm_loadu_ps(l + i), rq = _mm_loadu_ps(r + i);
            if (Copy) {
                _mm_storeu_ps(ol + i, lq);
                _mm_storeu_ps(orr + i, rq);
            }
            const __m128 lo = _mm_unpacklo_ps(lq, rq), hi = _mm_unpackhi_ps(lq, rq);
            int signs = k.frame(_mm_add_pd(_mm_cvtps_pd(lo), guard), yp);
            signs |= k.frame(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(lo, lo)), guard), yp + 2) << 2;
            signs |= k.frame(_mm_add_pd(_mm_cvtps_pd(hi), guard), yp + 4) << 4;
            signs |= k.frame(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(hi, hi)), guard), yp + 6) << 6;
            const double* step = cs.step[signs];
            const __m128d c01 = _mm_add_pd(_mm_mul_pd(p01, corr), _mm_loadu_pd(step));
            const __m128d c23 = _mm_add_pd(_mm_mul_pd(p23, corr), _mm_loadu_pd(step + 2));
            cmin = _mm_min_pd(_mm_min_pd(c01, c23), cmin);
            corr = _mm_unpackhi_pd(c23, c23);
        }
        if (i < count) {
            // Only a block's last group can be short.
            const int n = count - i;
            int signs = 0;
            for (int j = 0; j < n; ++j, yp += 2) {
                const __m128 lf = _mm_load_ss(l + i + j), rf = _mm_load_ss(r + i + j);
                if (Copy) {
                    _mm_store_ss(ol + i + j, lf);
                    _mm_store_ss(orr + i + j, rf);
                }
                signs |= k.frame(_mm_add_pd(_mm_cvtps_pd(_mm_unpacklo_ps(lf, rf)), guard), yp) << 2 * j;
            }
            const double c0 = _mm_cvtsd_f64(corr);
            double c = c0;
            for (int j = 0; j < n; ++j) {
                c = cs.power[j] * c0 + cs.step[signs][j];
                cmin = _mm_min_pd(_mm_set1_pd(c), cmin);
            }
            corr = _mm_set1_pd(c);
        }
        if (Weighted)
            for (int j = 0; j < 2 * kHistory; ++j) yh[j] = yh[2 * count + j];
    }

    if (Weighted) {
        keepLastInputs(st);
        for (int j = 0; j < kHistory; ++j) {
            const int slot = 2 * (kHistory - 1 - j);
            st.weightingOutput[0][j] = yh[slot] * kUnit;
            st.weightingOutput[1][j] = yh[slot + 1] * kUnit;
        }
    }
    const __m128d up = _mm_set1_pd(kUnit);
    _mm_storeu_pd(st.peakEnvelope, _mm_mul_pd(k.env, up));
    const __m128d ms = _mm_max_pd(k.ms, k.minusInfinity);
    _mm_storeu_pd(st.meanSquare, _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(ms, k.mk2), up), up));
    _mm_storeu_pd(st.peakMax, _mm_mul_pd(k.pmax, up));
    _mm_storeu_pd(st.meanSquareMax, _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(k.mmax, k.mk2), up), up));
    st.correlation = _mm_cvtsd_f64(corr);
    st.minCorrelation = _mm_cvtsd_f64(_mm_min_sd(cmin, _mm_unpackhi_pd(cmin, cmin)));
}

}  // namespace

void measureSse2(MeasureState& st) {
    if (st.weighted)
        st.outLeft ? measureFrames<true, true>(st) : measureFrames<true, false>(st);
    else
        st.outLeft ? measureFrames<false, true>(st) : measureFrames<false, false>(st);
}

#endif  // TVLM_X86
