// One program slot: the six raw parameter values and the program name.
#pragma once

#include <atomic>
#include <cstddef>

constexpr int kNumParams = 6;
constexpr int kProgramNameSize = 24;

struct APluginProgram {
    APluginProgram();

    // The name, terminated, into text (at most kProgramNameSize bytes).
    void copyName(char* text) const;
    // The first length bytes of text (less than kProgramNameSize), terminated.
    void storeName(const char* text, std::size_t length);

    // A host may recall the program or restore a chunk from one thread (its audio or loader
    // thread) while another reads the program or the editor applies a change: every field is
    // atomic. A name read during a rename on another thread may mix the two; it is never torn
    // beyond that.
    std::atomic<float> values[kNumParams];
    std::atomic<char> name[kProgramNameSize];
};
