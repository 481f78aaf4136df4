#include "TruePeakKernels.h"

float truePeakPortable(const double* x, int frames, const TruePeakFilter& filter, float peak) {
    return truePeakTail(x, 0, frames, filter, peak);
}

TruePeakKernel truePeakKernel(InstructionSet set) {
    switch (set) {
#if TVLM_X86
        case InstructionSet::avx2: return truePeakAvx2;
        case InstructionSet::sse2: return truePeakSse2;
#endif
        default: return truePeakPortable;
    }
}
