#include "MachineSettings.h"

std::optional<std::string> MachineSettings::readSystemStore(const char* name) {
    return readFromFile(kSystemFile, name);
}
