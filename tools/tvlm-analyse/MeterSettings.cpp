#include "MeterSettings.h"

const char* MeterSettings::scaleName() const {
    switch (static_cast<int>(kxx)) {
        case 1: return "K20";
        case 2: return "K14";
        case 3: return "K12";
        default: return "plain";
    }
}
