#include "BmpImage.h"

#include <stdexcept>

namespace {

std::uint32_t u16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t u32(const unsigned char* p) { return u16(p) | (u16(p + 2) << 16); }

}  // namespace

std::optional<BmpImage> BmpImage::parse(const unsigned char* data, std::size_t size, std::string& why) {
    auto fail = [&](const char* reason) {
        why = reason;
        return std::optional<BmpImage>{};
    };
    if (!data || size < 54) return fail("shorter than the two headers");
    if (data[0] != 'B' || data[1] != 'M') return fail("no BM signature");
    if (u32(data + 2) != size) return fail("file size field differs from the data size");
    const std::uint32_t offset = u32(data + 10);
    if (u32(data + 14) != 40) return fail("info header is not 40 bytes");
    const auto width = static_cast<std::int32_t>(u32(data + 18));
    const auto height = static_cast<std::int32_t>(u32(data + 22));
    if (u16(data + 26) != 1) return fail("planes is not 1");
    if (u16(data + 28) != 24) return fail("not 24 bits per pixel");
    if (u32(data + 30) != 0) return fail("compressed");
    if (u32(data + 46) != 0) return fail("has a palette");
    if (width <= 0 || height == 0 || width > 4096 || height > 4096 || height < -4096) return fail("bad dimensions");
    if (offset < 54) return fail("pixel data overlaps the headers");
    BmpImage img;
    img.width_ = width;
    img.height_ = height < 0 ? -height : height;
    img.bottomUp_ = height > 0;
    img.stride_ = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    const std::size_t bytes = img.stride_ * static_cast<std::size_t>(img.height_);
    const std::uint32_t imageSize = u32(data + 34);
    if (imageSize != 0 && imageSize != bytes) return fail("image size field is wrong");
    if (offset + bytes != size) return fail("pixel data does not fill the file exactly");
    img.pixels_ = data + offset;
    return img;
}

Pixel BmpImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside picture");
    const int row = bottomUp_ ? height_ - 1 - y : y;
    const unsigned char* p = pixels_ + static_cast<std::size_t>(row) * stride_ + static_cast<std::size_t>(x) * 3;
    return {p[2], p[1], p[0]};
}
