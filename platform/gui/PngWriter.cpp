#include "PngWriter.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace VSTGUI {

namespace {

// The surfaces keep 0xAARRGGBB words; libpng's simplified interface works on bytes R, G, B, A.
std::vector<png_byte> toRgba(const PixelSurface& surface) {
    std::vector<png_byte> bytes(static_cast<std::size_t>(surface.width()) * static_cast<std::size_t>(surface.height()) *
                                4);
    png_byte* out = bytes.data();
    for (int32_t y = 0; y < surface.height(); ++y) {
        const uint32_t* in = surface.row(y);
        for (int32_t x = 0; x < surface.width(); ++x, out += 4) {
            out[0] = static_cast<png_byte>(in[x] >> 16);
            out[1] = static_cast<png_byte>(in[x] >> 8);
            out[2] = static_cast<png_byte>(in[x]);
            out[3] = static_cast<png_byte>(in[x] >> 24);
        }
    }
    return bytes;
}

}  // namespace

bool PngWriter::write(const PixelSurface& surface, const std::string& path) {
    if (surface.isEmpty()) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.width());
    image.height = static_cast<png_uint_32>(surface.height());
    image.format = PNG_FORMAT_RGBA;
    const std::vector<png_byte> bytes = toRgba(surface);
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

bool PngWriter::read(const std::string& path, PixelSurface& out) {
    out.resize(0, 0);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    if (image.width == 0 || image.height == 0 || image.width > 32768 || image.height > 32768) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.resize(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height));
    const png_byte* in = bytes.data();
    for (int32_t y = 0; y < out.height(); ++y) {
        uint32_t* line = out.row(y);
        for (int32_t x = 0; x < out.width(); ++x, in += 4)
            line[x] = (static_cast<uint32_t>(in[3]) << 24) | (static_cast<uint32_t>(in[0]) << 16) |
                      (static_cast<uint32_t>(in[1]) << 8) | in[2];
    }
    png_image_free(&image);
    return true;
}

}  // namespace VSTGUI
