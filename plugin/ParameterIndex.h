// The six parameters' indices, as the host, the program files and the engine number them; the
// controls that follow parameters 0 to 4 carry the same numbers as tags.
#pragma once

#include "VstAbi.h"

enum ParameterIndex : VstInt32 {
    kParamCalibration = 0,
    kParamOvers = 1,
    kParamKxx = 2,
    kParamMethod = 3,
    kParamPeakhold = 4,
    kParamNoiseType = 5,
};
