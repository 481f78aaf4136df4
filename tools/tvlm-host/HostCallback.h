// The host's side of the callback: what an effect learns when it asks its host something.
// Answers a plain offline host: VST 2.4, 44100 Hz, 512-frame blocks, no time line, no window.
#pragma once

#include <atomic>

#include "VstAbi.h"

class HostCallback {
public:
    static constexpr VstIntPtr kHostVersion = kVstVersion;
    static constexpr float kSampleRate = 44100.0f;
    static constexpr VstInt32 kBlockSize = 512;
    static constexpr const char* kVendor = "Tarvelo Audio Engineering";
    static constexpr const char* kProduct = "tvlm-host";
    static constexpr VstIntPtr kProductVersion = 1;

    // The callback handed to the entry point; may be called from any thread.
    static VstIntPtr TVLM_VST_CALL answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                          float opt);

    // How often each request arrived since the last clear (requests past the table count as the last).
    static int requestCount(VstInt32 opcode);
    static void clearCounts();

private:
    static constexpr int kCountedOpcodes = 64;
    static std::atomic<int> counts[kCountedOpcodes];
};
