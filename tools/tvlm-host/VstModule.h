// A plug-in module loaded at run time, the way a host finds it: by path, never linked in.
// Resolves the VST 2.4 entry (VSTPluginMain, or main for older modules).
#pragma once

#include <string>

#include "VstAbi.h"

class VstModule {
public:
    using EntryProc = AEffect*(TVLM_VST_CALL*)(audioMasterCallback);

    VstModule() = default;
    ~VstModule();

    VstModule(const VstModule&) = delete;
    VstModule& operator=(const VstModule&) = delete;

    // False with error() telling why when the file cannot be loaded or has no entry.
    bool load(const std::string& path);
    void unload();

    bool isLoaded() const { return handle != nullptr; }
    EntryProc entry() const { return entryProc; }
    // Name the entry was found under: "VSTPluginMain" or "main".
    const std::string& entryName() const { return entrySymbol; }
    const std::string& error() const { return lastError; }

    // The entry under one particular exported name, or null.
    EntryProc entryNamed(const char* name) const;

    // Where a module path given to the program points: on Windows a relative path is taken from the
    // folder of the running program (the build names modules relative to its programs), elsewhere
    // the path is used as it is.
    static std::string besideProgram(const std::string& path);

    // A new effect from the entry, or null (also null when no module is loaded).
    AEffect* instantiate(audioMasterCallback callback) const;

private:
    void* handle = nullptr;
    EntryProc entryProc = nullptr;
    std::string entrySymbol;
    std::string lastError;
};
