// The Windows DLL as Windows sees it: its export and import tables, its resources, and calls from a
// host whose compiler keeps the stack aligned to 4 bytes only.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "HostCallback.h"
#include "ModuleUnderTest.h"

namespace {

HMODULE moduleHandle() {
    VstModule::EntryProc entry = ModuleUnderTest::module().entryNamed("VSTPluginMain");
    if (!entry) return nullptr;
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(entry), &module);
    return module;
}

const IMAGE_NT_HEADERS* ntHeaders(HMODULE module) {
    const auto* base = reinterpret_cast<const unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    return reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
}

template <typename T>
const T* at(HMODULE module, DWORD rva) {
    return reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(module) + rva);
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

TEST(WindowsModule, ExportsExactlyTheTwoEntriesUndecoratedAtOneAddress) {
    const HMODULE module = moduleHandle();
    ASSERT_NE(module, nullptr);
    const IMAGE_DATA_DIRECTORY& dir = ntHeaders(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    ASSERT_NE(dir.VirtualAddress, 0u);
    const auto* exports = at<IMAGE_EXPORT_DIRECTORY>(module, dir.VirtualAddress);
    ASSERT_EQ(exports->NumberOfNames, 2u);
    ASSERT_EQ(exports->NumberOfFunctions, 2u);
    const auto* names = at<DWORD>(module, exports->AddressOfNames);
    const auto* ordinals = at<WORD>(module, exports->AddressOfNameOrdinals);
    const auto* functions = at<DWORD>(module, exports->AddressOfFunctions);
    std::set<std::string> seen;
    std::set<DWORD> addresses;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        seen.insert(at<char>(module, names[i]));
        addresses.insert(functions[ordinals[i]]);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"VSTPluginMain", "main"}));
    EXPECT_EQ(addresses.size(), 1u) << "main is VSTPluginMain under a second name";
}

