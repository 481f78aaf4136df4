// Settings that belong to the machine rather than to a program: written by the installer, read
// by the plug-in, never changed by it. On Linux a key=value file in /etc; on Windows a string
// value under HKEY_LOCAL_MACHINE.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

class MachineSettings {
public:
    // Longest value the plug-in accepts, in bytes; a longer one is treated as missing.
    static constexpr std::size_t kMaxValueBytes = 255;

    // Linux: where the installer writes the settings file.
    static constexpr const char* kSystemFile = "/etc/tarvelo/tarvelo-meter.conf";
    // Windows: key under HKEY_LOCAL_MACHINE holding the string values.
    static constexpr const char* kRegistryKey = "SOFTWARE\\Tarvelo\\Tarvelo Meter VST";

    // Reads the machine's settings (kSystemFile, or the registry key).
    MachineSettings();
    // Reads a settings file at another place (tests, staged installs).
    explicit MachineSettings(std::string file);

    // The value stored under name, or nothing when the store, the name or a fitting value is
    // missing.
    std::optional<std::string> readString(const char* name) const;

    // Full path of the user manual the "Help" entry opens.
    std::optional<std::string> helpFile() const { return readString("Help_file"); }

    // Process-wide replacement of the system store for the default-constructed reader; empty
    // restores it. User-interface thread only.
    static void overrideSystemFile(std::string file);

private:
    static std::optional<std::string> readFromFile(const std::string& path, const char* name);
    // The platform's own store: kSystemFile on Linux, the registry on Windows.
    static std::optional<std::string> readSystemStore(const char* name);

    std::string file;  // empty: the platform's system store
};
