#include "InstructionSet.h"

bool processorHas(InstructionSet set) {
    switch (set) {
        case InstructionSet::portable: return true;
#if TVLM_X86
        case InstructionSet::sse2: __builtin_cpu_init(); return __builtin_cpu_supports("sse2");
        case InstructionSet::avx2:
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
        default: return false;
#endif
    }
    return false;
}

InstructionSet widestInstructionSet() {
    if (processorHas(InstructionSet::avx2)) return InstructionSet::avx2;
    if (processorHas(InstructionSet::sse2)) return InstructionSet::sse2;
    return InstructionSet::portable;
}

const char* instructionSetName(InstructionSet set) {
    switch (set) {
        case InstructionSet::sse2: return "SSE2";
        case InstructionSet::avx2: return "AVX2";
        default: return "portable";
    }
}
