// The tags of the editor's controls, by which valueChanged tells them apart. The controls that
// follow parameters carry the parameter's index; 5 and 6 are not used. Bar meters and readouts have
// no listener and no tag of their own.
#pragma once

#include <cstdint>

#include "ParameterIndex.h"

enum ControlTag : std::int32_t {
    kTagCalibration = kParamCalibration,
    kTagOvers = kParamOvers,
    kTagKMode = kParamKxx,
    kTagMethod = kParamMethod,
    kTagPeakHold = kParamPeakhold,
    kTagOptionsMenu = 7,
    kTagAbout = 8,
    kTagClipLampLeft = 9,
    kTagClipLampRight = 10,
    kTagCorrelationLeds = 11,
};
