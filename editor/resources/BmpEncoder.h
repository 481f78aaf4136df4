// Windows BMP files as the module embeds them: 24 bits per pixel, bottom-up rows padded to four
// bytes, no compression, no palette.
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <vector>

class BmpEncoder {
public:
    static std::vector<std::uint8_t> encode(const Canvas& picture);
};