TEST(WindowsModule, NeedsOnlyWindowsOwnDlls) {
    const HMODULE module = moduleHandle();
    ASSERT_NE(module, nullptr);
    const IMAGE_DATA_DIRECTORY& dir = ntHeaders(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    ASSERT_NE(dir.VirtualAddress, 0u);
    const std::set<std::string> system{"kernel32.dll", "user32.dll",   "gdi32.dll",  "advapi32.dll",
                                       "shell32.dll",  "comdlg32.dll", "msvcrt.dll", "ole32.dll"};
    std::vector<std::string> imported;
    for (const auto* d = at<IMAGE_IMPORT_DESCRIPTOR>(module, dir.VirtualAddress); d->Name != 0; ++d)
        imported.push_back(lower(at<char>(module, d->Name)));
    ASSERT_FALSE(imported.empty());
    for (const std::string& name : imported)
        EXPECT_TRUE(system.count(name)) << name << " is not a system DLL (the C++ runtime must be linked in)";
}

TEST(WindowsModule, CarriesItsVersionAndNames) {
    const char* path = ModuleUnderTest::path();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    ASSERT_GT(size, 0u) << "no version resource";
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00020000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00020000u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    const struct {
        const char* key;
        const char* value;
    } kStrings[] = {{"ProductName", "Tarvelo Meter"},
                    {"CompanyName", "Tarvelo Audio Engineering"},
                    {"ProductVersion", "2.0.0.0"},
                    {"FileVersion", "2.0.0.0"},
                    {"OriginalFilename", "TarveloMeter.dll"}};
    for (const auto& s : kStrings) {
        char* text = nullptr;
        const std::string query = std::string("\\StringFileInfo\\040904E4\\") + s.key;
        ASSERT_TRUE(VerQueryValueA(info.data(), query.c_str(), reinterpret_cast<void**>(&text), &length)) << s.key;
        EXPECT_STREQ(text, s.value) << s.key;
    }
}

// Windows' own loader reads every picture, at the size the editor's layout is built on.
TEST(WindowsModule, BitmapsAreWindowsBitmapResources) {
    const HMODULE module = moduleHandle();
    ASSERT_NE(module, nullptr);
    for (int id = 127; id <= 160; ++id) {
        HANDLE image = LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
        if (id < 128 || id > 159) {
            EXPECT_EQ(image, nullptr) << id;
            if (image) DeleteObject(image);
            continue;
        }
        ASSERT_NE(image, nullptr) << id;
        BITMAP bitmap{};
        ASSERT_EQ(GetObjectA(image, sizeof bitmap, &bitmap), static_cast<int>(sizeof bitmap)) << id;
        if (id == 128 || (id >= 134 && id <= 137) || id == 143) {
            EXPECT_EQ(bitmap.bmWidth, 157) << id;
            EXPECT_EQ(bitmap.bmHeight, 645) << id;
        } else if (id >= 138 && id <= 151 && id != 142 && id != 143) {
            EXPECT_EQ(bitmap.bmWidth, 11) << id;
            EXPECT_EQ(bitmap.bmHeight, 502) << id;
        }
        DeleteObject(image);
    }
}

#if defined(__i386__)

// Calls fn (cdecl) with count 32-bit arguments, the stack pointer at the call being `misalignment`
// bytes past a 16-byte boundary, as code from compilers that keep only 4-byte alignment leaves it.
extern "C" std::uint32_t tvlmCallMisaligned(const void* fn, const std::uint32_t* args, std::uint32_t count,
                                            std::uint32_t misalignment);
asm(R"(
    .text
    .globl _tvlmCallMisaligned
_tvlmCallMisaligned:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    movl 16(%ebp), %ecx
    movl 12(%ebp), %esi
    leal 0(,%ecx,4), %eax
    movl %esp, %edx
    subl %eax, %edx
    subl $32, %edx
    andl $-16, %edx
    addl 20(%ebp), %edx
    movl %edx, %esp
    movl %edx, %edi
    cld
    rep movsl
    call *8(%ebp)
    leal -8(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebp
    ret
)");

template <typename T>
std::uint32_t word(T value) {
    static_assert(sizeof(T) == 4);
    std::uint32_t w;
    std::memcpy(&w, &value, sizeof w);
    return w;
}

class MisalignedStack : public ::testing::TestWithParam<std::uint32_t> {
protected:
    std::uint32_t call(const void* fn, std::initializer_list<std::uint32_t> args) {
        const std::vector<std::uint32_t> words(args);
        return tvlmCallMisaligned(fn, words.data(), static_cast<std::uint32_t>(words.size()), GetParam());
    }
    VstIntPtr dispatch(AEffect* e, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f) {
        return static_cast<VstIntPtr>(call(reinterpret_cast<const void*>(e->dispatcher),
                                           {word(e), word(opcode), word(index), word(value), word(ptr), word(opt)}));
    }
};

// The whole life of an effect, every call entered with the stack off its 16-byte alignment: the
// module realigns wherever it needs to, and the audio still passes bit for bit.
TEST_P(MisalignedStack, WholeEffectLifePassesAudioBitForBit) {
    VstModule::EntryProc entry = ModuleUnderTest::module().entryNamed("VSTPluginMain");
    ASSERT_NE(entry, nullptr);
    auto* effect = reinterpret_cast<AEffect*>(
        call(reinterpret_cast<const void*>(entry), {word(reinterpret_cast<void*>(HostCallback::answer))}));
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->magic, kEffectMagic);
    dispatch(effect, effOpen);
    dispatch(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch(effect, effSetBlockSize, 0, 256);
    dispatch(effect, effMainsChanged, 0, 1);
    char name[64] = {};
    EXPECT_EQ(dispatch(effect, effGetEffectName, 0, 0, name), 1);
    EXPECT_STREQ(name, "Tarvelo Meter");

    constexpr int kFrames = 256;
    std::vector<float> inL(kFrames), inR(kFrames), outL(kFrames), outR(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        inL[static_cast<std::size_t>(i)] = 0.9f * std::sin(0.05f * static_cast<float>(i));
        inR[static_cast<std::size_t>(i)] = -0.5f * std::cos(0.11f * static_cast<float>(i));
    }
    float* ins[2] = {inL.data(), inR.data()};
    float* outs[2] = {outL.data(), outR.data()};
    for (int block = 0; block < 20; ++block) {
        std::fill(outL.begin(), outL.end(), 7.0f);
        std::fill(outR.begin(), outR.end(), 7.0f);
        call(reinterpret_cast<const void*>(effect->processReplacing),
             {word(effect), word(static_cast<float**>(ins)), word(static_cast<float**>(outs)), word(kFrames)});
        ASSERT_EQ(std::memcmp(outL.data(), inL.data(), sizeof(float) * kFrames), 0) << "block " << block;
        ASSERT_EQ(std::memcmp(outR.data(), inR.data(), sizeof(float) * kFrames), 0) << "block " << block;
    }
    dispatch(effect, effMainsChanged, 0, 0);
    dispatch(effect, effClose);
}

INSTANTIATE_TEST_SUITE_P(ByteOffsets, MisalignedStack, ::testing::Values(4u, 8u, 12u),
                         [](const auto& p) { return "Plus" + std::to_string(p.param); });

#endif

}  // namespace
