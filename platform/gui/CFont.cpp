#include "CFont.h"

namespace VSTGUI {

int32_t fontPixelSize(CFont font) {
    switch (font) {
        case kSystemFont: return 12;
        case kNormalFontVeryBig: return 18;
        case kNormalFontBig: return 14;
        case kNormalFont: return 12;
        case kNormalFontSmall: return 11;
        case kNormalFontSmaller: return 10;
        case kNormalFontVerySmall: return 9;
        case kSymbolFont: return 13;
        case kNumStandardFonts: break;
    }
    return 12;
}

}  // namespace VSTGUI
