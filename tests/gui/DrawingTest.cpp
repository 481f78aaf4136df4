#include <gtest/gtest.h>

#include "CBitmap.h"
#include "CFont.h"
#include "COffscreenContext.h"
#include "TestBitmaps.h"
#include "TextRenderer.h"

using namespace VSTGUI;

namespace {

// Bounding box of the pixels that differ from background.
CRect inkBox(const PixelSurface& s, uint32_t background) {
    CRect box;
    for (int32_t y = 0; y < s.height(); ++y)
        for (int32_t x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != background) box.unite(CRect(x, y, x + 1, y + 1));
    return box;
}

CBitmap* gradientBitmap(int32_t w, int32_t h) {
    const auto file = tvlm_test::makeBmp(tvlm_test::gradient(w, h, 9));
    return new CBitmap(file.data(), file.size());
}

class Canvas : public ::testing::Test {
protected:
    static constexpr uint32_t kBack = 0xFF000000u;
    COffscreenContext* context = new COffscreenContext(nullptr, 16, 12, kBlackCColor);
    CBitmap* bitmap = gradientBitmap(8, 8);
    const PixelSurface& pixels() const { return context->getPixels(); }
    ~Canvas() override {
        bitmap->forget();
        context->forget();
    }
    // Pixel (x, y) of the canvas shows pixel (sx, sy) of the gradient.
    bool shows(int32_t x, int32_t y, int32_t sx, int32_t sy) const {
        return pixels().pixel(x, y) == bitmap->getPixels().pixel(sx, sy);
    }
};

}  // namespace

TEST(OffscreenContext, StartsFilledWithItsColour) {
    COffscreenContext* context = new COffscreenContext(nullptr, 3, 2, CColor{10, 20, 30, 255});
    EXPECT_EQ(context->getWidth(), 3);
    EXPECT_EQ(context->getHeight(), 2);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(context->getPixels().pixel(x, y), 0xFF0A141Eu);
    context->forget();
}

TEST_F(Canvas, BitmapCopiesTheRectSizedRegionAtTheOffset) {
    bitmap->draw(context, CRect(2, 3, 6, 8), CPoint(1, 2));
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            if (x >= 2 && x < 6 && y >= 3 && y < 8)
                EXPECT_TRUE(shows(x, y, x - 2 + 1, y - 3 + 2)) << x << "," << y;
            else
                EXPECT_EQ(pixels().pixel(x, y), kBack) << x << "," << y;
        }
}

TEST_F(Canvas, BitmapRegionBeyondThePictureDrawsOnlyWhatExists) {
    // 6 x 6 from offset (5, 5) of an 8 x 8 picture: 3 x 3 pixels exist.
    bitmap->draw(context, CRect(0, 0, 6, 6), CPoint(5, 5));
    EXPECT_EQ(inkBox(pixels(), kBack), CRect(0, 0, 3, 3));
    EXPECT_TRUE(shows(2, 2, 7, 7));
}

TEST_F(Canvas, NegativeOffsetLeavesThePartBeforeThePictureUntouched) {
    bitmap->draw(context, CRect(0, 0, 5, 5), CPoint(-2, -1));
    EXPECT_EQ(inkBox(pixels(), kBack), CRect(2, 1, 5, 5));
    EXPECT_TRUE(shows(2, 1, 0, 0));
}

TEST_F(Canvas, DrawingStaysInsideTheClipAndTheSurface) {
    context->setClipRect(CRect(3, 4, 5, 6));
    bitmap->draw(context, CRect(0, 0, 8, 8));
    context->setFillColor(kWhiteCColor);
    context->fillRect(CRect(-100, -100, 100, 100));
    EXPECT_EQ(inkBox(pixels(), kBack), CRect(3, 4, 5, 6));

    context->resetClipRect();
    context->fillRect(CRect(14, 10, 40, 40));  // past the bottom-right corner
    EXPECT_EQ(pixels().pixel(15, 11), 0xFFFFFFFFu);
    EXPECT_EQ(pixels().pixel(13, 11), kBack);
}

TEST_F(Canvas, OffsetShiftsDrawingAndClip) {
    context->setOffset(CPoint(4, 2));
    context->setClipRect(CRect(0, 0, 2, 2));
    context->setFillColor(kWhiteCColor);
    context->fillRect(CRect(0, 0, 10, 10));
    EXPECT_EQ(inkBox(pixels(), kBack), CRect(4, 2, 6, 4));
    CRect clip;
    EXPECT_EQ(context->getClipRect(clip), CRect(0, 0, 2, 2));
}

TEST_F(Canvas, OffscreenCopyPlacesTheRegionAtTheDestination) {
    COffscreenContext* source = new COffscreenContext(nullptr, 8, 8, kBlackCColor);
    bitmap->draw(source, CRect(0, 0, 8, 8));
    source->copyFrom(context, CRect(10, 5, 14, 9), CPoint(2, 3));
    EXPECT_EQ(inkBox(pixels(), kBack), CRect(10, 5, 14, 9));
    EXPECT_TRUE(shows(10, 5, 2, 3));
    EXPECT_TRUE(shows(13, 8, 5, 6));
    source->forget();
}

TEST_F(Canvas, StrokedRectangleIsTheInnerOutline) {
    context->setFrameColor(kWhiteCColor);
    context->drawRect(CRect(2, 2, 6, 5));
    EXPECT_EQ(inkBox(pixels(), kBack), CRect(2, 2, 6, 5));
    EXPECT_EQ(pixels().pixel(3, 3), kBack);
    EXPECT_EQ(pixels().pixel(5, 4), 0xFFFFFFFFu);
}

