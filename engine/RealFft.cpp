#include "RealFft.h"

#include <cmath>

#if defined(__GNUC__) && (defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__)))
#define TVLM_FFT_X86 1
#include <immintrin.h>
#else
#define TVLM_FFT_X86 0
#endif

namespace {

// What the passes need of one transform object.
struct FftPlan {
    int half;    // M = N/2 complex points
    int passes;  // radix-4 passes, plus one radix-2 pass when M is not a power of four
    double* buffer;
    const double* stageTwiddles;
    const double* splitTwiddles;
};

namespace generic {
using V = double;
constexpr int W = 1;
inline V load(const double* p) { return *p; }
inline void store(double* p, V v) { *p = v; }
inline V splat(double d) { return d; }
inline V add(V a, V b) { return a + b; }
inline V sub(V a, V b) { return a - b; }
inline V mul(V a, V b) { return a * b; }
inline V madd(V a, V b, V c) { return a * b + c; }
inline V msub(V a, V b, V c) { return a * b - c; }
inline V reverse(V v) { return v; }
inline void loadInterleaved(const double* p, V& re, V& im) {
    re = p[0];
    im = p[1];
}
inline void storeInterleaved(double* p, V re, V im) {
    p[0] = re;
    p[1] = im;
}
inline void store4Interleaved(double* p, V a, V b, V c, V d) {
    p[0] = a;
    p[1] = b;
    p[2] = c;
    p[3] = d;
}
#include "RealFftPasses.inc"
}  // namespace generic

#if TVLM_FFT_X86
namespace sse2 {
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
}  // namespace sse2

// Everything defined in this region, and only that, may use AVX2 and FMA; it runs only after the
// processor has been asked. The fused multiply-adds make it about 5 % faster and leave its values a
// rounding apart from the other paths', which only the calibration noise sees.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif
namespace avx2 {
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
}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif  // TVLM_FFT_X86

// Below this length the vector passes would be narrower than their registers.
constexpr int kMinVectorLength = 32;

// The largest power of two not above n, and at least 1: the tables are laid out for powers of two.
int powerOfTwoLength(int n) {
    int p = 1;
    while (p <= n / 2) p *= 2;
    return p;
}

int passCount(int half) {
    int bits = 0;
    while ((1 << (bits + 1)) <= half) ++bits;
    return bits / 2 + bits % 2;
}

}  // namespace

bool RealFft::isSupported(Isa isa) {
    switch (isa) {
        case Isa::generic:
            return true;
#if TVLM_FFT_X86
        case Isa::sse2:
            __builtin_cpu_init();
            return __builtin_cpu_supports("sse2");
        case Isa::avx2:
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
        default:
            return false;
#endif
    }
    return false;
}

RealFft::Isa RealFft::bestIsa() {
    if (isSupported(Isa::avx2)) return Isa::avx2;
    if (isSupported(Isa::sse2)) return Isa::sse2;
    return Isa::generic;
}

RealFft::RealFft(int n) : RealFft(n, bestIsa()) {}

RealFft::RealFft(int requestedLength, Isa requested)
    : sqrt2Half(0.0),
      length(powerOfTwoLength(requestedLength)),
      bitCount(0),
      isa(isSupported(requested) ? requested : bestIsa()) {
    const int n = length;
    bitCount = static_cast<int>(std::floor(std::log(static_cast<double>(n)) / std::log(2.0) + 0.5));

    bitReversal = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(n));
    bitReversal[0] = 0;
    std::int32_t b = 0;
    for (int i = 1; i < n; ++i) {
        std::int32_t m = n / 2;
        b ^= m;
        while ((b & m) == 0) {
            m >>= 1;
            b ^= m;
        }
        bitReversal[static_cast<std::size_t>(i)] = b;
    }

    if (bitCount > 3) {
        const double pi = 4.0 * std::atan(1.0);
        cosTable = std::make_unique<double[]>((std::size_t{1} << (bitCount - 1)) - 4);
        for (int c = 2; c <= bitCount - 2; ++c) {
            const int d = 1 << c;
            for (int i = 0; i < d; ++i)
                cosTable[static_cast<std::size_t>(d - 4 + i)] = std::cos(i * pi / (2.0 * d));
        }
    }

    sqrt2Half = std::sqrt(2.0) * 0.5;

    if (bitCount > 2) buffer = std::make_unique<double[]>(static_cast<std::size_t>(n));

    if (n >= 8) buildTwiddles();
}

