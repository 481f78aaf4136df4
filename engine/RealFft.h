// Real-input FFT of a fixed power-of-two length with a packed spectrum: slot 0 Re X[0], slots
// 1..N/2-1 Re X[k], slot N/2 Re X[N/2], slots N/2+k the negated Im X[k]. The inverse omits the
// 1/N factor; rescale applies it. One thread at a time: the scratch buffer is shared.
#pragma once

#include <cstdint>
#include <memory>

#include "InstructionSet.h"

struct FftPlan;

class RealFft {
public:
    // A length that is not a power of two is taken down to the next one (and to at least 1);
    // getLength tells the size the transforms use.
    explicit RealFft(int length);
    // The passes of one instruction set (tests, benchmarks), or the widest the processor runs when
    // it lacks that one (getInstructionSet tells which; the tests skip such a set).
    RealFft(int length, InstructionSet set);
    ~RealFft();

    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    // f receives the packed spectrum of x; x is not modified; f and x are different arrays.
    void doFft(double* f, const double* x);
    // x receives the unscaled inverse of the packed spectrum f; f is not modified.
    void doIfft(const double* f, double* x);
    // Multiplies every value by 1/N.
    void rescale(double* x) const;

    int getLength() const { return length; }
    int getBitCount() const { return bitCount; }
    const std::int32_t* getBitReversal() const { return bitReversal.get(); }
    // Null when the length is 8 or less.
    const double* getCosTable() const { return cosTable.get(); }
    InstructionSet getInstructionSet() const { return set; }

private:
    // cos(2*pi*k/N) and sin(2*pi*k/N) from the tables, for any k >= 0.
    double unitCos(int k) const;
    double unitSin(int k) const;
    double quarterCos(int r) const;
    void buildTwiddles();

    std::unique_ptr<std::int32_t[]> bitReversal;
    std::unique_ptr<double[]> cosTable;
    double sqrt2Half;
    int length;
    int bitCount;
    std::unique_ptr<double[]> buffer;

    // Radix-4 stage twiddles, per stage w1, w2, w3 as real and imaginary runs, then 0.5 * W_N^k
    // for the real split (real run, then imaginary run).
    std::unique_ptr<double[]> stageTwiddles;
    std::unique_ptr<double[]> splitTwiddles;
    InstructionSet set;
    // The set's passes (RealFftKernels.h), chosen once by the constructor.
    void (*forwardPasses)(const FftPlan& plan, double* f, const double* x);
    void (*inversePasses)(const FftPlan& plan, const double* f, double* x);
    void (*scalePass)(double* x, int n, double factor);
};
