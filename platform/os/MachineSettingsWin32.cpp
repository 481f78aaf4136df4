#include "MachineSettings.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

std::optional<std::string> MachineSettings::readSystemStore(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    char buffer[kMaxValueBytes + 1] = {};
    DWORD type = 0;
    DWORD bytes = kMaxValueBytes;  // one byte short of the buffer: room for the terminator
    const LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
    buffer[bytes < sizeof buffer ? bytes : kMaxValueBytes] = 0;
    if (buffer[0] == 0) return std::nullopt;
    return std::string(buffer);
}