RealFft::~RealFft() = default;

double RealFft::quarterCos(int r) const {
    if (cosTable) return cosTable[static_cast<std::size_t>(length / 4 - 4 + r)];
    return r == 0 ? 1.0 : sqrt2Half;  // length 8: cos 0, cos(pi/4)
}

double RealFft::unitCos(int k) const {
    const int quarter = length / 4;
    k %= length;
    const int r = k % quarter;
    const double c = quarterCos(r);
    const double s = r == 0 ? 0.0 : quarterCos(quarter - r);
    switch (k / quarter) {
        case 0: return c;
        case 1: return -s;
        case 2: return -c;
        default: return s;
    }
}

double RealFft::unitSin(int k) const { return unitCos(k + 3 * (length / 4)); }

void RealFft::buildTwiddles() {
    const int half = length / 2;
    std::size_t total = 0;
    for (int n = half; n >= 4; n /= 4) total += 6 * static_cast<std::size_t>(n / 4);
    stageTwiddles = std::make_unique<double[]>(total);
    double* tw = stageTwiddles.get();
    for (int n = half; n >= 4; n /= 4) {
        const int m = n / 4;
        const int step = length / n;
        for (int p = 0; p < m; ++p) {
            for (int j = 1; j <= 3; ++j) {
                tw[(2 * j - 2) * m + p] = unitCos(j * p * step);
                tw[(2 * j - 1) * m + p] = -unitSin(j * p * step);
            }
        }
        tw += 6 * m;
    }

    splitTwiddles = std::make_unique<double[]>(static_cast<std::size_t>(half));
    for (int k = 0; k < half / 2; ++k) {
        splitTwiddles[static_cast<std::size_t>(k)] = 0.5 * unitCos(k);
        splitTwiddles[static_cast<std::size_t>(half / 2 + k)] = -0.5 * unitSin(k);
    }
}

void RealFft::doFft(double* f, const double* x) {
    const int n = length;
    if (n == 1) {
        f[0] = x[0];
        return;
    }
    if (n == 2) {
        f[0] = x[0] + x[1];
        f[1] = x[0] - x[1];
        return;
    }
    if (n == 4) {
        const double s02 = x[0] + x[2], s13 = x[1] + x[3];
        f[0] = s02 + s13;
        f[1] = x[0] - x[2];
        f[2] = s02 - s13;
        f[3] = x[1] - x[3];
        return;
    }
    const FftPlan plan{n / 2, passCount(n / 2), buffer.get(), stageTwiddles.get(),
                       splitTwiddles.get()};
#if TVLM_FFT_X86
    if (n >= kMinVectorLength) {
        if (isa == Isa::avx2) return avx2::forward(plan, f, x);
        if (isa == Isa::sse2) return sse2::forward(plan, f, x);
    }
#endif
    generic::forward(plan, f, x);
}

void RealFft::doIfft(const double* f, double* x) {
    const int n = length;
    if (n == 1) {
        x[0] = f[0];
        return;
    }
    if (n == 2) {
        x[0] = f[0] + f[1];
        x[1] = f[0] - f[1];
        return;
    }
    if (n == 4) {
        const double e = f[0] + f[2], o = f[0] - f[2];
        const double c = 2.0 * f[1], s = 2.0 * f[3];
        x[0] = e + c;
        x[1] = o + s;
        x[2] = e - c;
        x[3] = o - s;
        return;
    }
    const FftPlan plan{n / 2, passCount(n / 2), buffer.get(), stageTwiddles.get(),
                       splitTwiddles.get()};
#if TVLM_FFT_X86
    if (n >= kMinVectorLength) {
        if (isa == Isa::avx2) return avx2::inverse(plan, f, x);
        if (isa == Isa::sse2) return sse2::inverse(plan, f, x);
    }
#endif
    generic::inverse(plan, f, x);
}

void RealFft::rescale(double* x) const {
    const double scale = 1.0 / length;
#if TVLM_FFT_X86
    if (length >= kMinVectorLength) {
        if (isa == Isa::avx2) return avx2::scale(x, length, scale);
        if (isa == Isa::sse2) return sse2::scale(x, length, scale);
    }
#endif
    generic::scale(x, length, scale);
}
