// The AVX2 variants. The measurement takes two frames at a time where the work does not depend on
// the previous frame (conversion, the weighting filter's numerator and its older feedback terms,
// squares, signs), four at a time for the correlation; the other recursions run frame by frame.
// The weighted loop is short of registers: it keeps envelope and mean square of both channels in
// one register and reads the older filter outputs back from memory.
#include "EngineKernels.h"

#if TVLM_X86
#include <immintrin.h>

#include <algorithm>
#include <limits>

using namespace EngineKernelConstants;

// GCC's predictive commoning (-O3) turns the histories' loads into register rotations, which here
// cost more moves and spills than the loads they save (about a tenth of the loop's instructions).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-predictive-commoning")
#endif

// Everything defined in this region, and only that, may use AVX2; it runs only after the
// processor has been asked. No FMA here (InstructionSet.h says why).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

// The per-frame recursions of both channels side by side: lanes envelope left, right, mean
// square left, right.
struct Recursions {
    __m256d decay;  // r, r, m, m
    __m256d state, highest;

    // u: (1 - r) * a, (1 - r) * a, y^2 per channel; a: |x| + g in the low lanes,
    // -infinity in the high ones, so that every lane takes t > a ? t : a.
    void frame(__m256d u, __m256d a) {
        const __m256d t = _mm256_add_pd(_mm256_mul_pd(decay, state), u);
        state = _mm256_max_pd(t, a);
        highest = _mm256_max_pd(state, highest);
    }
};

// The same recursions in 128-bit halves, for the unweighted loop, which has registers to spare.
struct SplitRecursions {
    __m128d rc, mc, minusInfinity;
    __m128d env, ms, pmax, mmax;

    void frame(__m128d a, __m128d ra, __m128d v) {
        env = _mm_max_pd(_mm_add_pd(_mm_mul_pd(rc, env), ra), a);
        pmax = _mm_max_pd(env, pmax);
        ms = _mm_max_pd(_mm_add_pd(_mm_mul_pd(mc, ms), v), minusInfinity);
        mmax = _mm_max_pd(ms, mmax);
    }
};

__m128d low(__m256d v) { return _mm256_castpd256_pd128(v); }
__m128d high(__m256d v) { return _mm256_extractf128_pd(v, 1); }
__m256d join(__m128d lo, __m128d hi) { return _mm256_insertf128_pd(_mm256_castpd128_pd256(lo), hi, 1); }
// (v[1], w[0]): the pair one frame on from v, when w follows v.
__m256d between(__m256d v, __m256d w) { return _mm256_permute2f128_pd(v, w, 0x21); }

template <bool Weighted>
struct Avx2Loop {
    __m256d guard, absMask, minusInfinity, rk, b0, a2, a3, a4, a5, a6, two;
    double meanSquareStep;  // 2(1 - m): the recursions run on the mean square divided by it
    __m128d a1;
    Recursions rec;
    SplitRecursions split;
    // The numerator's differences of the pair before: inputs x, d and e two and one frames ago.
    __m256d xPrev, dPrev, ePrev;
    // The newest outputs: y1 = y[n-1], y2 = y[n-2], p3 = (y[n-3], y[n-2]).
    __m128d y1, y2;
    __m256d p3;

    explicit Avx2Loop(const MeasureState& st) {
        guard = _mm256_set1_pd(kScaledGuard);
        two = _mm256_set1_pd(2.0);
        absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
        minusInfinity = _mm256_set1_pd(-std::numeric_limits<double>::infinity());
        split.minusInfinity = low(minusInfinity);
        rk = _mm256_set1_pd(1.0 - st.releaseCoefficient);
        const double* w = st.weighting;
        b0 = _mm256_set1_pd(w[0]);
        a3 = _mm256_set1_pd(w[9]);
        a4 = _mm256_set1_pd(w[10]);
        a5 = _mm256_set1_pd(w[11]);
        a6 = _mm256_set1_pd(w[12]);
        a1 = _mm_set1_pd(w[7]);
        a2 = _mm256_set1_pd(w[8]);
        const double r = st.releaseCoefficient, m = st.meanSquareCoefficient, down = kDown;
        meanSquareStep = 2.0 * (1.0 - m);
        rec.decay = _mm256_setr_pd(r, r, m, m);
        rec.state = _mm256_setr_pd(st.peakEnvelope[0] * down, st.peakEnvelope[1] * down,
                                   st.meanSquare[0] * down * down / meanSquareStep,
                                   st.meanSquare[1] * down * down / meanSquareStep);
        rec.highest = _mm256_setzero_pd();
        split.rc = _mm_set1_pd(r);
        split.mc = _mm_set1_pd(m);
        split.env = low(rec.state);
        split.ms = high(rec.state);
        split.pmax = split.mmax = _mm_setzero_pd();

        __m128d x[7];
        for (int k = 1; k <= 6; ++k)
            x[k] = _mm_mul_pd(_mm_setr_pd(st.weightingInput[0][k - 1], st.weightingInput[1][k - 1]),
                              _mm_set1_pd(down));
        const __m128d d1 = _mm_sub_pd(x[1], x[3]), d2 = _mm_sub_pd(x[2], x[4]);
        const __m128d e1 = _mm_sub_pd(d1, _mm_sub_pd(x[3], x[5])), e2 = _mm_sub_pd(d2, _mm_sub_pd(x[4], x[6]));
        xPrev = join(x[2], x[1]);
        dPrev = join(d2, d1);
        ePrev = join(e2, e1);
    }

