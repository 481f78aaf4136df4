// The portable variants and the choice between variants.
#include "EngineKernels.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace EngineKernelConstants;

void makeCorrelationSteps(double coefficient, CorrelationSteps& out) {
    const double step = 1.0 - coefficient;
    double power = 1.0;
    for (int j = 0; j < 4; ++j) out.power[j] = power *= coefficient;
    for (int signs = 0; signs < 256; ++signs) {
        double c = 0.0;
        for (int j = 0; j < 4; ++j) {
            const int pair = signs >> (2 * j) & 3;
            c = coefficient * c + (pair == 1 || pair == 2 ? -step : step);
            out.step[signs][j] = c;
        }
    }
}

void measurePortable(MeasureState& st) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const double* w = st.weighting;
    const double rc = st.releaseCoefficient, rk = 1.0 - rc;
    const double mc = st.meanSquareCoefficient, mk2 = 2.0 * (1.0 - mc);
    const CorrelationSteps& cs = *st.correlationSteps;
    double peakMax[2] = {0.0, 0.0}, meanSquareMax[2] = {0.0, 0.0};
    double meanSquare[2] = {st.meanSquare[0] / mk2, st.meanSquare[1] / mk2};
    double corr = st.correlation, minCorrelation = 1.0;
    for (int group = 0; group < st.frames; group += 4) {
        const int count = std::min(4, st.frames - group);
        int signs = 0;
        for (int i = group; i < group + count; ++i) {
            const float l = st.left[i], r = st.right[i];
            if (st.outLeft) {
                st.outLeft[i] = l;
                st.outRight[i] = r;
            }
            const double x[2] = {static_cast<double>(l) * kUnit + kDenormalGuard,
                                 static_cast<double>(r) * kUnit + kDenormalGuard};
            for (int c = 0; c < 2; ++c) {
                const double a = std::fabs(x[c]);
                const double t = rc * st.peakEnvelope[c] + rk * a;
                st.peakEnvelope[c] = t > a ? t : a;
                if (st.peakEnvelope[c] > peakMax[c]) peakMax[c] = st.peakEnvelope[c];
                double y = x[c];
                if (st.weighted) {
                    double* xi = st.weightingInput[c];
                    double* yo = st.weightingOutput[c];
                    // The differences of the numerator, each the same function of the inputs
                    // however the vector loops carry them from one frame to the next.
                    const double d0 = x[c] - xi[1], d1 = xi[0] - xi[2], d2 = xi[1] - xi[3], d3 = xi[2] - xi[4],
                                 d4 = xi[3] - xi[5];
                    const double e0 = d0 - d2, e1 = d1 - d3, e2 = d2 - d4;
                    const double h = (e0 + e2) - (e1 + e1);
                    double u = kDenormalGuard + w[0] * h;
                    u = u - w[12] * yo[5] - w[11] * yo[4] - w[10] * yo[3] - w[9] * yo[2];
                    u = u - w[8] * yo[1];
                    y = u - w[7] * yo[0];
                    for (int k = 5; k > 0; --k) {
                        xi[k] = xi[k - 1];
                        yo[k] = yo[k - 1];
                    }
                    xi[0] = x[c];
                    yo[0] = y;
                }
                const double ms = mc * meanSquare[c] + y * y;
                meanSquare[c] = ms > -kInfinity ? ms : -kInfinity;
                if (meanSquare[c] > meanSquareMax[c]) meanSquareMax[c] = meanSquare[c];
            }
            signs |= (std::signbit(x[0]) ? 1 : 0) << 2 * (i - group) | (std::signbit(x[1]) ? 2 : 0) << 2 * (i - group);
        }
        for (int j = 0; j < count; ++j) {
            const double c = cs.power[j] * corr + cs.step[signs][j];
            if (c < minCorrelation) minCorrelation = c;
            if (j == count - 1) corr = c;
        }
    }
    st.correlation = corr;
    st.minCorrelation = minCorrelation;
    for (int c = 0; c < 2; ++c) {
        st.peakMax[c] = peakMax[c];
        st.meanSquare[c] = meanSquare[c] * mk2;
        st.meanSquareMax[c] = meanSquareMax[c] * mk2;
    }
}

void keepLastInputs(MeasureState& st) {
    const float* channel[2] = {st.left, st.right};
    for (int c = 0; c < 2; ++c) {
        double kept[6];
        for (int j = 0; j < 6; ++j)
            kept[j] = j < st.frames ? static_cast<double>(channel[c][st.frames - 1 - j]) * kUnit + kDenormalGuard
                                    : st.weightingInput[c][j - st.frames];
        for (int j = 0; j < 6; ++j) st.weightingInput[c][j] = kept[j];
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
