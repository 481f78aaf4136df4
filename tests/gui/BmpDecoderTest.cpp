#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "BmpDecoder.h"
#include "CBitmap.h"
#include "TestBitmaps.h"

using namespace VSTGUI;
using tvlm_test::BmpOptions;
using tvlm_test::makeBmp;

namespace {

struct Layout {
    const char* name;
    BmpOptions options;
};

class BmpLayouts : public ::testing::TestWithParam<Layout> {};

// Rows of 5 pixels exercise the padding of every depth; a stripe pattern tells up from down.
PixelSurface pictureFor(const BmpOptions& options) {
    if (options.bitsPerPixel != 8) return tvlm_test::gradient(5, 3, 77);
    PixelSurface s(5, 3);
    const uint32_t colours[3] = {0xFF102030u, 0xFFA0B0C0u, 0xFF00FF00u};
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x) s.setPixel(x, y, colours[(x + 2 * y) % 3]);
    return s;
}

}  // namespace

TEST_P(BmpLayouts, DecodesTheSamePicture) {
    const PixelSurface picture = pictureFor(GetParam().options);
    const std::vector<unsigned char> file = makeBmp(picture, GetParam().options);
    PixelSurface decoded;
    bool alpha = true;
    ASSERT_TRUE(BmpDecoder::decode(file.data(), file.size(), decoded, &alpha));
    EXPECT_EQ(decoded, picture);
    EXPECT_FALSE(alpha) << "opaque pictures must not be blended";
}

INSTANTIATE_TEST_SUITE_P(AllDepths, BmpLayouts,
                         ::testing::Values(Layout{"Rgb24BottomUp", {24, false, false, false}},
                                           Layout{"Rgb24TopDown", {24, true, false, false}},
                                           Layout{"Paletted8BottomUp", {8, false, false, false}},
                                           Layout{"Paletted8TopDown", {8, true, false, false}},
                                           Layout{"Argb32BottomUp", {32, false, false, false}},
                                           Layout{"Argb32TopDown", {32, true, false, false}},
                                           Layout{"Rgb32ZeroAlphaIsOpaque", {32, false, false, true}},
                                           Layout{"Bitfields32", {32, false, true, false}}),
                         [](const ::testing::TestParamInfo<Layout>& param) { return std::string(param.param.name); });

TEST(BmpDecoder, KeepsRealAlphaOf32BitPictures) {
    PixelSurface picture(2, 1);
    picture.setPixel(0, 0, 0x80FF0000u);
    picture.setPixel(1, 0, 0xFF00FF00u);
    const auto file = makeBmp(picture, {32, false, false, false});
    PixelSurface decoded;
    bool alpha = false;
    ASSERT_TRUE(BmpDecoder::decode(file.data(), file.size(), decoded, &alpha));
    EXPECT_TRUE(alpha);
    EXPECT_EQ(decoded.pixel(0, 0), 0x80FF0000u);
}

namespace {

void put32(std::vector<unsigned char>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
}

struct Breakage {
    const char* name;
    void (*damage)(std::vector<unsigned char>&);
};

class BrokenBmp : public ::testing::TestWithParam<Breakage> {};

}  // namespace

