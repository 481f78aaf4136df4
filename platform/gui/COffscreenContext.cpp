#include "COffscreenContext.h"

namespace VSTGUI {

COffscreenContext::COffscreenContext(CFrame* ownerFrame, int32_t width, int32_t height, const CColor backgroundColor)
    : CDrawContext(ownerFrame, &pixels), pixels(width, height, backgroundColor.toArgb()) {
    resetClipRect();
}

COffscreenContext::~COffscreenContext() = default;

void COffscreenContext::copyFrom(CDrawContext* dest, CRect destRect, CPoint srcOffset) {
    if (!dest) return;
    dest->drawSurface(pixels, destRect, srcOffset);
}

}  // namespace VSTGUI
