// Session chunks as a host hands them back: any bytes through effSetChunk on the AEffect record,
// as a bank and as a program. A refused chunk changes nothing; an accepted one is what the next
// effGetChunk gives back, with calibration off (a session never opens with noise on).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "APlugin.h"
#include "ProgramFile.h"

namespace {

VstIntPtr host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

std::vector<unsigned char> currentChunk(AEffect* e, VstInt32 asProgram) {
    void* data = nullptr;
    const VstIntPtr size = e->dispatcher(e, effGetChunk, asProgram, 0, &data, 0.0f);
    if (size < 0 || (size > 0 && !data)) __builtin_trap();
    const auto* bytes = static_cast<const unsigned char*>(data);
    return size > 0 ? std::vector<unsigned char>(bytes, bytes + size) : std::vector<unsigned char>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static AEffect* e = [] {
        AudioEffect* effect = createEffectInstance(host);
        return effect ? effect->getAeffect() : nullptr;
    }();
    if (!e) __builtin_trap();
    const VstInt32 asProgram = size > 0 && (data[0] & 1) ? 1 : 0;
    const std::vector<unsigned char> before = currentChunk(e, asProgram);
    // The host's copy: the effect may keep no pointer into it.
    std::vector<unsigned char> given(data, data + size);
    const VstIntPtr accepted =
        e->dispatcher(e, effSetChunk, asProgram, static_cast<VstIntPtr>(given.size()), given.data(), 0.0f);
    if (!given.empty()) std::memset(given.data(), 0xA5, given.size());
    const std::vector<unsigned char> after = currentChunk(e, asProgram);
    if (!accepted) {
        if (after != before) __builtin_trap();
        return 0;
    }
    const auto stored = ProgramFile::fromBytes(data, size, nullptr);
    const auto back = ProgramFile::fromBytes(after.data(), after.size(), nullptr);
    if (!stored || !back) __builtin_trap();
    auto expected = stored->values;
    expected[kParamCalibration] = 0.0f;
    if (back->values != expected) __builtin_trap();
    return 0;
}
