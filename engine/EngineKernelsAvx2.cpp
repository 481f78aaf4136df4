// The AVX2 variants. The measurement takes two frames at a time where the work does not depend on
// the previous frame (conversion, the weighting filter's input half and its older feedback terms,
// squares, signs); the recursions run frame by frame. The weighted loop is short of registers: it
// keeps envelope and mean square of both channels in one register and reads the older filter
// outputs back from memory, which takes about a tenth of its instructions (the spills) away.
#include "EngineKernels.h"

#if TVLM_X86
#include <immintrin.h>

#include <algorithm>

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
// square left, right; then the correlation in lane 0 of its own register.
struct Recursions {
    __m256d decay;  // r, r, m, m
    __m128d cc;
    __m256d state, highest;
    __m128d corr, cmin;

    // u: (1 - r) * a, (1 - r) * a, (1 - m) * 2y^2 per channel; a: |x| + g in the low lanes;
    // s: the correlation step, +-(1 - c), in lane 0.
    void frame(__m256d u, __m256d a, __m128d s) {
        const __m256d t = _mm256_add_pd(_mm256_mul_pd(decay, state), u);
        // The envelope lanes take t > a ? t : a, the mean square lanes t.
        state = _mm256_blend_pd(_mm256_max_pd(t, a), t, 0xC);
        highest = _mm256_max_pd(state, highest);
        corr = _mm_add_sd(_mm_mul_sd(cc, corr), s);
        cmin = _mm_min_sd(corr, cmin);
    }
};

// The same recursions in 128-bit halves, for the unweighted loop: it has registers to spare and its
// envelope chain is its critical path, which the blend would lengthen.
struct SplitRecursions {
    __m128d rc, mc, cc;
    __m128d env, ms, corr, pmax, mmax, cmin;

    void frame(__m128d a, __m128d ra, __m128d v, __m128d s) {
        env = _mm_max_pd(_mm_add_pd(_mm_mul_pd(rc, env), ra), a);
        pmax = _mm_max_pd(env, pmax);
        ms = _mm_add_pd(_mm_mul_pd(mc, ms), v);
        mmax = _mm_max_pd(ms, mmax);
        corr = _mm_add_sd(_mm_mul_sd(cc, corr), s);
        cmin = _mm_min_sd(corr, cmin);
    }
};

__m128d low(__m256d v) { return _mm256_castpd256_pd128(v); }
__m128d high(__m256d v) { return _mm256_extractf128_pd(v, 1); }
__m256d join(__m128d lo, __m128d hi) { return _mm256_insertf128_pd(_mm256_castpd128_pd256(lo), hi, 1); }

