#include "RealFft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using Isa = InstructionSet;

std::string isaName(Isa isa) {
    switch (isa) {
        case Isa::portable: return "portable";
        case Isa::sse2: return "sse2";
        case Isa::avx2: return "avx2";
    }
    return "unknown";
}

}  // namespace

// Found by argument-dependent lookup, so parameter values print as names.
void PrintTo(InstructionSet isa, std::ostream* os) { *os << isaName(isa); }

namespace {

std::vector<double> randomSequence(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<double> v(static_cast<std::size_t>(n));
    for (double& d : v) d = dist(rng);
    return v;
}

double maxAbs(const std::vector<double>& v) {
    double m = 0.0;
    for (double d : v) m = std::max(m, std::fabs(d));
    return m;
}

// cos and sin of 2*pi*t/N for t = 0..N-1, in long double.
struct UnitRoots {
    explicit UnitRoots(int n) : c(static_cast<std::size_t>(n)), s(static_cast<std::size_t>(n)) {
        const long double pi = 3.141592653589793238462643383279502884L;
        for (int t = 0; t < n; ++t) {
            c[static_cast<std::size_t>(t)] = std::cos(2.0L * pi * t / n);
            s[static_cast<std::size_t>(t)] = std::sin(2.0L * pi * t / n);
        }
    }
    std::vector<long double> c, s;
};

std::size_t productIndex(int k, int i, int n) { return static_cast<std::size_t>((static_cast<long long>(k) * i) % n); }

// Packed spectrum of x by the defining sum.
std::vector<double> naiveSpectrum(const std::vector<double>& x) {
    const int n = static_cast<int>(x.size());
    const UnitRoots w(n);
    std::vector<double> f(static_cast<std::size_t>(n));
    for (int k = 0; k <= n / 2; ++k) {
        long double re = 0.0L, im = 0.0L;
        for (int i = 0; i < n; ++i) {
            const std::size_t t = productIndex(k, i, n);
            re += x[static_cast<std::size_t>(i)] * w.c[t];
            im -= x[static_cast<std::size_t>(i)] * w.s[t];
        }
        f[static_cast<std::size_t>(k)] = static_cast<double>(re);
        if (k > 0 && k < n / 2) f[static_cast<std::size_t>(n / 2 + k)] = static_cast<double>(-im);
    }
    return f;
}

// Unscaled inverse of a packed spectrum by the defining sum.
std::vector<double> naiveInverse(const std::vector<double>& f) {
    const int n = static_cast<int>(f.size());
    if (n == 1) return f;
    const UnitRoots w(n);
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        long double sum = f[0] + ((i % 2) ? -1.0L : 1.0L) * f[static_cast<std::size_t>(n / 2)];
        for (int k = 1; k < n / 2; ++k) {
            // X e^{+ia} + conj(X) e^{-ia} = 2 (Re X cos a - Im X sin a), and the slot holds -Im X.
            const std::size_t t = productIndex(k, i, n);
            sum += 2.0L * (f[static_cast<std::size_t>(k)] * w.c[t] + f[static_cast<std::size_t>(n / 2 + k)] * w.s[t]);
        }
        x[static_cast<std::size_t>(i)] = static_cast<double>(sum);
    }
    return x;
}

std::vector<Isa> allIsas() { return {Isa::portable, Isa::sse2, Isa::avx2}; }

std::vector<int> allLengths() {
    std::vector<int> v;
    for (int n = 1; n <= 4096; n *= 2) v.push_back(n);
    return v;
}

// One transform object per case; arrays carry guard values behind their N slots, so a write past
// the end or into the input shows up.
class RealFftCase : public ::testing::TestWithParam<std::tuple<Isa, int>> {
protected:
    static constexpr double kGuard = 12345.678;
    static constexpr int kGuardCount = 8;

    void SetUp() override {
        if (!processorHas(isa())) GTEST_SKIP() << isaName(isa()) << " not on this processor";
        fft = std::make_unique<RealFft>(n(), isa());
    }

