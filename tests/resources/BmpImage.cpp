#include "BmpImage.h"

#include <stdexcept>

namespace {

std::uint32_t u16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t u32(const unsigned char* p) { return u16(p) | (u16(p + 2) << 16); }

}  // namespace

std::optional<BmpImage> BmpImage::parse(const unsigned char* data, std::size_t size, std::string& why) {
    if (!data || size < 54) {
        why = "shorter than the two headers";
        return std::nullopt;
    }
    if (data[0] != 'B' || data[1] != 'M') {
        why = "no BM signature";
        return std::nullopt;
    }
    if (u32(data + 2) != size) {
        why = "file size field differs from the data size";
        return std::nullopt;
    }
    const std::uint32_t offset = u32(data + 10);
    if (offset < 54) {
        why = "pixel data overlaps the headers";
        return std::nullopt;
    }
    return parseInfo(data + 14, size - 14, offset - 14, why);
}

std::optional<BmpImage> BmpImage::parseDib(const unsigned char* data, std::size_t size, std::string& why) {
    if (!data || size < 40) {
        why = "shorter than the info header";
        return std::nullopt;
    }
    return parseInfo(data, size, 40, why);
}

std::optional<BmpImage> BmpImage::parseInfo(const unsigned char* info, std::size_t size, std::size_t offset,
                                            std::string& why) {
    auto fail = [&](const char* reason) {
        why = reason;
        return std::optional<BmpImage>{};
    };
    if (u32(info) != 40) return fail("info header is not 40 bytes");
    const auto width = static_cast<std::int32_t>(u32(info + 4));
    const auto height = static_cast<std::int32_t>(u32(info + 8));
    if (u16(info + 12) != 1) return fail("planes is not 1");
    if (u16(info + 14) != 24) return fail("not 24 bits per pixel");
    if (u32(info + 16) != 0) return fail("compressed");
    if (u32(info + 32) != 0) return fail("has a palette");
    if (width <= 0 || height == 0 || width > 4096 || height > 4096 || height < -4096) return fail("bad dimensions");
    BmpImage img;
    img.width_ = width;
    img.height_ = height < 0 ? -height : height;
    img.bottomUp_ = height > 0;
    img.stride_ = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    const std::size_t bytes = img.stride_ * static_cast<std::size_t>(img.height_);
    const std::uint32_t imageSize = u32(info + 20);
    if (imageSize != 0 && imageSize != bytes) return fail("image size field is wrong");
    if (offset + bytes != size) return fail("pixel data does not fill the file exactly");
    img.pixels_ = info + offset;
    return img;
}

Pixel BmpImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside picture");
    const int row = bottomUp_ ? height_ - 1 - y : y;
    const unsigned char* p = pixels_ + static_cast<std::size_t>(row) * stride_ + static_cast<std::size_t>(x) * 3;
    return {p[2], p[1], p[0]};
}
