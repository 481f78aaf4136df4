#include "HostCallback.h"

#include <cstdio>
#include <cstring>

std::atomic<int> HostCallback::counts[kCountedOpcodes] = {};

namespace {

int countSlot(VstInt32 opcode, int slots) { return opcode >= 0 && opcode < slots ? opcode : slots - 1; }

VstIntPtr copyText(void* ptr, const char* text) {
    if (!ptr) return 0;
    // Hosts hand 64-byte buffers for these strings.
    std::snprintf(static_cast<char*>(ptr), kVstMaxVendorStrLen, "%s", text);
    return 1;
}

}  // namespace

VstIntPtr TVLM_VST_CALL HostCallback::answer(AEffect* /*effect*/, VstInt32 opcode, VstInt32 /*index*/,
                                             VstIntPtr /*value*/, void* ptr, float /*opt*/) {
    counts[countSlot(opcode, kCountedOpcodes)].fetch_add(1, std::memory_order_relaxed);
    switch (opcode) {
        case audioMasterVersion: return kHostVersion;
        case audioMasterGetSampleRate: return static_cast<VstIntPtr>(kSampleRate);
        case audioMasterGetBlockSize: return kBlockSize;
        case audioMasterGetVendorString: return copyText(ptr, kVendor);
        case audioMasterGetProductString: return copyText(ptr, kProduct);
        case audioMasterGetVendorVersion: return kProductVersion;
        case audioMasterCanDo: {
            // Only what this host really does; everything else is "no".
            const char* text = static_cast<const char*>(ptr);
            return text && std::strcmp(text, "startStopProcess") == 0 ? 1 : 0;
        }
        // Automation, edits, idle, time info, window sizing, current id, process level: nothing to
        // record or show, so "not supported".
        default: return 0;
    }
}

int HostCallback::requestCount(VstInt32 opcode) {
    return counts[countSlot(opcode, kCountedOpcodes)].load(std::memory_order_relaxed);
}

void HostCallback::clearCounts() {
    for (auto& count : counts) count.store(0, std::memory_order_relaxed);
}
