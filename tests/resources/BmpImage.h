// A strict reader for the embedded pictures: uncompressed 24-bit Windows BMP with a 40-byte info
// header and nothing else, as a file or as the packed DIB of a Windows BITMAP resource (the same
// without the file header). Anything off that format is refused with a reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct Pixel {
    int r, g, b;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

class BmpImage {
public:
    // Empty when the bytes are not such a file; `why` then says what is wrong.
    static std::optional<BmpImage> parse(const unsigned char* data, std::size_t size, std::string& why);
    static std::optional<BmpImage> parseDib(const unsigned char* data, std::size_t size, std::string& why);

    int width() const { return width_; }
    int height() const { return height_; }
    // Row 0 is the top of the picture whatever the file's row order.
    Pixel at(int x, int y) const;

private:
    // info: the 40-byte header; offset of the pixels from it.
    static std::optional<BmpImage> parseInfo(const unsigned char* info, std::size_t size, std::size_t offset,
                                             std::string& why);

    const unsigned char* pixels_ = nullptr;
    int width_ = 0, height_ = 0;
    std::size_t stride_ = 0;
    bool bottomUp_ = true;
};