    // Two frames x = (L, R, L', R'); yp and sp are the slots of their outputs and of the shifted
    // pair (see measureFrames).
    void pair(__m256d x, double* yp, double* sp) {
        const __m256d a = _mm256_and_pd(x, absMask);
        const __m256d ra = _mm256_mul_pd(rk, a);
        __m256d y = x;
        if (Weighted) {
            const __m256d d = _mm256_sub_pd(x, xPrev);
            const __m256d e = _mm256_sub_pd(d, dPrev);
            const __m256d e1 = between(ePrev, e);
            const __m256d h = _mm256_sub_pd(_mm256_add_pd(e, ePrev), _mm256_mul_pd(e1, two));
            xPrev = x;
            dPrev = d;
            ePrev = e;
            __m256d u = _mm256_add_pd(guard, _mm256_mul_pd(b0, h));
            u = _mm256_sub_pd(u, _mm256_mul_pd(a6, _mm256_load_pd(yp - 12)));
            u = _mm256_sub_pd(u, _mm256_mul_pd(a5, _mm256_load_pd(sp - 8)));
            u = _mm256_sub_pd(u, _mm256_mul_pd(a4, _mm256_load_pd(yp - 8)));
            u = _mm256_sub_pd(u, _mm256_mul_pd(a3, p3));
            // a2 in halves: the pair (y[n-2], y[n-1]) would wait for a join after y[n-1]; y[n] takes
            // y[n-2], which is older, so only the a1 steps wait for the frame before.
            const __m128d y0 = _mm_sub_pd(_mm_sub_pd(low(u), _mm_mul_pd(low(a2), y2)), _mm_mul_pd(a1, y1));
            const __m128d yn = _mm_sub_pd(_mm_sub_pd(high(u), _mm_mul_pd(low(a2), y1)), _mm_mul_pd(a1, y0));
            p3 = join(y1, y0);
            y = join(y0, yn);
            _mm256_store_pd(yp, y);
            _mm256_store_pd(sp, p3);
            y2 = y0;
            y1 = yn;
        }
        const __m256d v = _mm256_mul_pd(y, y);
        if (Weighted) {
            rec.frame(_mm256_permute2f128_pd(ra, v, 0x20), _mm256_blend_pd(a, minusInfinity, 0xC));
            rec.frame(_mm256_permute2f128_pd(ra, v, 0x31), _mm256_permute2f128_pd(a, minusInfinity, 0x31));
        } else {
            split.frame(low(a), low(ra), low(v));
            split.frame(high(a), high(ra), high(v));
        }
    }

    // A block's last frame when the block is odd, x = (L, R).
    __m128d single(__m128d x, double* yp, double* sp) {
        const __m128d a = _mm_and_pd(x, low(absMask));
        __m128d y = x;
        if (Weighted) {
            const __m128d d = _mm_sub_pd(x, low(xPrev));
            const __m128d e = _mm_sub_pd(d, low(dPrev));
            const __m128d h =
                _mm_sub_pd(_mm_add_pd(e, low(ePrev)), _mm_add_pd(high(ePrev), high(ePrev)));
            __m128d u = _mm_add_pd(low(guard), _mm_mul_pd(low(b0), h));
            u = _mm_sub_pd(u, _mm_mul_pd(low(a6), _mm_load_pd(yp - 12)));
            u = _mm_sub_pd(u, _mm_mul_pd(low(a5), _mm_load_pd(sp - 8)));
            u = _mm_sub_pd(u, _mm_mul_pd(low(a4), _mm_load_pd(yp - 8)));
            u = _mm_sub_pd(u, _mm_mul_pd(low(a3), low(p3)));
            y = _mm_sub_pd(_mm_sub_pd(u, _mm_mul_pd(low(a2), y2)), _mm_mul_pd(a1, y1));
        }
        const __m128d ra = _mm_mul_pd(low(rk), a), v = _mm_mul_pd(y, y);
        if (Weighted)
            rec.frame(join(ra, v), join(a, low(minusInfinity)));
        else
            split.frame(a, ra, v);
        return y;
    }
};

