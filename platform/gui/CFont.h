// The standard font ids; every one is drawn with the embedded sans-serif face at its own pixel size.
#pragma once

#include <cstdint>

namespace VSTGUI {

enum CFont : int32_t {
    kSystemFont = 0,
    kNormalFontVeryBig,
    kNormalFontBig,
    kNormalFont,
    kNormalFontSmall,
    kNormalFontSmaller,
    kNormalFontVerySmall,
    kSymbolFont,
    kNumStandardFonts
};

enum CTxtFace : int32_t { kNormalFace = 0, kBoldFace = 1, kItalicFace = 2, kUnderlineFace = 4 };

// Em height in pixels; unknown ids get the size of kNormalFont.
int32_t fontPixelSize(CFont font);

}  // namespace VSTGUI
