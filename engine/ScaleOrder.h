// The four meter scales are counted in two orders. The "Kxx" parameter, the editor's buttons and
// the pictures count them plain, K20, K14, K12 (Scale below); the engine's kMode and its scale
// tables count them K12, K14, K20, plain. This is the one conversion between the two.
#pragma once

namespace ScaleOrder {

// In "Kxx" order: the parameter's whole value.
enum Scale : int { kPlain = 0, kK20 = 1, kK14 = 2, kK12 = 3 };
constexpr int kScales = 4;

// Either way the conversion is its own inverse: 3 - n (in the caller's integer type, so a wide
// type can take any parameter value without overflow).
template <class Int>
constexpr Int kModeOf(Int scale) {
    return 3 - scale;
}
template <class Int>
constexpr Int scaleOf(Int kMode) {
    return 3 - kMode;
}

}  // namespace ScaleOrder
