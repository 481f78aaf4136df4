// The transform's portable passes, and the choice between the sets' functions.
#include "RealFftKernels.h"

namespace {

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
}  // namespace

void fftForwardPortable(const FftPlan& plan, double* f, const double* x) { forward(plan, f, x); }
void fftInversePortable(const FftPlan& plan, const double* f, double* x) { inverse(plan, f, x); }
void fftScalePortable(double* x, int n, double factor) { scale(x, n, factor); }

FftKernels fftKernels(InstructionSet set) {
    switch (set) {
        case InstructionSet::portable: return {&fftForwardPortable, &fftInversePortable, &fftScalePortable};
#if TVLM_X86
        case InstructionSet::sse2: return {&fftForwardSse2, &fftInverseSse2, &fftScaleSse2};
        case InstructionSet::avx2: return {&fftForwardAvx2, &fftInverseAvx2, &fftScaleAvx2};
#endif
        default: return {nullptr, nullptr, nullptr};
    }
}
