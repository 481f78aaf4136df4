#include "RealFft.h"

#include <cmath>

#include "RealFftKernels.h"

namespace {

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

RealFft::RealFft(int n) : RealFft(n, widestInstructionSet()) {}

RealFft::RealFft(int requestedLength, InstructionSet requested)
    : sqrt2Half(0.0),
      length(powerOfTwoLength(requestedLength)),
      bitCount(0),
      set(processorHas(requested) ? requested : widestInstructionSet()) {
    // Short transforms run the portable passes whatever the set.
    const FftKernels kernels = fftKernels(length >= kMinVectorLength ? set : InstructionSet::portable);
    forwardPasses = kernels.forward;
    inversePasses = kernels.inverse;
    scalePass = kernels.scale;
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
            for (int i = 0; i < d; ++i) cosTable[static_cast<std::size_t>(d - 4 + i)] = std::cos(i * pi / (2.0 * d));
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
    const FftPlan plan{n / 2, passCount(n / 2), buffer.get(), stageTwiddles.get(), splitTwiddles.get()};
    forwardPasses(plan, f, x);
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
    const FftPlan plan{n / 2, passCount(n / 2), buffer.get(), stageTwiddles.get(), splitTwiddles.get()};
    inversePasses(plan, f, x);
}

void RealFft::rescale(double* x) const { scalePass(x, length, 1.0 / length); }
