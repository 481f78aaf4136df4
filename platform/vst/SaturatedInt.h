// A host's float (or any level) as an integer: truncated toward zero and held inside the integer
// range, NaN giving 0, where a plain conversion of 3e38 or NaN is undefined.
#pragma once

#include <cstdint>
#include <limits>

inline std::int32_t saturatedInt(double value) {
    if (value != value) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
