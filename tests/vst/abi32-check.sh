#!/bin/sh
# Usage: abi32-check.sh <c++ compiler> <source> <include dir>
# Compiles the layout check for 32-bit x86; exits 77 (skipped) when the compiler cannot target it.
cxx=$1 source=$2 include=$3
if ! printf '#include <cstdint>\nstatic_assert(sizeof(void*) == 4);\n' |
    "$cxx" -m32 -std=c++20 -fsyntax-only -x c++ - 2>/dev/null; then
    echo "SKIP: $cxx cannot compile for -m32 here (install g++-multilib)"
    exit 77
fi
if "$cxx" -m32 -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I "$include" "$source"; then
    echo "32-bit layout of VstAbi.h holds"
else
    echo "FAIL: the VST record layout does not hold for a 32-bit target"
    exit 1
fi
