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
    // Lines are taken by their real length, so a NUL byte inside one is just a byte of it.
    std::string line;
    bool overlong = false;
    bool atEnd = false;
    while (!atEnd) {
        const int c = std::fgetc(in);
        atEnd = c == EOF;
        if (!atEnd && c != '\n') {
            if (line.size() < kMaxLineBytes)
                line.push_back(static_cast<char>(c));
            else
                overlong = true;  // holds nothing usable; its rest is dropped
            continue;
        }
        if (!overlong) {
            while (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line[0] != '#' && line.size() > nameLength && line[nameLength] == '=' &&
                line.compare(0, nameLength, name) == 0) {
                const std::size_t valueLength = line.size() - nameLength - 1;
                // The last entry for a name wins; an overlong value, or one with a NUL byte that no
                // path can hold, makes the name unusable, like a registry value that does not fit.
                if (valueLength > kMaxValueBytes || line.find('\0', nameLength + 1) != std::string::npos)
                    found.reset();
                else
                    found.emplace(line, nameLength + 1, valueLength);
            }
        }
        line.clear();
        overlong = false;
    }
    std::fclose(in);
    if (found && found->empty()) return std::nullopt;
    return found;
}
