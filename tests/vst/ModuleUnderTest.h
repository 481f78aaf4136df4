// The built plug-in module, loaded once per test process by path, as a host loads it.
#pragma once

#include "VstModule.h"

class ModuleUnderTest {
public:
    static const char* path();
    // Loaded on first use; a failure to load fails the calling test, not the process.
    static VstModule& module();
};
