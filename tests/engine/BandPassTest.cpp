#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "BandPassKernel.h"
#include "EngineHarness.h"
#include "PinkNoise.h"

namespace {

double kernelGainDb(double f, double fs) {
    const BandPassKernel::Taps& h = BandPassKernel::taps();
    std::complex<double> sum = 0.0;
    for (int n = 0; n < BandPassKernel::kTaps; ++n)
        sum += h[static_cast<std::size_t>(n)] * std::polar(1.0, -2.0 * 3.14159265358979323846 * f * n / fs);
    return 20.0 * std::log10(std::abs(sum));
}

TEST(BandPassKernel, TapsFollowTheDesignRule) {
    const BandPassKernel::Taps& t = BandPassKernel::taps();
    for (int n = 0; n < 250; ++n) EXPECT_EQ(t[static_cast<std::size_t>(n)], t[static_cast<std::size_t>(499 - n)]);
    EXPECT_NEAR(t[249], 0.06772754994, 3.1e-6);
    EXPECT_NEAR(t[0], 6.146971e-06, 3.1e-6);
    EXPECT_NEAR(t[1], 7.36938e-06, 3.1e-6);
    EXPECT_NEAR(t[234], -0.037453311342, 3.1e-6);
    EXPECT_NEAR(BandPassKernel::besselI0(0.0), 1.0, 1e-15);
    EXPECT_NEAR(BandPassKernel::besselI0(1.0), 1.2660658777520082, 1e-15);
}

TEST(BandPassKernel, GainAt44100) {
    EXPECT_NEAR(kernelGainDb(500.0, 44100.0), -6.02, 0.01);
    EXPECT_NEAR(kernelGainDb(2000.0, 44100.0), -6.02, 0.01);
    for (double f = 800.0; f <= 1700.0; f += 10.0) EXPECT_NEAR(kernelGainDb(f, 44100.0), 0.0, 0.0013) << f;
    for (double f = 0.0; f < 250.0; f += 5.0) EXPECT_LT(kernelGainDb(f, 44100.0), -79.0) << f;
    for (double f = 2300.0 + 1.0; f <= 22050.0; f += 7.0) EXPECT_LT(kernelGainDb(f, 44100.0), -79.0) << f;
}

TEST(BandPassKernel, BandScalesWithTheSampleRate) {
    EXPECT_NEAR(kernelGainDb(500.0 * 48000.0 / 44100.0, 48000.0), -6.02, 0.01);
    EXPECT_NEAR(kernelGainDb(2000.0 * 48000.0 / 44100.0, 48000.0), -6.02, 0.01);
}

// The band-passed stream: the same noise a solo pair of generators gives, filtered by direct
// convolution and delayed by one noise block.
class BandPassNoise : public ::testing::Test {
protected:
    void SetUp() override {
        h.setParameter(kParamKxx, 0.0f);
        h.setParameter(kParamNoiseType, 1.0f);
        h.setParameter(kParamCalibration, 3.0f);
        h.engine().reset();
        PinkNoise::randomSeed = PinkNoise::kInitialSeed;
    }

    // Runs `total` samples in mixed blocks and returns the left output.
    std::vector<float> run(int total, std::vector<float>* right = nullptr) {
        std::vector<float> outL, outR;
        const int sizes[] = {1000, 37, 512, 1, 2047, 700};
        int done = 0, b = 0;
        while (done < total) {
            const int n = std::min(sizes[b++ % 6], total - done);
            h.processConstant(0.5f, 0.5f, n);
            outL.insert(outL.end(), h.outLeft().begin(), h.outLeft().end());
            outR.insert(outR.end(), h.outRight().begin(), h.outRight().end());
            done += n;
        }
        if (right) *right = outR;
        return outL;
    }

    EngineHarness h;
};

TEST_F(BandPassNoise, OutputIsTheFilteredNoiseOneBlockLater) {
    const int total = 5 * 1024 + 300;
    std::vector<float> right;
    const std::vector<float> left = run(total, &right);

    PinkNoise::randomSeed = PinkNoise::kInitialSeed;
    PinkNoise gl, gr;
    gl.initialise(8);
    gr.initialise(8);
    std::vector<double> nl, nr;
    for (int i = 0; i < total; ++i) {
        nl.push_back(0.37 * static_cast<double>(gl.generate()) * 8388607.0);
        nr.push_back(0.37 * static_cast<double>(gr.generate()) * 8388607.0);
    }
    const BandPassKernel::Taps& k = BandPassKernel::taps();
    for (int i = 0; i < 1024; ++i) {
        ASSERT_EQ(left[static_cast<std::size_t>(i)], 0.0f) << i;
        ASSERT_EQ(right[static_cast<std::size_t>(i)], 0.0f) << i;
    }
    double peak = 0.0;
    for (int i = 1024; i < total; ++i) {
        double el = 0.0, er = 0.0;
        for (int j = 0; j < BandPassKernel::kTaps && j <= i - 1024; ++j) {
            el += k[static_cast<std::size_t>(j)] * nl[static_cast<std::size_t>(i - 1024 - j)];
            er += k[static_cast<std::size_t>(j)] * nr[static_cast<std::size_t>(i - 1024 - j)];
        }
        el /= 8388607.0;
        er /= 8388607.0;
        peak = std::max(peak, std::fabs(el));
        ASSERT_NEAR(left[static_cast<std::size_t>(i)], el, 1e-6) << i;
        ASSERT_NEAR(right[static_cast<std::size_t>(i)], er, 1e-6) << i;
    }
    EXPECT_GT(peak, 0.01);
}

TEST_F(BandPassNoise, SwitchingOnMidBlockIsSilentUntilTheNextBoundary) {
    h.setParameter(kParamNoiseType, 0.0f);
    run(3 * 1024 + 100);  // plain noise for a while: the overlap-add runs on without transforms
    h.setParameter(kParamNoiseType, 1.0f);
    const std::vector<float> out = run(924 + 2048);
    for (int i = 0; i < 924; ++i) ASSERT_EQ(out[static_cast<std::size_t>(i)], 0.0f) << i;
    // Then the filtered stream of fresh blocks, bounded like band-limited noise.
    double peak = 0.0;
    for (std::size_t i = 924; i < out.size(); ++i) peak = std::max(peak, std::fabs(double(out[i])));
    EXPECT_GT(peak, 0.01);
    EXPECT_LT(peak, 0.5);
}

}  // namespace
