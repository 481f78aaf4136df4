#include "MachineSettings.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

std::string& systemFileOverride() {
    static std::string file;
    return file;
}

// Settings lines stay short; anything longer cannot hold a fitting value.
constexpr std::size_t kMaxLineBytes = 1024;

}  // namespace

MachineSettings::MachineSettings() : file(systemFileOverride()) {}

MachineSettings::MachineSettings(std::string path) : file(std::move(path)) {}

void MachineSettings::overrideSystemFile(std::string path) { systemFileOverride() = std::move(path); }

std::optional<std::string> MachineSettings::readString(const char* name) const {
    if (!name || !*name) return std::nullopt;
    return file.empty() ? readSystemStore(name) : readFromFile(file, name);
}

std::optional<std::string> MachineSettings::readFromFile(const std::string& path, const char* name) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return std::nullopt;
    const std::size_t nameLength = std::strlen(name);
    std::optional<std::string> found;
    char line[kMaxLineBytes + 2];
    while (std::fgets(line, sizeof line, in)) {
        std::size_t length = std::strlen(line);
        if (length > 0 && line[length - 1] != '\n' && !std::feof(in)) {
            // Overlong line: skip the rest of it; it holds nothing usable.
            int c;
            while ((c = std::fgetc(in)) != EOF && c != '\n') {
            }
            continue;
        }
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = 0;
        if (line[0] == '#' || length <= nameLength || line[nameLength] != '=') continue;
        if (std::strncmp(line, name, nameLength) != 0) continue;
        const std::size_t valueLength = length - nameLength - 1;
        // The last entry for a name wins; an overlong one makes the name unusable, like a
        // registry value that does not fit its buffer.
        if (valueLength > kMaxValueBytes)
            found.reset();
        else
            found.emplace(line + nameLength + 1, valueLength);
    }
    std::fclose(in);
    if (found && found->empty()) return std::nullopt;
    return found;
}
