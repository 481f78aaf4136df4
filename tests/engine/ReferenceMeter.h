// The per-sample measurement written out plainly, one channel and one operation after another in
// the defining order, with a saturating conversion at every step. The engine's loops evaluate the
// recursions in another order and must agree with it within a rounding.
#pragma once

#include <cstdint>

struct ReferenceMeter {
    double peakEnvelope[2] = {};
    double meanSquare[2] = {};
    double correlation = 0.0;
    double weightingInput[2][6] = {};
    double weightingOutput[2][6] = {};
    std::int32_t fullScaleRun[2] = {};
    std::int32_t overPending[2] = {};
    std::int32_t oversCounter[2] = {};
    std::int32_t oversLength = 1;
    double releaseCoefficient = 0.0, meanSquareCoefficient = 0.0, correlationCoefficient = 0.0;
    double weighting[13] = {};
    // Leq(A); false measures the loudness of the signal itself (RMS).
    bool weighted = true;

    // Block statistics of the last block, meter order.
    std::int32_t level[4] = {};
    double minCorrelation = 1.0;

    void block(const float* left, const float* right, int frames);

    static std::int32_t toLevel(double v);
};
