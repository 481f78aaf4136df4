// A draw context on a picture of its own, later copied onto another context.
#pragma once

#include "CDrawContext.h"
#include "PixelSurface.h"

namespace VSTGUI {

class COffscreenContext : public CDrawContext {
public:
    // Starts filled with backgroundColor.
    COffscreenContext(CFrame* frame, int32_t width, int32_t height, const CColor backgroundColor = kBlackCColor);
    ~COffscreenContext() override;

    // Copies the destRect-sized region at srcOffset onto destRect of dest.
    void copyFrom(CDrawContext* dest, CRect destRect, CPoint srcOffset = CPoint(0, 0));

    CCoord getWidth() const { return pixels.width(); }
    CCoord getHeight() const { return pixels.height(); }
    const PixelSurface& getPixels() const { return pixels; }

private:
    PixelSurface pixels;
};

}  // namespace VSTGUI
