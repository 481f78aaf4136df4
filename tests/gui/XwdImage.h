// Screenshots of one window through xwd, read back into a surface.
#pragma once

#include <cstdint>
#include <string>

#include "PixelSurface.h"

namespace tvlm_test {

// Runs xwd on the window of the current DISPLAY; false when xwd fails or its file cannot be read.
bool captureWindow(unsigned long windowId, VSTGUI::PixelSurface& out);
// Reads a ZPixmap XWD file of 16, 24 or 32 bits per pixel with a TrueColor layout.
bool readXwd(const std::string& path, VSTGUI::PixelSurface& out);

}  // namespace tvlm_test