template <bool Weighted, bool Copy>
void measureFrames(MeasureState& st) {
    Avx2Loop<Weighted> k(st);
    const __m256d guard = k.guard;
    const CorrelationSteps& cs = *st.correlationSteps;
    const __m256d powers = _mm256_loadu_pd(cs.power);
    // The correlation before the group in every lane, the smallest per lane.
    __m256d corr = _mm256_set1_pd(st.correlation), cmin = _mm256_set1_pd(1.0);

    // Outputs of the pair of frames n, n + 1 (y[n], y[n+1]) and of the pair shifted by one
    // (y[n-1], y[n]), by pair of the chunk, after three pairs of the one before. The pair about to
    // be computed takes (y[n-4], y[n-3]) and (y[n-6], y[n-5]) from the first, (y[n-5], y[n-4])
    // from the second, written at least two pairs earlier; the newest outputs stay in registers.
    constexpr int kHistory = 6, kChunk = 256, kPairs = kChunk / 2, kOlderPairs = 3;
    alignas(32) double pairs[4 * (kOlderPairs + kPairs)], shifted[4 * (kOlderPairs + kPairs)];
    const auto output = [&](int ago) {
        return _mm_mul_pd(_mm_setr_pd(st.weightingOutput[0][ago - 1], st.weightingOutput[1][ago - 1]),
                          _mm_set1_pd(kDown));
    };
    k.y1 = output(1);
    k.y2 = output(2);
    k.p3 = join(output(3), k.y2);
    _mm256_store_pd(pairs + 4 * 0, join(output(6), output(5)));
    _mm256_store_pd(pairs + 4 * 1, join(output(4), output(3)));
    _mm256_store_pd(pairs + 4 * 2, join(k.y2, k.y1));
    _mm256_store_pd(shifted + 4 * 1, join(output(5), output(4)));
    _mm256_store_pd(shifted + 4 * 2, k.p3);
    double* yp = pairs + 4 * kOlderPairs;  // this pair's slot
    double* sp = shifted + 4 * kOlderPairs;
    __m128d last = k.y1;  // the block's last output

    for (int start = 0; start < st.frames; start += kChunk) {
        const int count = std::min(kChunk, st.frames - start);
        const float* l = st.left + start;
        const float* r = st.right + start;
        float* ol = Copy ? st.outLeft + start : nullptr;
        float* orr = Copy ? st.outRight + start : nullptr;
        yp = pairs + 4 * kOlderPairs;
        sp = shifted + 4 * kOlderPairs;
        int i = 0;
        for (; i + 4 <= count; i += 4, yp += 8, sp += 8) {
            const __m128 lq = _mm_loadu_ps(l + i), rq = _mm_loadu_ps(r + i);
            if (Copy) {
                _mm_storeu_ps(ol + i, lq);
                _mm_storeu_ps(orr + i, rq);
            }
            const __m256d x0 = _mm256_add_pd(_mm256_cvtps_pd(_mm_unpacklo_ps(lq, rq)), guard);
            const __m256d x1 = _mm256_add_pd(_mm256_cvtps_pd(_mm_unpackhi_ps(lq, rq)), guard);
            k.pair(x0, yp, sp);
            k.pair(x1, yp + 4, sp + 4);
            // For samples that are not NaN, L and R are never 0 (the offset) and their product
            // never underflows, so the sign of L * R is the exclusive or of their signs. A NaN
            // makes the block's mean square non-finite, and the engine then redoes the block's
            // correlation the plain way.
            const int signs = _mm256_movemask_pd(x0) | _mm256_movemask_pd(x1) << 4;
            corr = _mm256_add_pd(_mm256_mul_pd(powers, corr), _mm256_loadu_pd(cs.step[signs]));
            cmin = _mm256_min_pd(corr, cmin);
            corr = _mm256_permute4x64_pd(corr, 0xFF);
        }
        if (i < count) {
            // Only a block's last group can be short.
            const int n = count - i;
            int signs = 0;
            if (n >= 2) {
                const __m128i li = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(l + i));
                const __m128i ri = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + i));
                if (Copy) {
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(ol + i), li);
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(orr + i), ri);
                }
                const __m256d x =
                    _mm256_add_pd(_mm256_cvtps_pd(_mm_unpacklo_ps(_mm_castsi128_ps(li), _mm_castsi128_ps(ri))), guard);
                k.pair(x, yp, sp);
                signs = _mm256_movemask_pd(x);
                yp += 4;
                sp += 4;
            }
            if (n != 2) {
                const int j = n - 1;
                const __m128 lf = _mm_load_ss(l + i + j), rf = _mm_load_ss(r + i + j);
                if (Copy) {
                    _mm_store_ss(ol + i + j, lf);
                    _mm_store_ss(orr + i + j, rf);
                }
                const __m128d x = _mm_add_pd(_mm_cvtps_pd(_mm_unpacklo_ps(lf, rf)), low(guard));
                last = k.single(x, yp, sp);
                signs |= _mm_movemask_pd(x) << 2 * j;
            }
            const double c0 = _mm256_cvtsd_f64(corr);
            double c = c0;
            for (int j = 0; j < n; ++j) {
                c = cs.power[j] * c0 + cs.step[signs][j];
                cmin = _mm256_min_pd(_mm256_set1_pd(c), cmin);
            }
            corr = _mm256_set1_pd(c);
        }
        if (Weighted && start + kChunk < st.frames)
            // Only a chunk of whole pairs is followed by another.
            for (int j = 0; j < 4 * kOlderPairs; ++j) {
                pairs[j] = yp[j - 4 * kOlderPairs];
                shifted[j] = sp[j - 4 * kOlderPairs];
            }
    }

    if (Weighted) {
        keepLastInputs(st);
        // The histories, newest first: after a whole pair the last one in registers, after a
        // single frame that frame and the pairs' outputs before it.
        const __m128d up = _mm_set1_pd(kUnit);
        __m128d ys[6];
        if (st.frames % 2 == 0 || st.frames == 0) {
            const __m128d older[6] = {k.y1, k.y2, low(k.p3), _mm_load_pd(yp - 8), _mm_load_pd(sp - 8),
                                      _mm_load_pd(yp - 12)};
            for (int j = 0; j < kHistory; ++j) ys[j] = older[j];
        } else {
            const __m128d older[6] = {last, k.y1, k.y2, low(k.p3), _mm_load_pd(yp - 8), _mm_load_pd(sp - 8)};
            for (int j = 0; j < kHistory; ++j) ys[j] = older[j];
        }
        for (int j = 0; j < kHistory; ++j) {
            _mm_storel_pd(&st.weightingOutput[0][j], _mm_mul_pd(ys[j], up));
            _mm_storeh_pd(&st.weightingOutput[1][j], _mm_mul_pd(ys[j], up));
        }
    }
    const double up = kUnit, step = k.meanSquareStep;
    alignas(32) double lanes[4];
    if (Weighted) {
        _mm256_store_pd(lanes, k.rec.state);
        st.peakEnvelope[0] = lanes[0] * up;
        st.peakEnvelope[1] = lanes[1] * up;
        st.meanSquare[0] = lanes[2] * step * up * up;
        st.meanSquare[1] = lanes[3] * step * up * up;
        _mm256_store_pd(lanes, k.rec.highest);
    } else {
        _mm_storeu_pd(lanes, k.split.env);
        st.peakEnvelope[0] = lanes[0] * up;
        st.peakEnvelope[1] = lanes[1] * up;
        _mm_storeu_pd(lanes, k.split.ms);
        st.meanSquare[0] = lanes[0] * step * up * up;
        st.meanSquare[1] = lanes[1] * step * up * up;
        _mm_storeu_pd(lanes, k.split.pmax);
        _mm_storeu_pd(lanes + 2, k.split.mmax);
    }
    st.peakMax[0] = lanes[0] * up;
    st.peakMax[1] = lanes[1] * up;
    st.meanSquareMax[0] = lanes[2] * step * up * up;
    st.meanSquareMax[1] = lanes[3] * step * up * up;
    st.correlation = _mm256_cvtsd_f64(corr);
    _mm256_store_pd(lanes, cmin);
    st.minCorrelation = std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3]));
}

}  // namespace

