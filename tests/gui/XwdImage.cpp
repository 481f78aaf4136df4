#include "XwdImage.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace tvlm_test {

namespace {

uint32_t be32(const std::vector<unsigned char>& b, std::size_t at) {
    return (static_cast<uint32_t>(b[at]) << 24) | (static_cast<uint32_t>(b[at + 1]) << 16) |
           (static_cast<uint32_t>(b[at + 2]) << 8) | b[at + 3];
}

uint32_t channel(uint32_t pixel, uint32_t mask) {
    if (!mask) return 0;
    int low = 0;
    while (!((mask >> low) & 1u)) ++low;
    const uint32_t max = mask >> low;
    return (((pixel & mask) >> low) * 255u + max / 2) / max;
}

}  // namespace

bool readXwd(const std::string& path, VSTGUI::PixelSurface& out) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (b.size() < 100) return false;
    const uint32_t headerSize = be32(b, 0);
    const uint32_t format = be32(b, 8);
    const auto width = static_cast<int32_t>(be32(b, 16));
    const auto height = static_cast<int32_t>(be32(b, 20));
    const uint32_t byteOrder = be32(b, 28);
    const uint32_t bitsPerPixel = be32(b, 44);
    const uint32_t bytesPerLine = be32(b, 48);
    const uint32_t redMask = be32(b, 56), greenMask = be32(b, 60), blueMask = be32(b, 64);
    const uint32_t colours = be32(b, 76);
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24 && bitsPerPixel != 16) || width <= 0 || height <= 0)
        return false;
    const std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
    if (start + static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height) > b.size()) return false;
    out.resize(width, height);
    const std::size_t step = bitsPerPixel / 8;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const std::size_t at =
                start + static_cast<std::size_t>(y) * bytesPerLine + static_cast<std::size_t>(x) * step;
            uint32_t pixel = 0;
            for (std::size_t k = 0; k < step; ++k) {
                const uint32_t byte = b[at + k];
                pixel |= byteOrder == 0 ? byte << (8 * k) : byte << (8 * (step - 1 - k));
            }
            out.setPixel(x, y,
                         0xFF000000u | (channel(pixel, redMask) << 16) | (channel(pixel, greenMask) << 8) |
                             channel(pixel, blueMask));
        }
    return true;
}

bool captureWindow(unsigned long windowId, VSTGUI::PixelSurface& out) {
    char path[] = "/tmp/tvlm_gui_xwd_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return false;
    close(fd);
    const std::string command = "xwd -silent -id " + std::to_string(windowId) + " -out " + path;
    const bool ok = std::system(command.c_str()) == 0 && readXwd(path, out);
    std::remove(path);
    return ok;
}

}  // namespace tvlm_test
