#include "APluginProgram.h"

#include <cstring>

APluginProgram::APluginProgram() : values{0.0f, 2.0f, 0.0f, 2.0f, 0.0f, 1.0f}, name{} {
    std::strcpy(name, "Init");
}
