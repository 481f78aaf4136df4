// A picture loaded from the module's bitmap resources by numeric id (or from BMP bytes). A
// resource that is missing or broken gives an empty bitmap (0 x 0) that draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "CColor.h"
#include "CRect.h"
#include "CReferenceCounter.h"
#include "PixelSurface.h"

namespace VSTGUI {

class CDrawContext;

class CBitmap : public CReferenceCounter {
public:
    explicit CBitmap(int32_t resourceID);
    CBitmap(const unsigned char* bmpData, std::size_t size);
    // A blank opaque black picture.
    CBitmap(int32_t width, int32_t height);
    ~CBitmap() override;

    // Copies the rect-sized region of the picture at offset onto rect.
    virtual void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0));
    // As draw, leaving out pixels of the transparent colour.
    virtual void drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0));

    CCoord getWidth() const { return pixelData.width(); }
    CCoord getHeight() const { return pixelData.height(); }
    bool isLoaded() const { return !pixelData.isEmpty(); }
    int32_t getResourceID() const { return resourceID; }
    bool hasAlpha() const { return alpha; }

    void setTransparentColor(const CColor& color) { transparentColor = color; }
    CColor getTransparentColor() const { return transparentColor; }

    const PixelSurface& getPixels() const { return pixelData; }
    PixelSurface& getPixels() { return pixelData; }

private:
    void load(const unsigned char* data, std::size_t size);

    int32_t resourceID = -1;
    PixelSurface pixelData;
    bool alpha = false;
    CColor transparentColor = kTransparentCColor;
};

}  // namespace VSTGUI
