// One program of the effect as a standard VST 2 program file (.fxp): big-endian, 'CcnK' /
// 'FxCk', version 1, the effect's id and version, the six raw parameter values and a 28-byte
// name. Reading validates everything before anything is applied, so a bad file changes nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "APluginProgram.h"

class APlugin;

class ProgramFile {
public:
    static constexpr std::size_t kNameBytes = 28;
    static constexpr std::size_t kHeaderBytes = 56;
    static constexpr std::size_t kFileBytes = kHeaderBytes + 4 * kNumParams;
    static constexpr std::int32_t kEffectId = ('T' << 24) | ('V' << 16) | ('L' << 8) | 'M';

    std::array<float, kNumParams> values{};
    std::string name;  // at most kNameBytes - 1 bytes are kept
    std::int32_t fxVersion = 0;

    // The effect's current values, stored program name and version.
    static ProgramFile fromEffect(APlugin& effect);
    // Every value through applyParameter, in index order, then the program name.
    void applyTo(APlugin& effect) const;

    std::vector<unsigned char> toBytes() const;
    // Nothing, with the reason in whyNot, unless the bytes are a valid program of this effect.
    static std::optional<ProgramFile> fromBytes(const unsigned char* data, std::size_t size, std::string* whyNot);

    // Writes a temporary file beside the file and renames it over, so an interrupted save never
    // leaves a half-written program behind. A symbolic link is followed: its target, in the
    // target's folder, gets the program and keeps its permissions. Folders and other files that
    // are not regular are refused.
    bool writeFile(const std::string& path, std::string* whyNot) const;
    // Reads only a regular file of at most kFileBytes; anything else (a folder, a FIFO, a device,
    // a longer file) is refused without reading.
    static std::optional<ProgramFile> readFile(const std::string& path, std::string* whyNot);
};
