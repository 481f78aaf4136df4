// The portable variants and the choice between variants.
#include "EngineKernels.h"

#include <cmath>

using namespace EngineKernelConstants;

void measurePortable(MeasureState& st) {
    const double* w = st.weighting;
    const double rc = st.releaseCoefficient, rk = 1.0 - rc;
    const double mc = st.meanSquareCoefficient, mk = 1.0 - mc;
    const double cc = st.correlationCoefficient, ck = 1.0 - cc;
    double peakMax[2] = {0.0, 0.0}, meanSquareMax[2] = {0.0, 0.0};
    double corr = st.correlation, minCorrelation = 1.0;
    for (int i = 0; i < st.frames; ++i) {
        const float l = st.left[i], r = st.right[i];
        if (st.outLeft) {
            st.outLeft[i] = l;
            st.outRight[i] = r;
        }
        const double x[2] = {static_cast<double>(l) * kUnit + kDenormalGuard,
                             static_cast<double>(r) * kUnit + kDenormalGuard};
        for (int c = 0; c < 2; ++c) {
            const double a = std::fabs(x[c]) + kDenormalGuard;
            const double t = rc * st.peakEnvelope[c] + rk * a;
            st.peakEnvelope[c] = t > a ? t : a;
            if (st.peakEnvelope[c] > peakMax[c]) peakMax[c] = st.peakEnvelope[c];
            double y = x[c];
            if (st.weighted) {
                double* xi = st.weightingInput[c];
                double* yo = st.weightingOutput[c];
                const double f = kDenormalGuard + w[0] * x[c] + w[1] * xi[0] + w[2] * xi[1] + w[3] * xi[2] +
                                 w[4] * xi[3] + w[5] * xi[4] + w[6] * xi[5];
                double u = f - w[12] * yo[5] - w[11] * yo[4] - w[10] * yo[3] - w[9] * yo[2];
                u = u - w[8] * yo[1];
                y = u - w[7] * yo[0];
                for (int k = 5; k > 0; --k) {
                    xi[k] = xi[k - 1];
                    yo[k] = yo[k - 1];
                }
                xi[0] = x[c];
                yo[0] = y;
            }
            st.meanSquare[c] = mc * st.meanSquare[c] + mk * ((y + y) * y);
            if (st.meanSquare[c] > meanSquareMax[c]) meanSquareMax[c] = st.meanSquare[c];
        }
        const double p = x[0] * x[1];
        corr = cc * corr + (p > 0.0 ? ck : (p < 0.0 ? -ck : 0.0));
        if (corr < minCorrelation) minCorrelation = corr;
    }
    st.correlation = corr;
    st.minCorrelation = minCorrelation;
    for (int c = 0; c < 2; ++c) {
        st.peakMax[c] = peakMax[c];
        st.meanSquareMax[c] = meanSquareMax[c];
    }
}

void overlapAddPortable(double* filtered, double* tail, float* out, const double* source, int count, bool first) {
    if (first) {
        for (int j = 0; j < count; ++j) filtered[j] = 0.0;
    } else {
        for (int j = 0; j < count; ++j) filtered[j] += tail[j];
    }
    for (int j = 0; j < count; ++j) tail[j] = filtered[j + kNoiseBlock];
    if (out)
        for (int j = 0; j < count; ++j) out[j] = static_cast<float>(source[j] / kFullScale);
}

MeasureKernel measureKernel(InstructionSet set) {
    switch (set) {
#if TVLM_X86
        case InstructionSet::sse2: return &measureSse2;
        case InstructionSet::avx2: return &measureAvx2;
#endif
        case InstructionSet::portable: return &measurePortable;
        default: return nullptr;
    }
}

// The overlap-add has no hand-written SSE2 form: the portable loop is what the SSE2 build of it
// vectorises to.
OverlapAddKernel overlapAddKernel(InstructionSet set) {
#if TVLM_X86
    if (set == InstructionSet::avx2) return &overlapAddAvx2;
#endif
    return set == InstructionSet::portable || set == InstructionSet::sse2 ? &overlapAddPortable : nullptr;
}
