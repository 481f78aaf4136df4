#include "PngWriter.h"

namespace VSTGUI {

bool PngWriter::write(const PixelSurface&, const std::string&) { return false; }

bool PngWriter::read(const std::string&, PixelSurface& out) {
    out.resize(0, 0);
    return false;
}

}  // namespace VSTGUI
