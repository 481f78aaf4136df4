#include "VstModule.h"

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

#if defined(_WIN32)
void* openLibrary(const std::string& path) { return reinterpret_cast<void*>(LoadLibraryA(path.c_str())); }
void closeLibrary(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
void* findSymbol(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
std::string libraryError() { return "system error " + std::to_string(GetLastError()); }
#else
void* openLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
void closeLibrary(void* handle) { dlclose(handle); }
void* findSymbol(void* handle, const char* name) { return dlsym(handle, name); }
std::string libraryError() {
    const char* text = dlerror();
    return text ? text : "unknown error";
}
#endif

}  // namespace

VstModule::~VstModule() { unload(); }

std::string VstModule::besideProgram(const std::string& path) {
#if defined(_WIN32)
    const bool absolute = (path.size() > 1 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
    if (absolute) return path;
    char program[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return path;
    std::string folder(program, length);
    folder.erase(folder.find_last_of("\\/") + 1);
    return folder + path;
#else
    return path;
#endif
}

bool VstModule::load(const std::string& path) {
    unload();
    lastError.clear();
    handle = openLibrary(path);
    if (!handle) {
        lastError = "cannot load " + path + ": " + libraryError();
        return false;
    }
    for (const char* name : {"VSTPluginMain", "main"}) {
        if (EntryProc proc = entryNamed(name)) {
            entryProc = proc;
            entrySymbol = name;
            return true;
        }
    }
    lastError = path + " exports neither VSTPluginMain nor main";
    unload();
    return false;
}

void VstModule::unload() {
    if (handle) closeLibrary(handle);
    handle = nullptr;
    entryProc = nullptr;
    entrySymbol.clear();
}

VstModule::EntryProc VstModule::entryNamed(const char* name) const {
    if (!handle) return nullptr;
    void* symbol = findSymbol(handle, name);
    // Object and function pointers share one representation on every platform a VST host runs.
    static_assert(sizeof(symbol) == sizeof(EntryProc));
    EntryProc proc = nullptr;
    std::memcpy(&proc, &symbol, sizeof(proc));
    return proc;
}

AEffect* VstModule::instantiate(audioMasterCallback callback) const {
    return entryProc ? entryProc(callback) : nullptr;
}
