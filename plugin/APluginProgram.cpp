#include "APluginProgram.h"

APluginProgram::APluginProgram() : values{0.0f, 2.0f, 0.0f, 2.0f, 0.0f, 1.0f}, name{} { storeName("Init", 4); }

void APluginProgram::copyName(char* text) const {
    // Up to the terminator only: hosts' buffers hold the name and no more is promised.
    for (int i = 0; i < kProgramNameSize - 1; ++i)
        if ((text[i] = name[i].load(std::memory_order_relaxed)) == 0) return;
    text[kProgramNameSize - 1] = 0;
}

void APluginProgram::storeName(const char* text, std::size_t length) {
    if (length > kProgramNameSize - 1) length = kProgramNameSize - 1;
    for (std::size_t i = 0; i < kProgramNameSize; ++i)
        name[i].store(i < length ? text[i] : 0, std::memory_order_relaxed);
}
