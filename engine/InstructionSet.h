// The instruction sets the engine's inner loops are written for. Each loop has one ordinary
// function per set (EngineKernels.h, RealFftKernels.h); the owner asks the processor once, when it
// is constructed, and keeps a pointer to the widest function it runs. The tests call every
// variant by name and skip, saying so, the ones the processor lacks.
//
// Fused multiply-adds: only the transform's AVX2 functions may use them. The transform filters
// the calibration noise, whose samples are put out and metered but have no reference reading; a
// rounding's difference between processors is inaudible there. The measurement loops publish the
// readings a user compares across machines and sessions: every variant evaluates the same
// operations in the same order, with every product rounded, so the SSE2 and the AVX2 loop (and
// the portable one, and the 32-bit build) read the same programme to the same bit. A fused
// multiply-add rounds once instead of twice, so the engine is compiled with -ffp-contract=off and
// its measurement loops never ask for FMA.
#pragma once

#if defined(__GNUC__) && (defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__)))
#define TVLM_X86 1
#else
#define TVLM_X86 0
#endif

enum class InstructionSet {
    portable,  // plain C++, any processor
    sse2,      // x86 with SSE2: the baseline of the x86 builds
    avx2,      // x86 with AVX2 and FMA
};

// Whether this processor runs the set (and this build has code for it).
bool processorHas(InstructionSet set);
InstructionSet widestInstructionSet();
const char* instructionSetName(InstructionSet set);
