#include "ReferenceMeter.h"

#include <cmath>
#include <cstdlib>
#include <limits>

std::int32_t ReferenceMeter::toLevel(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

void ReferenceMeter::block(const float* left, const float* right, int frames) {
    std::int32_t peakMax[2] = {0, 0}, loudMax[2] = {0, 0};
    minCorrelation = 1.0;
    for (int i = 0; i < frames; ++i) {
        const double L = static_cast<double>(left[i]) * 8388608.0 + 1e-20;
        const double R = static_cast<double>(right[i]) * 8388608.0 + 1e-20;
        const double X[2] = {L, R};
        for (int c = 0; c < 2; ++c) {
            const std::int64_t whole = toLevel(X[c]);
            if (std::llabs(whole) >= 8388607)
                ++fullScaleRun[c];
            else
                fullScaleRun[c] = 0;
        }
        for (int c = 0; c < 2; ++c) {
            if (fullScaleRun[c] == oversLength) {
                overPending[c] = 1;
                if (oversCounter[c] < 9999) ++oversCounter[c];
            }
        }
        for (int c = 0; c < 2; ++c) {
            const double a = std::fabs(X[c]) + 1e-20;
            if (peakEnvelope[c] > a)
                peakEnvelope[c] = a + releaseCoefficient * (peakEnvelope[c] - a);
            else
                peakEnvelope[c] = a;
            const std::int32_t peak = toLevel(peakEnvelope[c]);

            const double* w = weighting;
            double* x = weightingInput[c];
            double* y = weightingOutput[c];
            double out = X[c];
            if (weighted) {
                out = 1e-20 + w[0] * X[c] + w[1] * x[0] + w[2] * x[1] + w[3] * x[2] + w[4] * x[3] + w[5] * x[4] +
                      w[6] * x[5] - w[7] * y[0] - w[8] * y[1] - w[9] * y[2] - w[10] * y[3] - w[11] * y[4] -
                      w[12] * y[5];
                for (int k = 5; k > 0; --k) {
                    x[k] = x[k - 1];
                    y[k] = y[k - 1];
                }
                x[0] = X[c];
                y[0] = out;
            }

            const double v = 2.0 * out * out;
            meanSquare[c] = v + meanSquareCoefficient * (meanSquare[c] - v);
            const std::int32_t loud = toLevel(1.414 * std::sqrt(meanSquare[c]));

            const std::int32_t absPeak = peak < 0 ? -peak : peak;
            const std::int32_t absLoud = loud < 0 ? -loud : loud;
            if (absPeak > peakMax[c]) peakMax[c] = absPeak;
            if (absLoud > loudMax[c]) loudMax[c] = absLoud;
        }
        const double p = L * R;
        const double s = p > 0.0 ? 1.0 : (p < 0.0 ? -1.0 : 0.0);
        correlation = s + correlationCoefficient * (correlation - s);
        if (correlation < minCorrelation) minCorrelation = correlation;
    }
    level[0] = peakMax[0];
    level[1] = peakMax[1];
    level[2] = loudMax[0];
    level[3] = loudMax[1];

    // State that is no longer finite starts over, channel by channel.
    for (int c = 0; c < 2; ++c) {
        if (!std::isfinite(peakEnvelope[c])) peakEnvelope[c] = 0.0;
        bool finite = std::isfinite(meanSquare[c]);
        for (int k = 0; k < 6; ++k)
            finite = finite && std::isfinite(weightingInput[c][k]) && std::isfinite(weightingOutput[c][k]);
        if (!finite) {
            meanSquare[c] = 0.0;
            for (int k = 0; k < 6; ++k) weightingInput[c][k] = weightingOutput[c][k] = 0.0;
        }
    }
    if (!std::isfinite(correlation)) correlation = 0.0;
}
