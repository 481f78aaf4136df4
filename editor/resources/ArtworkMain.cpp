// tvlm_artwork: paints the editor's pictures, writes each as <bmp-dir>/bitmap_<id>.bmp with a
// resource script <bmp-dir>/bitmaps.rc naming them, and writes the source that embeds them.
#include "ArtworkSet.h"
#include "BmpEncoder.h"
#include "ResourceSourceWriter.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tvlm_artwork <font-dir> <bmp-dir> <source.cpp>\n");
        return 2;
    }
    try {
        const ArtworkSet artwork(argv[1]);
        std::map<int, std::vector<std::uint8_t>> files;
        for (const auto& [id, picture] : artwork.paint()) {
            files[id] = BmpEncoder::encode(picture);
            const std::string path = std::string(argv[2]) + "/bitmap_" + std::to_string(id) + ".bmp";
            std::ofstream bmp(path, std::ios::binary | std::ios::trunc);
            bmp.write(reinterpret_cast<const char*>(files[id].data()), static_cast<std::streamsize>(files[id].size()));
            if (!bmp) throw std::runtime_error("cannot write " + path);
        }
        ResourceSourceWriter::write(argv[3], files);
        ResourceSourceWriter::writeResourceScript(std::string(argv[2]) + "/bitmaps.rc", argv[2], files);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tvlm_artwork: %s\n", e.what());
        return 1;
    }
    return 0;
}
