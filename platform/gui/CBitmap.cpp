#include "CBitmap.h"

#include "BitmapResources.h"
#include "BmpDecoder.h"
#include "CDrawContext.h"

namespace VSTGUI {

CBitmap::CBitmap(int32_t id) : resourceID(id) {
    const BitmapResource* resource = findBitmapResource(id);
    if (resource && resource->packedDib) {
        if (!BmpDecoder::decodeDib(resource->data, resource->size, pixelData, &alpha)) alpha = false;
    } else if (resource) {
        load(resource->data, resource->size);
    }
}

CBitmap::CBitmap(const unsigned char* bmpData, std::size_t size) { load(bmpData, size); }

CBitmap::CBitmap(int32_t width, int32_t height) : pixelData(width, height) {}

CBitmap::~CBitmap() = default;

void CBitmap::load(const unsigned char* data, std::size_t size) {
    if (!BmpDecoder::decode(data, size, pixelData, &alpha)) alpha = false;
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    if (!context || !isLoaded()) return;
    context->drawSurface(pixelData, rect, offset, alpha);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    if (!context || !isLoaded()) return;
    const uint32_t key = transparentColor.toArgb();
    context->drawSurface(pixelData, rect, offset, alpha, &key);
}

}  // namespace VSTGUI