    Isa isa() const { return std::get<0>(GetParam()); }
    int n() const { return std::get<1>(GetParam()); }
    std::size_t size() const { return static_cast<std::size_t>(n()); }

    std::vector<double> guarded(const std::vector<double>& v) const {
        std::vector<double> g(v);
        g.resize(v.size() + kGuardCount, kGuard);
        return g;
    }

    void expectGuardsIntact(const std::vector<double>& g) const {
        for (std::size_t i = size(); i < g.size(); ++i) EXPECT_EQ(g[i], kGuard) << "slot " << i;
    }

    std::vector<double> forward(const std::vector<double>& x) {
        const std::vector<double> in = guarded(x);
        std::vector<double> out = guarded(std::vector<double>(size(), -7.0));
        fft->doFft(out.data(), in.data());
        EXPECT_EQ(std::memcmp(in.data(), guarded(x).data(), in.size() * sizeof(double)), 0)
            << "doFft changed its input";
        expectGuardsIntact(out);
        out.resize(size());
        return out;
    }

    std::vector<double> inverse(const std::vector<double>& f) {
        const std::vector<double> in = guarded(f);
        std::vector<double> out = guarded(std::vector<double>(size(), -7.0));
        fft->doIfft(in.data(), out.data());
        EXPECT_EQ(std::memcmp(in.data(), guarded(f).data(), in.size() * sizeof(double)), 0)
            << "doIfft changed its input";
        expectGuardsIntact(out);
        out.resize(size());
        return out;
    }

    std::unique_ptr<RealFft> fft;
};

