#include "ModuleUnderTest.h"

#include <gtest/gtest.h>

#include <string>

const char* ModuleUnderTest::path() {
    static const std::string resolved = VstModule::besideProgram(TVLM_MODULE_PATH);
    return resolved.c_str();
}

VstModule& ModuleUnderTest::module() {
    static VstModule loaded;
    if (!loaded.isLoaded()) {
        EXPECT_TRUE(loaded.load(path())) << loaded.error();
    }
    return loaded;
}