void measureAvx2(MeasureState& st) {
    if (st.weighted)
        st.outLeft ? measureFrames<true, true>(st) : measureFrames<true, false>(st);
    else
        st.outLeft ? measureFrames<false, true>(st) : measureFrames<false, false>(st);
}

void overlapAddAvx2(double* filtered, double* tail, float* out, const double* source, int count, bool first) {
    const __m256d zero = _mm256_setzero_pd(), scale = _mm256_set1_pd(kFullScale);
    int j = 0;
    for (; j + 4 <= count; j += 4) {
        const __m256d sum = first ? zero : _mm256_add_pd(_mm256_loadu_pd(filtered + j), _mm256_loadu_pd(tail + j));
        _mm256_storeu_pd(filtered + j, sum);
        _mm256_storeu_pd(tail + j, _mm256_loadu_pd(filtered + j + kNoiseBlock));
    }
    for (; j < count; ++j) {
        filtered[j] = first ? 0.0 : filtered[j] + tail[j];
        tail[j] = filtered[j + kNoiseBlock];
    }
    if (!out) return;
    j = 0;
    for (; j + 4 <= count; j += 4)
        _mm_storeu_ps(out + j, _mm256_cvtpd_ps(_mm256_div_pd(_mm256_loadu_pd(source + j), scale)));
    for (; j < count; ++j) out[j] = static_cast<float>(source[j] / kFullScale);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif  // TVLM_X86
