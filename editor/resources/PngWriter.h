// Saves a picture as an 8-bit RGB PNG file (snapshots for people, never embedded).
#pragma once

#include "Canvas.h"

#include <string>

class PngWriter {
public:
    static void write(const std::string& path, const Canvas& picture);
};
