#include "ModuleUnderTest.h"

#include <gtest/gtest.h>

const char* ModuleUnderTest::path() { return TVLM_MODULE_PATH; }

VstModule& ModuleUnderTest::module() {
    static VstModule loaded;
    if (!loaded.isLoaded()) {
        EXPECT_TRUE(loaded.load(path())) << loaded.error();
    }
    return loaded;
}
