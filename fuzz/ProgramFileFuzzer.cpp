// Program files (.fxp) as a user's disk may hold them: any bytes. A file that parses must write
// back to bytes that parse to the same program, and applying it must keep every parameter in range.
#include <cstddef>
#include <cstdint>
#include <string>

#include "APlugin.h"
#include "ProgramFile.h"

namespace {

VstIntPtr host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static APlugin* effect = new APlugin(host);
    std::string why;
    const auto program = ProgramFile::fromBytes(data, size, &why);
    if (!program) {
        if (why.empty()) __builtin_trap();  // every refusal says why
        return 0;
    }
    const auto bytes = program->toBytes();
    const auto again = ProgramFile::fromBytes(bytes.data(), bytes.size(), nullptr);
    if (!again || again->values != program->values || again->name != program->name ||
        again->fxVersion != program->fxVersion)
        __builtin_trap();
    program->applyTo(*effect);
    const auto applied = ProgramFile::fromEffect(*effect);
    if (applied.values != program->values) __builtin_trap();
    return 0;
}