TEST_F(Canvas, TranslucentFillBlends) {
    context->setFillColor(CColor{255, 255, 255, 128});
    context->fillRect(CRect(0, 0, 1, 1));
    EXPECT_EQ(pixels().pixel(0, 0), 0xFF808080u);
}

TEST_F(Canvas, LineCoversItsPixelsWithoutTheEndPoint) {
    context->setFrameColor(kWhiteCColor);
    context->drawLine(CPoint(1, 1), CPoint(5, 1));
    EXPECT_EQ(inkBox(pixels(), kBack), CRect(1, 1, 5, 2));
}

TEST(Text, EmbeddedFontIsAvailable) { EXPECT_TRUE(TextRenderer::instance().isAvailable()); }

TEST(Text, IsCentredInItsRectangleAndClippedToIt) {
    COffscreenContext* context = new COffscreenContext(nullptr, 60, 30, kBlackCColor);
    context->setFont(kNormalFontSmall);
    context->setFontColor(kWhiteCColor);
    const CRect box(10, 5, 50, 25);
    context->drawString("0H0", box);
    const CRect ink = inkBox(context->getPixels(), 0xFF000000u);
    ASSERT_FALSE(ink.isEmpty());
    // Centres agree to within a pixel (glyph side bearings are not symmetric).
    EXPECT_NEAR((ink.left + ink.right) / 2.0, (box.left + box.right) / 2.0, 1.5);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, (box.top + box.bottom) / 2.0, 1.5);
    // Digits of an 11 px font stand about 8 px tall.
    EXPECT_GE(ink.height(), 7);
    EXPECT_LE(ink.height(), 10);

    COffscreenContext* narrow = new COffscreenContext(nullptr, 60, 30, kBlackCColor);
    narrow->setFontColor(kWhiteCColor);
    narrow->drawString("WWWWWWWW", CRect(20, 5, 30, 25));
    const CRect clipped = inkBox(narrow->getPixels(), 0xFF000000u);
    EXPECT_GE(clipped.left, 20);
    EXPECT_LE(clipped.right, 30);
    context->forget();
    narrow->forget();
}

// The glyph table is made for the standard fonts' sizes; a size it lacks borrows the nearest one
// (the smaller on a tie), and a character it lacks is the font's missing-glyph box.
TEST(Text, TableHoldsEveryStandardSizeAndOthersBorrowTheNearest) {
    TextRenderer& text = TextRenderer::instance();
    for (int32_t id = kSystemFont; id < kNumStandardFonts; ++id)
        EXPECT_TRUE(text.hasPixelSize(fontPixelSize(static_cast<CFont>(id)))) << "font " << id;
    const struct { int32_t asked, drawn; } kSizes[] = {{15, 14}, {16, 14}, {17, 18}, {40, 18}, {1, 9}};
    for (const auto& c : kSizes) {
        EXPECT_FALSE(text.hasPixelSize(c.asked)) << c.asked;
        EXPECT_EQ(text.stringWidth("Tarvelo 0.5 dB", c.asked), text.stringWidth("Tarvelo 0.5 dB", c.drawn)) << c.asked;
    }
    EXPECT_EQ(text.stringWidth("Tarvelo", 0), 0);
    int32_t ascent = 1, descent = 1;
    text.lineMetrics(-3, ascent, descent);
    EXPECT_EQ(ascent + descent, 0);
    // Two characters outside the table (CJK, Cyrillic) draw the same box.
    EXPECT_GT(text.stringWidth("\xE4\xB8\x80", 12), 0);
    EXPECT_EQ(text.stringWidth("\xE4\xB8\x80", 12), text.stringWidth("\xD0\x96", 12));
}

TEST(Text, ControlCharactersTakeNoRoom) {
    TextRenderer& text = TextRenderer::instance();
    EXPECT_EQ(text.stringWidth("A\nB\t", 12), text.stringWidth("AB", 12));
    EXPECT_EQ(text.stringWidth("", 12), 0);
    EXPECT_GT(text.stringWidth("\xC3\xA9", 12), 0) << "UTF-8 letters have glyphs";
}

TEST(Text, SmallerFontsDrawSmallerAndAlphaLightens) {
    auto heightOf = [](CFont font, CColor colour, uint32_t* brightest) {
        COffscreenContext* context = new COffscreenContext(nullptr, 60, 30, kBlackCColor);
        context->setFont(font);
        context->setFontColor(colour);
        context->drawString("8", CRect(0, 0, 60, 30));
        const CRect ink = inkBox(context->getPixels(), 0xFF000000u);
        uint32_t best = 0;
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 60; ++x) best = std::max(best, context->getPixels().pixel(x, y) & 0xFFu);
        *brightest = best;
        context->forget();
        return ink.height();
    };
    uint32_t full = 0, half = 0, small = 0;
    const int32_t big = heightOf(kNormalFontVeryBig, kWhiteCColor, &full);
    const int32_t tiny = heightOf(kNormalFontVerySmall, kWhiteCColor, &small);
    heightOf(kNormalFontVeryBig, CColor{255, 255, 255, 128}, &half);
    EXPECT_GT(big, tiny);
    EXPECT_EQ(full, 255u);
    EXPECT_LE(half, 129u);
    EXPECT_GE(half, 100u);
}
