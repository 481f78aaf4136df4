// The transform's passes, one ordinary function per instruction set (see InstructionSet.h). Each
// is compiled from one shared body, RealFftPasses.inc, inside its own source file after that file's
// vector type and helpers. RealFft picks its set's functions once, when it is constructed.
#pragma once

#include "InstructionSet.h"

// What the passes need of one transform object.
struct FftPlan {
    int half;    // M = N/2 complex points
    int passes;  // radix-4 passes, plus one radix-2 pass when M is not a power of four
    double* buffer;
    const double* stageTwiddles;
    const double* splitTwiddles;
};

// f receives the packed spectrum of x; x receives the unscaled inverse of f; scale multiplies n
// values by factor. The vector forms need N >= 32.
struct FftKernels {
    void (*forward)(const FftPlan& plan, double* f, const double* x);
    void (*inverse)(const FftPlan& plan, const double* f, double* x);
    void (*scale)(double* x, int n, double factor);
};

void fftForwardPortable(const FftPlan& plan, double* f, const double* x);
void fftInversePortable(const FftPlan& plan, const double* f, double* x);
void fftScalePortable(double* x, int n, double factor);
#if TVLM_X86
void fftForwardSse2(const FftPlan& plan, double* f, const double* x);
void fftInverseSse2(const FftPlan& plan, const double* f, double* x);
void fftScaleSse2(double* x, int n, double factor);
void fftForwardAvx2(const FftPlan& plan, double* f, const double* x);
void fftInverseAvx2(const FftPlan& plan, const double* f, double* x);
void fftScaleAvx2(double* x, int n, double factor);
#endif

// The functions of a set; all null for a set this build has no code for.
FftKernels fftKernels(InstructionSet set);
