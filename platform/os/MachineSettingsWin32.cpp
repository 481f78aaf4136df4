#include "MachineSettings.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// The value from one registry view, or nothing when the key, the value or a fitting string is
// missing there.
std::optional<std::string> readFromView(REGSAM view, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, MachineSettings::kRegistryKey, 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return std::nullopt;
    char buffer[MachineSettings::kMaxValueBytes + 1] = {};
    DWORD type = 0;
    DWORD bytes = MachineSettings::kMaxValueBytes;  // one byte short of the buffer: room for the terminator
    const LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
    buffer[bytes < sizeof buffer ? bytes : MachineSettings::kMaxValueBytes] = 0;
    if (buffer[0] == 0) return std::nullopt;
    return std::string(buffer);
}

}  // namespace

// 64-bit Windows keeps two views of HKLM\SOFTWARE, one for 32-bit and one for 64-bit programs. The
// process's own view comes first; the other one is read too, so a 32-bit DLL finds a value an
// installer wrote for 64-bit programs and the other way round. (32-bit Windows has one view and
// ignores the flag.)
std::optional<std::string> MachineSettings::readSystemStore(const char* name) {
#if defined(_WIN64)
    constexpr REGSAM kOtherView = KEY_WOW64_32KEY;
#else
    constexpr REGSAM kOtherView = KEY_WOW64_64KEY;
#endif
    if (auto own = readFromView(0, name)) return own;
    return readFromView(kOtherView, name);
}
