#include "FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <cmath>
#include <stdexcept>
#include <vector>

struct FontFace::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

namespace {

// Code points of a UTF-8 string; malformed bytes are dropped.
std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

void check(FT_Error e, const char* what) {
    if (e) throw std::runtime_error(std::string("FreeType: ") + what);
}

}  // namespace

FontFace::FontFace(const std::string& path) : ft_(new Library) {
    try {
        check(FT_Init_FreeType(&ft_->library), "init");
        // The classic interpreter snaps stems in both directions: sharper at 7 to 12 pixels.
        FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
        FT_Property_Set(ft_->library, "truetype", "interpreter-version", &interpreter);
        check(FT_New_Face(ft_->library, path.c_str(), 0, &ft_->face), ("cannot open font " + path).c_str());
    } catch (...) {
        if (ft_->library) FT_Done_FreeType(ft_->library);
        delete ft_;
        throw;
    }
}

FontFace::~FontFace() {
    FT_Done_Face(ft_->face);
    FT_Done_FreeType(ft_->library);
    delete ft_;
}

int FontFace::textWidth(std::string_view text, int px, int tracking) const {
    check(FT_Set_Pixel_Sizes(ft_->face, 0, static_cast<FT_UInt>(px)), "size");
    long width = 0;
    const std::vector<char32_t> cps = decode(text);
    for (char32_t cp : cps) {
        check(FT_Load_Char(ft_->face, cp, FT_LOAD_DEFAULT), "glyph");
        width += ft_->face->glyph->advance.x;
    }
    if (!cps.empty()) width += static_cast<long>(tracking) * 64 * static_cast<long>(cps.size() - 1);
    return static_cast<int>((width + 32) >> 6);
}

int FontFace::capHeight(int px) const {
    check(FT_Set_Pixel_Sizes(ft_->face, 0, static_cast<FT_UInt>(px)), "size");
    check(FT_Load_Char(ft_->face, 'H', FT_LOAD_RENDER), "glyph");
    return ft_->face->glyph->bitmap_top;
}

void FontFace::draw(Canvas& canvas, int x, int baseline, std::string_view text, int px, Rgb colour,
                    int tracking) const {
    check(FT_Set_Pixel_Sizes(ft_->face, 0, static_cast<FT_UInt>(px)), "size");
    long pen = static_cast<long>(x) << 6;
    for (char32_t cp : decode(text)) {
        check(FT_Load_Char(ft_->face, cp, FT_LOAD_RENDER), "glyph");
        const FT_GlyphSlot g = ft_->face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        const int gx = static_cast<int>((pen + 32) >> 6) + g->bitmap_left;
        const int gy = baseline - g->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row) {
            for (unsigned col = 0; col < bm.width; ++col) {
                const unsigned char cov = bm.buffer[static_cast<long>(row) * bm.pitch + col];
                // A mild gamma lift keeps light strokes on the dark panel from looking thin.
                const double a = std::pow(cov / 255.0, 0.8);
                canvas.blend(gx + static_cast<int>(col), gy + static_cast<int>(row), colour, a);
            }
        }
        pen += g->advance.x + tracking * 64;
    }
}

void FontFace::drawCentered(Canvas& canvas, double centerX, double centerY, std::string_view text, int px, Rgb colour,
                            int tracking) const {
    const int w = textWidth(text, px, tracking);
    const int x = static_cast<int>(std::floor(centerX - w / 2.0 + 0.5));
    const int baseline = static_cast<int>(std::floor(centerY + capHeight(px) / 2.0 + 0.5));
    draw(canvas, x, baseline, text, px, colour, tracking);
}

void FontFace::drawRight(Canvas& canvas, int right, double centerY, std::string_view text, int px, Rgb colour) const {
    const int baseline = static_cast<int>(std::floor(centerY + capHeight(px) / 2.0 + 0.5));
    draw(canvas, right - textWidth(text, px), baseline, text, px, colour);
}