std::string caseName(const ::testing::TestParamInfo<std::tuple<Isa, int>>& info) {
    return isaName(std::get<0>(info.param)) + "_" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(AllPaths, RealFftCase,
                         ::testing::Combine(::testing::ValuesIn(allIsas()), ::testing::ValuesIn(allLengths())),
                         caseName);

TEST_P(RealFftCase, ForcedPathIsKept) {
    EXPECT_EQ(fft->getInstructionSet(), isa());
    EXPECT_EQ(fft->getLength(), n());
}

TEST_P(RealFftCase, ImpulseGivesOneInEveryRealSlot) {
    std::vector<double> x(size(), 0.0);
    x[0] = 1.0;
    const std::vector<double> f = forward(x);
    for (int k = 0; k < n(); ++k)
        EXPECT_NEAR(f[static_cast<std::size_t>(k)], k <= n() / 2 ? 1.0 : 0.0, 1e-15) << "slot " << k;
}

TEST_P(RealFftCase, OneCycleCosineAndSineLandInBinOne) {
    if (n() < 4) GTEST_SKIP() << "bin 1 is the Nyquist bin";
    const double pi = 4.0 * std::atan(1.0);
    std::vector<double> c(size()), s(size());
    for (int i = 0; i < n(); ++i) {
        c[static_cast<std::size_t>(i)] = std::cos(2.0 * pi * i / n());
        s[static_cast<std::size_t>(i)] = std::sin(2.0 * pi * i / n());
    }
    const double tol = 1e-13 * n();
    const std::vector<double> fc = forward(c);
    const std::vector<double> fs = forward(s);
    for (int k = 0; k < n(); ++k) {
        const auto i = static_cast<std::size_t>(k);
        EXPECT_NEAR(fc[i], k == 1 ? n() / 2.0 : 0.0, tol) << "cosine, slot " << k;
        EXPECT_NEAR(fs[i], k == n() / 2 + 1 ? n() / 2.0 : 0.0, tol) << "sine, slot " << k;
    }
}

TEST_P(RealFftCase, ForwardMatchesDefiningSum) {
    const std::vector<double> x = randomSequence(n(), 17u + static_cast<unsigned>(n()));
    const std::vector<double> expected = naiveSpectrum(x);
    const std::vector<double> f = forward(x);
    const double tol = 1e-15 * std::sqrt(static_cast<double>(n())) * std::max(1, fft->getBitCount()) * maxAbs(expected);
    for (std::size_t k = 0; k < size(); ++k) EXPECT_NEAR(f[k], expected[k], tol) << "slot " << k;
}

TEST_P(RealFftCase, InverseMatchesDefiningSum) {
    const std::vector<double> f = randomSequence(n(), 91u + static_cast<unsigned>(n()));
    const std::vector<double> expected = naiveInverse(f);
    const std::vector<double> x = inverse(f);
    const double tol = 1e-15 * std::sqrt(static_cast<double>(n())) * std::max(1, fft->getBitCount()) * maxAbs(expected);
    for (std::size_t i = 0; i < size(); ++i) EXPECT_NEAR(x[i], expected[i], tol) << "value " << i;
}

TEST_P(RealFftCase, InverseGivesNTimesTheSequenceAndRescaleUndoesIt) {
    const std::vector<double> x = randomSequence(n(), 5u + static_cast<unsigned>(n()));
    std::vector<double> y = inverse(forward(x));
    const double tol = 1e-14 * maxAbs(x);
    for (std::size_t i = 0; i < size(); ++i) EXPECT_NEAR(y[i] / n(), x[i], tol) << "value " << i;
    fft->rescale(y.data());
    for (std::size_t i = 0; i < size(); ++i) EXPECT_NEAR(y[i], x[i], tol) << "value " << i;
}

TEST_P(RealFftCase, RescaleDividesEveryValueByN) {
    std::vector<double> x = guarded(randomSequence(n(), 12u));
    const std::vector<double> original = x;
    fft->rescale(x.data());
    for (std::size_t i = 0; i < size(); ++i) EXPECT_EQ(x[i], original[i] / n()) << "value " << i;
    expectGuardsIntact(x);
}

TEST_P(RealFftCase, TransformsKeepNoState) {
    const std::vector<double> a = randomSequence(n(), 1u);
    const std::vector<double> b = randomSequence(n(), 2u);
    const std::vector<double> first = forward(a);
    (void)inverse(forward(b));
    EXPECT_EQ(forward(a), first);
}

// The engine's use: bin-by-bin complex products of two packed spectra give a circular convolution.
TEST_P(RealFftCase, BinByBinProductIsCircularConvolution) {
    const int len = n();
    const std::vector<double> a = randomSequence(len, 3u);
    const std::vector<double> b = randomSequence(len, 4u);
    const std::vector<double> fa = forward(a);
    const std::vector<double> fb = forward(b);
    std::vector<double> p(fa);
    p[0] = fa[0] * fb[0];
    if (len > 1) p[size() / 2] = fa[size() / 2] * fb[size() / 2];
    for (int k = 1; k < len / 2; ++k) {
        const auto re = static_cast<std::size_t>(k), im = static_cast<std::size_t>(len / 2 + k);
        p[re] = fa[re] * fb[re] - fa[im] * fb[im];
        p[im] = fa[re] * fb[im] + fa[im] * fb[re];
    }
    std::vector<double> c = inverse(p);
    fft->rescale(c.data());
    for (int i = 0; i < len; ++i) {
        double direct = 0.0;
        for (int j = 0; j < len; ++j)
            direct += a[static_cast<std::size_t>(j)] * b[static_cast<std::size_t>((i - j + len) % len)];
        EXPECT_NEAR(c[static_cast<std::size_t>(i)], direct, 1e-13 * std::sqrt(static_cast<double>(len)))
            << "value " << i;
    }
}

// Each object owns its scratch space: objects on different threads do not disturb each other.
TEST_P(RealFftCase, ObjectsOnTwoThreadsAreIndependent) {
    const std::vector<double> a = randomSequence(n(), 8u);
    const std::vector<double> b = randomSequence(n(), 9u);
    const std::vector<double> expectedA = forward(a);
    RealFft other(n(), isa());
    std::vector<double> expectedB(size());
    other.doFft(expectedB.data(), b.data());
    bool sameA = true, sameB = true;
    std::thread worker([&] {
        std::vector<double> f(size()), y(size());
        for (int round = 0; round < 200; ++round) {
            other.doFft(f.data(), b.data());
            sameB = sameB && f == expectedB;
            other.doIfft(f.data(), y.data());
        }
    });
    std::vector<double> f(size()), y(size());
    for (int round = 0; round < 200; ++round) {
        fft->doFft(f.data(), a.data());
        sameA = sameA && f == expectedA;
        fft->doIfft(f.data(), y.data());
    }
    worker.join();
    EXPECT_TRUE(sameA);
    EXPECT_TRUE(sameB);
}

TEST(RealFftTables, BitCountAndBitReversal) {
    for (int n = 1; n <= 4096; n *= 2) {
        SCOPED_TRACE("length " + std::to_string(n));
        RealFft fft(n);
        int bits = 0;
        while ((1 << bits) < n) ++bits;
        ASSERT_EQ(fft.getBitCount(), bits);
        const std::int32_t* table = fft.getBitReversal();
        ASSERT_NE(table, nullptr);
        for (int i = 0; i < n; ++i) {
            int reversed = 0;
            for (int b = 0; b < bits; ++b) reversed |= ((i >> b) & 1) << (bits - 1 - b);
            ASSERT_EQ(table[i], reversed) << "entry " << i;
        }
    }
}

TEST(RealFftTables, CosineTableSegments) {
    for (int n = 1; n <= 4096; n *= 2) {
        SCOPED_TRACE("length " + std::to_string(n));
        RealFft fft(n);
        const double* table = fft.getCosTable();
        if (n <= 8) {
            EXPECT_EQ(table, nullptr);
            continue;
        }
        ASSERT_NE(table, nullptr);
        // Segments of d = 4, 8, ..., N/4 cosines of i*pi/(2d), packed from index 0.
        std::size_t index = 0;
        for (int d = 4; d <= n / 4; d *= 2) {
            ASSERT_EQ(index, static_cast<std::size_t>(d - 4));
            for (int i = 0; i < d; ++i, ++index) {
                const long double exact = std::cos(i * 3.141592653589793238462643383279502884L / (2 * d));
                EXPECT_NEAR(table[index], static_cast<double>(exact), 2e-16) << "d " << d << " i " << i;
            }
        }
        EXPECT_EQ(index, static_cast<std::size_t>(n / 2 - 4));
    }
}

TEST(RealFftTables, CosineTableOf2048) {
    RealFft fft(2048);
    const double* table = fft.getCosTable();
    ASSERT_NE(table, nullptr);
    const double pi = 4.0 * std::atan(1.0);
    EXPECT_EQ(table[0], 1.0);
    EXPECT_EQ(table[2], std::cos(2.0 * pi / 8.0));
    EXPECT_EQ(table[508], 1.0);                             // first of d = 512
    EXPECT_EQ(table[1019], std::cos(511.0 * pi / 1024.0));  // last entry
}

// Tables are laid out for powers of two; any other length must not lead to stray reads or writes.
TEST(RealFftLength, OtherLengthsAreTakenDownToAPowerOfTwo) {
    const struct {
        int requested;
        int used;
    } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {3, 2}, {12, 8}, {2047, 1024}, {2048, 2048}, {3000, 2048}};
    for (const auto& c : cases) {
        RealFft fft(c.requested);
        EXPECT_EQ(fft.getLength(), c.used) << "requested " << c.requested;
        std::vector<double> x = randomSequence(c.used, 6u), f(x.size()), y(x.size());
        fft.doFft(f.data(), x.data());
        fft.doIfft(f.data(), y.data());
        fft.rescale(y.data());
        for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(y[i], x[i], 1e-14);
    }
}

TEST(RealFftPaths, UnsupportedRequestFallsBackToTheBest) {
    for (Isa isa : allIsas()) {
        RealFft fft(2048, isa);
        EXPECT_TRUE(processorHas(fft.getInstructionSet()));
        EXPECT_EQ(fft.getInstructionSet(), processorHas(isa) ? isa : widestInstructionSet());
    }
    EXPECT_EQ(RealFft(64).getInstructionSet(), widestInstructionSet());
}

}  // namespace
