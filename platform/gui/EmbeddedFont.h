// The font file compiled into the module by the build (generated source).
#pragma once

#include <cstddef>

namespace VSTGUI {

extern const unsigned char kEmbeddedFontData[];
extern const std::size_t kEmbeddedFontSize;

}  // namespace VSTGUI
