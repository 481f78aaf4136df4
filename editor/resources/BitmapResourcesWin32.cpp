// The editor's pictures as the module's own BITMAP resources (the generated bitmaps.rc, compiled
// with windres), found by numeric id with FindResource in the module this code is linked into.
#include "BitmapResources.h"

#include <array>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

constexpr int kFirstId = 128;
constexpr int kLastId = 159;

HMODULE thisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&thisModule), &module);
    return module;
}

using Table = std::array<VSTGUI::BitmapResource, kLastId - kFirstId + 1>;

// Resources stay mapped as long as the module, so the table is looked up once.
Table lookUpAll() {
    Table table{};
    const HMODULE module = thisModule();
    for (int id = kFirstId; id <= kLastId; ++id) {
        VSTGUI::BitmapResource& entry = table[static_cast<std::size_t>(id - kFirstId)];
        entry.id = id;
        entry.packedDib = true;
        HRSRC found =
            module ? FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */) : nullptr;
        HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
        const void* bytes = loaded ? LockResource(loaded) : nullptr;
        if (!bytes) continue;
        entry.data = static_cast<const unsigned char*>(bytes);
        entry.size = SizeofResource(module, found);
    }
    return table;
}

}  // namespace

const VSTGUI::BitmapResource* VSTGUI::findBitmapResource(int id) {
    static const Table table = lookUpAll();
    if (id < kFirstId || id > kLastId) return nullptr;
    const BitmapResource& entry = table[static_cast<std::size_t>(id - kFirstId)];
    return entry.data ? &entry : nullptr;
}
