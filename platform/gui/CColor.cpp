#include "CColor.h"

namespace VSTGUI {

uint32_t CColor::toArgb() const {
    return (static_cast<uint32_t>(alpha) << 24) | (static_cast<uint32_t>(red) << 16) |
           (static_cast<uint32_t>(green) << 8) | static_cast<uint32_t>(blue);
}

CColor CColor::fromArgb(uint32_t argb) {
    return CColor{static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
                  static_cast<uint8_t>(argb >> 24)};
}

}  // namespace VSTGUI
