// A strict reader for the embedded pictures: uncompressed 24-bit Windows BMP with a 40-byte info
// header and nothing else. Anything off that format is refused with a reason.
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

    int width() const { return width_; }
    int height() const { return height_; }
    // Row 0 is the top of the picture whatever the file's row order.
    Pixel at(int x, int y) const;

private:
    const unsigned char* pixels_ = nullptr;
    int width_ = 0, height_ = 0;
    std::size_t stride_ = 0;
    bool bottomUp_ = true;
};
