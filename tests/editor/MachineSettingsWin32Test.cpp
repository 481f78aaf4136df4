// The help setting from the registry, in both views of 64-bit Windows (the tests run under Wine's
// 64-bit prefix for the 32-bit and the 64-bit build alike). One test, so no other process of the
// suite writes the key at the same time.
#include "MachineSettings.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <optional>
#include <string>

namespace {

constexpr REGSAM kView32 = KEY_WOW64_32KEY;
constexpr REGSAM kView64 = KEY_WOW64_64KEY;

void removeKey(REGSAM view) { RegDeleteKeyExA(HKEY_LOCAL_MACHINE, MachineSettings::kRegistryKey, view, 0); }

void writeValue(REGSAM view, DWORD type, const std::string& bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, MachineSettings::kRegistryKey, 0, nullptr, 0, KEY_WRITE | view,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "Help_file", 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

std::string sz(const std::string& text) { return text + '\0'; }

struct Case {
    const char* name;
    std::optional<std::string> in32, in64;  // REG_SZ data written to each view, terminator included
    DWORD type;
    std::optional<std::string> expected;
};

TEST(MachineSettingsRegistry, ReadsTheHelpFileFromEitherViewOwnViewFirst) {
#if defined(_WIN64)
    const char* own = "C:\\64\\manual.html";
    const char* other = "C:\\32\\manual.html";
    const bool ownIs64 = true;
#else
    const char* own = "C:\\32\\manual.html";
    const char* other = "C:\\64\\manual.html";
    const bool ownIs64 = false;
#endif
    auto pick = [&](bool want64, const char* text) { return want64 == ownIs64 ? sz(own) : sz(text); };
    const std::string longest(MachineSettings::kMaxValueBytes - 1, 'x');  // with its terminator: 255 bytes
    const Case cases[] = {
        {"nothing", std::nullopt, std::nullopt, REG_SZ, std::nullopt},
        {"32-bit view only", pick(false, other), std::nullopt, REG_SZ, ownIs64 ? other : own},
        {"64-bit view only", std::nullopt, pick(true, other), REG_SZ, ownIs64 ? own : other},
        {"both: the process's own view", pick(false, other), pick(true, other), REG_SZ, own},
        {"expandable string", sz("C:\\e.html"), std::nullopt, REG_EXPAND_SZ, "C:\\e.html"},
        {"longest that fits", sz(longest), std::nullopt, REG_SZ, longest},
        {"one byte too long", sz(longest + "x"), std::nullopt, REG_SZ, std::nullopt},
        {"empty", sz(""), std::nullopt, REG_SZ, std::nullopt},
        {"not a string", std::string("\x01\x00\x00\x00", 4), std::nullopt, REG_DWORD, std::nullopt},
    };
    for (const Case& c : cases) {
        removeKey(kView32);
        removeKey(kView64);
        if (c.in32) writeValue(kView32, c.type, *c.in32);
        if (c.in64) writeValue(kView64, c.type, *c.in64);
        EXPECT_EQ(MachineSettings().helpFile(), c.expected) << c.name;
    }
    removeKey(kView32);
    removeKey(kView64);
}

}  // namespace