TEST_P(BrokenBmp, IsRefusedAndLeavesNothing) {
    auto file = makeBmp(tvlm_test::gradient(4, 4), {24, false, false, false});
    GetParam().damage(file);
    PixelSurface decoded(3, 3);
    EXPECT_FALSE(BmpDecoder::decode(file.data(), file.size(), decoded));
    EXPECT_TRUE(decoded.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Damage, BrokenBmp,
    ::testing::Values(
        Breakage{"Empty", [](std::vector<unsigned char>& b) { b.clear(); }},
        Breakage{"HeaderOnly", [](std::vector<unsigned char>& b) { b.resize(30); }},
        Breakage{"TruncatedPixels", [](std::vector<unsigned char>& b) { b.resize(b.size() - 1); }},
        Breakage{"WrongMagic", [](std::vector<unsigned char>& b) { b[0] = 'X'; }},
        Breakage{"ZeroWidth", [](std::vector<unsigned char>& b) { put32(b, 18, 0); }},
        Breakage{"NegativeWidth", [](std::vector<unsigned char>& b) { put32(b, 18, 0xFFFFFFFCu); }},
        Breakage{"ZeroHeight", [](std::vector<unsigned char>& b) { put32(b, 22, 0); }},
        Breakage{"MostNegativeHeight", [](std::vector<unsigned char>& b) { put32(b, 22, 0x80000000u); }},
        Breakage{"HugeDimensions", [](std::vector<unsigned char>& b) { put32(b, 18, 1u << 30); }},
        Breakage{"PixelOffsetPastEnd", [](std::vector<unsigned char>& b) { put32(b, 10, 0xFFFFFFF0u); }},
        Breakage{"PixelOffsetInsideHeader", [](std::vector<unsigned char>& b) { put32(b, 10, 20); }},
        Breakage{"HeaderSizePastEnd", [](std::vector<unsigned char>& b) { put32(b, 14, 0x7FFFFFFFu); }},
        Breakage{"CoreHeader", [](std::vector<unsigned char>& b) { put32(b, 14, 12); }},
        Breakage{"RunLengthCompressed", [](std::vector<unsigned char>& b) { put32(b, 30, 1); }},
        Breakage{"SixteenBits", [](std::vector<unsigned char>& b) { b[28] = 16; }},
        Breakage{"TwoPlanes", [](std::vector<unsigned char>& b) { b[26] = 2; }},
        Breakage{"PaletteTooLarge",
                 [](std::vector<unsigned char>& b) {
                     b[28] = 8;
                     put32(b, 46, 257);
                 }},
        Breakage{"PalettePastEnd",
                 [](std::vector<unsigned char>& b) {
                     b[28] = 8;
                     put32(b, 46, 200);
                 }}),
    [](const ::testing::TestParamInfo<Breakage>& param) { return std::string(param.param.name); });

TEST(BmpDecoder, PaletteIndexBeyondTheColoursUsedReadsBlack) {
    PixelSurface picture(2, 1);
    picture.setPixel(0, 0, 0xFF112233u);
    picture.setPixel(1, 0, 0xFF445566u);
    auto file = makeBmp(picture, {8, true, false, false});
    const std::size_t pixels = file.size() - 4;  // one padded row of 4 bytes
    file[pixels + 1] = 200;                      // palette holds 2 colours
    PixelSurface decoded;
    ASSERT_TRUE(BmpDecoder::decode(file.data(), file.size(), decoded));
    EXPECT_EQ(decoded.pixel(0, 0), 0xFF112233u);
    EXPECT_EQ(decoded.pixel(1, 0), 0xFF000000u);
}

TEST(BmpDecoder, WideChannelMasksScaleWithoutOverflow) {
    auto file = makeBmp(PixelSurface(1, 1), {32, false, true, false});
    const uint32_t masks[3] = {0xFFFFFFFFu, 0, 0};  // red spans the whole word
    for (std::size_t i = 0; i < 3; ++i) put32(file, 54 + 4 * i, masks[i]);
    const std::size_t pixels = file[10] | (file[11] << 8);
    const struct {
        uint32_t raw;
        uint32_t expected;
    } cases[] = {{0xFFFFFFFFu, 0xFFFF0000u}, {0x80000000u, 0xFF800000u}, {0u, 0xFF000000u}};
    for (const auto& c : cases) {
        put32(file, pixels, c.raw);
        PixelSurface decoded;
        ASSERT_TRUE(BmpDecoder::decode(file.data(), file.size(), decoded));
        EXPECT_EQ(decoded.pixel(0, 0), c.expected) << std::hex << c.raw;
    }
}

TEST(CBitmapResource, LoadsByIdAndMissingIdsGiveAnEmptyBitmap) {
    tvlm_test::registerBitmap(900, makeBmp(tvlm_test::gradient(7, 9), {24, false, false, false}));
    CBitmap found(900);
    EXPECT_TRUE(found.isLoaded());
    EXPECT_EQ(found.getWidth(), 7);
    EXPECT_EQ(found.getHeight(), 9);
    EXPECT_EQ(found.getResourceID(), 900);

    CBitmap missing(901);
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_EQ(missing.getWidth(), 0);
    EXPECT_EQ(missing.getHeight(), 0);
    missing.draw(nullptr, CRect(0, 0, 10, 10));  // draws nothing, touches nothing
    tvlm_test::clearBitmaps();
}
