// tvlm_artwork_snapshots: PNG views of the artwork for people to judge.
#include "ArtworkSet.h"
#include "BitmapId.h"
#include "FontFace.h"
#include "PngWriter.h"
#include "SnapshotComposer.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

void writePng(const std::string& path, const Canvas& picture) {
    VSTGUI::PixelSurface pixels(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb c = picture.pixel(x, y);
            pixels.setPixel(x, y, 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
        }
    if (!VSTGUI::PngWriter::write(pixels, path)) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tvlm_artwork_snapshots <font-dir> <out-dir>\n");
        return 2;
    }
    try {
        const std::string out = argv[2];
        const std::map<int, Canvas> art = ArtworkSet(argv[1]).paint();
        const FontFace regular(std::string(argv[1]) + "/LiberationSans-Regular.ttf");
        const SnapshotComposer composer(art, regular);
        const struct {
            MeterScale::Kind kind;
            const char* name;
        } scales[] = {{MeterScale::Kind::Plain, "plain"},
                      {MeterScale::Kind::K20, "k20"},
                      {MeterScale::Kind::K14, "k14"},
                      {MeterScale::Kind::K12, "k12"}};
        for (const auto& s : scales) {
            const Canvas window = composer.window(s.kind);
            writePng(out + "/window_" + s.name + ".png", window);
            writePng(out + "/window_" + s.name + "_x3.png", SnapshotComposer::enlarge(window, 3));
            // Close-ups at 4x of the top and the bottom of the window, where the small print is.
            for (const auto& [part, top, bottom] : {std::tuple{"top", 0, 200}, std::tuple{"bottom", 470, 645}}) {
                Canvas crop(window.width(), bottom - top);
                crop.draw(window, {0, top, window.width(), bottom}, 0, 0);
                writePng(out + "/window_" + s.name + "_" + part + "_x4.png", SnapshotComposer::enlarge(crop, 4));
            }
        }
        for (int id : {kBitmapWindow, kBitmapBackgroundPlain, kBitmapBackgroundK20, kBitmapBackgroundK14,
                       kBitmapBackgroundK12, kBitmapAbout})
            writePng(out + "/bitmap_" + std::to_string(id) + ".png", art.at(id));
        writePng(out + "/parts_x4.png", composer.partsSheet(4));
        writePng(out + "/bars_x2.png", composer.barSheet(2));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tvlm_artwork_snapshots: %s\n", e.what());
        return 1;
    }
    return 0;
}