template <bool Weighted>
void measureFrames(MeasureState& st) {
    const __m256d unit = _mm256_set1_pd(kUnit), guard = _mm256_set1_pd(kDenormalGuard);
    const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
    const long long sign = static_cast<long long>(0x8000000000000000ULL);
    const __m256d signLow = _mm256_castsi256_pd(_mm256_set_epi64x(0, sign, 0, sign));
    const double ckValue = 1.0 - st.correlationCoefficient;
    const __m256d ck = _mm256_setr_pd(ckValue, 0.0, ckValue, 0.0);
    const __m256d rk = _mm256_set1_pd(1.0 - st.releaseCoefficient);
    const __m256d mk = _mm256_set1_pd(1.0 - st.meanSquareCoefficient);
    const double* w = st.weighting;
    const __m256d b0 = _mm256_set1_pd(w[0]), b1 = _mm256_set1_pd(w[1]), b2 = _mm256_set1_pd(w[2]),
                  b3 = _mm256_set1_pd(w[3]), b4 = _mm256_set1_pd(w[4]), b5 = _mm256_set1_pd(w[5]),
                  b6 = _mm256_set1_pd(w[6]), a3 = _mm256_set1_pd(w[9]), a4 = _mm256_set1_pd(w[10]),
                  a5 = _mm256_set1_pd(w[11]), a6 = _mm256_set1_pd(w[12]);
    const __m128d a1 = _mm_set1_pd(w[7]), a2 = _mm_set1_pd(w[8]);

    Recursions rec;
    rec.decay = _mm256_setr_pd(st.releaseCoefficient, st.releaseCoefficient, st.meanSquareCoefficient,
                               st.meanSquareCoefficient);
    rec.cc = _mm_set_sd(st.correlationCoefficient);
    rec.state = _mm256_setr_pd(st.peakEnvelope[0], st.peakEnvelope[1], st.meanSquare[0], st.meanSquare[1]);
    rec.highest = _mm256_setzero_pd();
    rec.corr = _mm_set_sd(st.correlation);
    rec.cmin = _mm_set_sd(1.0);
    SplitRecursions split;
    split.rc = _mm_set1_pd(st.releaseCoefficient);
    split.mc = _mm_set1_pd(st.meanSquareCoefficient);
    split.cc = rec.cc;
    split.env = _mm_loadu_pd(st.peakEnvelope);
    split.ms = _mm_loadu_pd(st.meanSquare);
    split.corr = rec.corr;
    split.pmax = split.mmax = _mm_setzero_pd();
    split.cmin = rec.cmin;

    // Inputs in memory, oldest first: the pair of frame k of a chunk at 2 * (kHistory + k).
    constexpr int kHistory = 6, kChunk = 256, kPairs = kChunk / 2, kOlderPairs = 3;
    alignas(32) double xh[2 * (kHistory + kChunk)];
    for (int j = 0; j < kHistory; ++j) {
        xh[2 * (kHistory - 1 - j)] = st.weightingInput[0][j];
        xh[2 * (kHistory - 1 - j) + 1] = st.weightingInput[1][j];
    }
    // Outputs of the pair of frames n, n + 1 (y[n], y[n+1]) and of the pair shifted by one
    // (y[n-1], y[n]), by pair of the chunk, after three pairs of the one before. The pair about to
    // be computed takes (y[n-4], y[n-3]) and (y[n-6], y[n-5]) from the first, (y[n-5], y[n-4])
    // from the second, written at least two pairs earlier; the newest outputs stay in registers:
    // y1 = y[n-1], y2 = y[n-2], p3 = (y[n-3], y[n-2]).
    alignas(32) double pairs[4 * (kOlderPairs + kPairs)], shifted[4 * (kOlderPairs + kPairs)];
    const auto output = [&](int ago) {
        return _mm_setr_pd(st.weightingOutput[0][ago - 1], st.weightingOutput[1][ago - 1]);
    };
    __m128d y1 = output(1), y2 = output(2);
    __m256d p3 = join(output(3), y2);
    _mm256_store_pd(pairs + 4 * 0, join(output(6), output(5)));
    _mm256_store_pd(pairs + 4 * 1, join(output(4), output(3)));
    _mm256_store_pd(pairs + 4 * 2, join(y2, y1));
    _mm256_store_pd(shifted + 4 * 1, join(output(5), output(4)));
    _mm256_store_pd(shifted + 4 * 2, p3);
    double* yp = pairs + 4 * kOlderPairs;  // this pair's slot
    double* sp = shifted + 4 * kOlderPairs;

    for (int start = 0; start < st.frames; start += kChunk) {
        const int count = std::min(kChunk, st.frames - start);
        const int even = count & ~1;
        const float* l = st.left + start;
        const float* r = st.right + start;
        float* ol = st.outLeft ? st.outLeft + start : nullptr;
        float* orr = st.outRight ? st.outRight + start : nullptr;
        double* xs = xh + 2 * kHistory;
        for (int i = 0; i < even; i += 2) {
            const __m128i li = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(l + i));
            const __m128i ri = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + i));
            if (ol) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(ol + i), li);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(orr + i), ri);
            }
            const __m128 lr = _mm_unpacklo_ps(_mm_castsi128_ps(li), _mm_castsi128_ps(ri));
            _mm256_store_pd(xs + 2 * i, _mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(lr), unit), guard));
        }
        if (even < count) {
            const __m128 lf = _mm_load_ss(l + even), rf = _mm_load_ss(r + even);
            if (ol) {
                _mm_store_ss(ol + even, lf);
                _mm_store_ss(orr + even, rf);
            }
            _mm_store_pd(xs + 2 * even,
                         _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_unpacklo_ps(lf, rf)), low(unit)), low(guard)));
        }

        yp = pairs + 4 * kOlderPairs;
        sp = shifted + 4 * kOlderPairs;
        for (int i = 0; i < even; i += 2, yp += 4, sp += 4) {
            const double* xp = xs + 2 * i;
            const __m256d x = _mm256_load_pd(xp);
            const __m256d a = _mm256_add_pd(_mm256_and_pd(x, absMask), guard);
            const __m256d ra = _mm256_mul_pd(rk, a);
            // See the SSE2 variant for why the sign of L * R is the exclusive or of the signs.
            const __m256d s = _mm256_or_pd(_mm256_and_pd(_mm256_xor_pd(x, _mm256_permute_pd(x, 0x5)), signLow), ck);
            __m256d y = x;
            if (Weighted) {
                __m256d f = _mm256_add_pd(guard, _mm256_mul_pd(b0, x));
                f = _mm256_add_pd(f, _mm256_mul_pd(b1, _mm256_loadu_pd(xp - 2)));
                f = _mm256_add_pd(f, _mm256_mul_pd(b2, _mm256_loadu_pd(xp - 4)));
                f = _mm256_add_pd(f, _mm256_mul_pd(b3, _mm256_loadu_pd(xp - 6)));
                f = _mm256_add_pd(f, _mm256_mul_pd(b4, _mm256_loadu_pd(xp - 8)));
                f = _mm256_add_pd(f, _mm256_mul_pd(b5, _mm256_loadu_pd(xp - 10)));
                f = _mm256_add_pd(f, _mm256_mul_pd(b6, _mm256_loadu_pd(xp - 12)));
                __m256d u = _mm256_sub_pd(f, _mm256_mul_pd(a6, _mm256_load_pd(yp - 12)));
                u = _mm256_sub_pd(u, _mm256_mul_pd(a5, _mm256_load_pd(sp - 8)));
                u = _mm256_sub_pd(u, _mm256_mul_pd(a4, _mm256_load_pd(yp - 8)));
                u = _mm256_sub_pd(u, _mm256_mul_pd(a3, p3));
                const __m128d y0 = _mm_sub_pd(_mm_sub_pd(low(u), _mm_mul_pd(a2, y2)), _mm_mul_pd(a1, y1));
                const __m128d yn = _mm_sub_pd(_mm_sub_pd(high(u), _mm_mul_pd(a2, y1)), _mm_mul_pd(a1, y0));
                p3 = join(y1, y0);
                y = join(y0, yn);
                _mm256_store_pd(yp, y);
                _mm256_store_pd(sp, p3);
                y2 = y0;
                y1 = yn;
            }
            const __m256d v = _mm256_mul_pd(mk, _mm256_mul_pd(_mm256_add_pd(y, y), y));
            if (Weighted) {
                rec.frame(_mm256_permute2f128_pd(ra, v, 0x20), a, low(s));
                rec.frame(_mm256_permute2f128_pd(ra, v, 0x31), _mm256_permute2f128_pd(a, a, 0x11), high(s));
            } else {
                split.frame(low(a), low(ra), low(v), low(s));
                split.frame(high(a), high(ra), high(v), high(s));
            }
        }
        if (even < count) {
            // Only a block's last frame can be left over.
            const double* xp = xs + 2 * even;
            const __m128d x = _mm_load_pd(xp);
            const __m128d a = _mm_add_pd(_mm_and_pd(x, low(absMask)), low(guard));
            const __m128d s = _mm_or_pd(_mm_and_pd(_mm_xor_pd(x, _mm_unpackhi_pd(x, x)), low(signLow)), low(ck));
            __m128d y = x;
            if (Weighted) {
                __m128d f = _mm_add_pd(low(guard), _mm_mul_pd(low(b0), x));
                f = _mm_add_pd(f, _mm_mul_pd(low(b1), _mm_load_pd(xp - 2)));
                f = _mm_add_pd(f, _mm_mul_pd(low(b2), _mm_load_pd(xp - 4)));
                f = _mm_add_pd(f, _mm_mul_pd(low(b3), _mm_load_pd(xp - 6)));
                f = _mm_add_pd(f, _mm_mul_pd(low(b4), _mm_load_pd(xp - 8)));
                f = _mm_add_pd(f, _mm_mul_pd(low(b5), _mm_load_pd(xp - 10)));
                f = _mm_add_pd(f, _mm_mul_pd(low(b6), _mm_load_pd(xp - 12)));
                __m128d u = _mm_sub_pd(f, _mm_mul_pd(low(a6), _mm_load_pd(yp - 12)));
                u = _mm_sub_pd(u, _mm_mul_pd(low(a5), _mm_load_pd(sp - 8)));
                u = _mm_sub_pd(u, _mm_mul_pd(low(a4), _mm_load_pd(yp - 8)));
                u = _mm_sub_pd(u, _mm_mul_pd(low(a3), low(p3)));
                y = _mm_sub_pd(_mm_sub_pd(u, _mm_mul_pd(a2, y2)), _mm_mul_pd(a1, y1));
                // The histories as the next block needs them, newest first.
                const __m128d ys[6] = {y, y1, y2, low(p3), _mm_load_pd(yp - 8), _mm_load_pd(sp - 8)};
                for (int j = 0; j < kHistory; ++j) {
                    _mm_storel_pd(&st.weightingOutput[0][j], ys[j]);
                    _mm_storeh_pd(&st.weightingOutput[1][j], ys[j]);
                }
            }
            const __m128d ra = _mm_mul_pd(low(rk), a), v = _mm_mul_pd(low(mk), _mm_mul_pd(_mm_add_pd(y, y), y));
            if (Weighted)
                rec.frame(join(ra, v), _mm256_castpd128_pd256(a), s);
            else
                split.frame(a, ra, v, s);
        } else if (Weighted && start + kChunk >= st.frames) {
            const __m128d ys[6] = {y1, y2, low(p3), _mm_load_pd(yp - 8), _mm_load_pd(sp - 8), _mm_load_pd(yp - 12)};
            for (int j = 0; j < kHistory; ++j) {
                _mm_storel_pd(&st.weightingOutput[0][j], ys[j]);
                _mm_storeh_pd(&st.weightingOutput[1][j], ys[j]);
            }
        }
        if (Weighted) {
            for (int j = 0; j < 2 * kHistory; ++j) xh[j] = xh[2 * count + j];
            // Only a chunk of whole pairs is followed by another.
            for (int j = 0; j < 4 * kOlderPairs; ++j) {
                pairs[j] = yp[j - 4 * kOlderPairs];
                shifted[j] = sp[j - 4 * kOlderPairs];
            }
        }
    }

    if (Weighted)
        for (int j = 0; j < kHistory; ++j) {
            st.weightingInput[0][j] = xh[2 * (kHistory - 1 - j)];
            st.weightingInput[1][j] = xh[2 * (kHistory - 1 - j) + 1];
        }
    if (!Weighted) {
        _mm_storeu_pd(st.peakEnvelope, split.env);
        _mm_storeu_pd(st.meanSquare, split.ms);
        _mm_storeu_pd(st.peakMax, split.pmax);
        _mm_storeu_pd(st.meanSquareMax, split.mmax);
        st.correlation = _mm_cvtsd_f64(split.corr);
        st.minCorrelation = _mm_cvtsd_f64(split.cmin);
        return;
    }
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, rec.state);
    st.peakEnvelope[0] = lanes[0];
    st.peakEnvelope[1] = lanes[1];
    st.meanSquare[0] = lanes[2];
    st.meanSquare[1] = lanes[3];
    _mm256_store_pd(lanes, rec.highest);
    st.peakMax[0] = lanes[0];
    st.peakMax[1] = lanes[1];
    st.meanSquareMax[0] = lanes[2];
    st.meanSquareMax[1] = lanes[3];
    st.correlation = _mm_cvtsd_f64(rec.corr);
    st.minCorrelation = _mm_cvtsd_f64(rec.cmin);
}

}  // namespace

void measureAvx2(MeasureState& st) {
    if (st.weighted)
        measureFrames<true>(st);
    else
        measureFrames<false>(st);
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
