#include "BitmapId.h"
#include "BitmapResources.h"
#include "BmpImage.h"
#include "PanelLayout.h"
#include "ScaleOrder.h"
#include "ScaleTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

BmpImage load(int id) {
    const VSTGUI::BitmapResource* res = VSTGUI::findBitmapResource(id);
    if (!res) throw std::runtime_error("no bitmap " + std::to_string(id));
    std::string why;
    auto img =
        res->packedDib ? BmpImage::parseDib(res->data, res->size, why) : BmpImage::parse(res->data, res->size, why);
    if (!img) throw std::runtime_error("bitmap " + std::to_string(id) + ": " + why);
    return *img;
}

double hue(Pixel p) {
    const int mx = std::max({p.r, p.g, p.b}), mn = std::min({p.r, p.g, p.b});
    if (mx == mn) return -1;
    const double d = mx - mn;
    double h = mx == p.r ? std::fmod((p.g - p.b) / d, 6.0) : mx == p.g ? (p.b - p.r) / d + 2 : (p.r - p.g) / d + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}

double saturation(Pixel p) {
    const int mx = std::max({p.r, p.g, p.b}), mn = std::min({p.r, p.g, p.b});
    return mx == 0 ? 0 : double(mx - mn) / mx;
}

int brightness(Pixel p) { return std::max({p.r, p.g, p.b}); }

enum class Zone { Green, Amber, Red, None };

Zone zoneOf(Pixel p) {
    if (saturation(p) < 0.35) return Zone::None;
    const double h = hue(p);
    if (h >= 80 && h <= 160) return Zone::Green;
    if (h >= 25 && h <= 55) return Zone::Amber;
    if (h <= 12 || h >= 348) return Zone::Red;
    return Zone::None;
}

const char* name(Zone z) {
    switch (z) {
        case Zone::Green: return "green";
        case Zone::Amber: return "amber";
        case Zone::Red: return "red";
        case Zone::None: return "none";
    }
    return "";
}

// --- Presence, sizes, frames -------------------------------------------------------------------

struct Layout {
    int id, width, frameHeight, frames;
};

const Layout kLayouts[] = {
    {128, 157, 645, 1}, {129, 29, 23, 1},   {130, 25, 16, 2},   {131, 25, 16, 2},   {132, 25, 16, 2},
    {133, 27, 14, 2},   {134, 157, 645, 1}, {135, 157, 645, 1}, {136, 157, 645, 1}, {137, 157, 645, 1},
    {138, 11, 502, 1},  {139, 11, 502, 1},  {140, 11, 502, 1},  {141, 11, 502, 1},  {142, 5, 9, 1},
    {143, 157, 645, 1}, {144, 11, 502, 1},  {145, 11, 502, 1},  {146, 11, 502, 1},  {147, 11, 502, 1},
    {148, 11, 502, 1},  {149, 11, 502, 1},  {150, 11, 502, 1},  {151, 11, 502, 1},  {152, 26, 17, 1},
    {153, 26, 17, 1},   {154, 26, 18, 1},   {155, 26, 18, 1},   {156, 141, 15, 13}, {157, 141, 15, 1},
    {158, 25, 16, 1},   {159, 25, 16, 1},
};

void PrintTo(const Layout& l, std::ostream* os) { *os << "bitmap " << l.id; }

class BitmapLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(BitmapLayout, DecodesAtItsSizeWithDistinctFramesAndNoKeyColour) {
    const Layout l = GetParam();
    const BmpImage img = load(l.id);
    EXPECT_EQ(img.width(), l.width);
    ASSERT_EQ(img.height(), l.frameHeight * l.frames);
    // 24-bit pixels carry no alpha; also keep clear of the magenta that toolkits take as a
    // transparent key.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ASSERT_NE(img.at(x, y), (Pixel{255, 0, 255})) << x << "," << y;
    for (int a = 0; a < l.frames; ++a) {
        for (int b = a + 1; b < l.frames; ++b) {
            bool differ = false;
            for (int y = 0; y < l.frameHeight && !differ; ++y)
                for (int x = 0; x < l.width && !differ; ++x)
                    differ = img.at(x, a * l.frameHeight + y) != img.at(x, b * l.frameHeight + y);
            EXPECT_TRUE(differ) << "frames " << a << " and " << b << " are the same picture";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllIds, BitmapLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& p) { return "Id" + std::to_string(p.param.id); });

TEST(BitmapResources, OnlyIds128To159Exist) {
    EXPECT_EQ(VSTGUI::findBitmapResource(127), nullptr);
    EXPECT_EQ(VSTGUI::findBitmapResource(160), nullptr);
    EXPECT_EQ(VSTGUI::findBitmapResource(0), nullptr);
    EXPECT_EQ(VSTGUI::findBitmapResource(-1), nullptr);
    for (int id = 128; id <= 159; ++id) {
        const VSTGUI::BitmapResource* r = VSTGUI::findBitmapResource(id);
        ASSERT_NE(r, nullptr) << id;
        EXPECT_EQ(r->id, id);
    }
}

bool samePicture(const BmpImage& a, const BmpImage& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

TEST(BitmapResources, DefaultBackgroundIsThePlainOneAndEachKScaleHasItsOwn) {
    EXPECT_TRUE(samePicture(load(kBitmapWindow), load(kScaleBitmaps[ScaleOrder::kPlain].background)));
    int ids[ScaleOrder::kScales];
    for (int k = 0; k < ScaleOrder::kScales; ++k) ids[k] = kScaleBitmaps[k].background;
    for (int a : ids) {
        for (int b : ids) {
            if (a < b) {
                EXPECT_FALSE(samePicture(load(a), load(b))) << a << " vs " << b;
            }
        }
    }
}

// --- Bars --------------------------------------------------------------------------------------

struct BarZones {
    ScaleOrder::Scale scale;
    int amberTop, amberBottom;  // inclusive rows; red above amberTop, green below amberBottom
    int lit() const { return kScaleBitmaps[scale].lit; }
    int unlitPeak() const { return kScaleBitmaps[scale].unlitPeak; }
    int unlitLoudness() const { return kScaleBitmaps[scale].unlitLoudness; }
};

const BarZones kBars[] = {
    {ScaleOrder::kPlain, 0, 38},  // no red
    {ScaleOrder::kK12, 65, 96},
    {ScaleOrder::kK14, 81, 112},
    {ScaleOrder::kK20, 129, 160},
};

Zone expectedZone(const BarZones& b, int row) {
    if (row < b.amberTop) return Zone::Red;
    if (row <= b.amberBottom) return Zone::Amber;
    return Zone::Green;
}

void PrintTo(const BarZones& b, std::ostream* os) { *os << "lit bar " << b.lit(); }

class Bar : public ::testing::TestWithParam<BarZones> {};

TEST_P(Bar, EveryRowOfTheLitPictureIsInItsZoneColour) {
    const BarZones b = GetParam();
    const BmpImage lit = load(b.lit());
    for (int y = 0; y < lit.height(); ++y) {
        for (int x = 0; x < lit.width(); ++x) {
            const Pixel p = lit.at(x, y);
            ASSERT_EQ(name(zoneOf(p)), std::string(name(expectedZone(b, y)))) << "row " << y << " column " << x;
        }
        EXPECT_GT(brightness(lit.at(lit.width() / 2, y)), 200) << "row " << y;
    }
}

TEST_P(Bar, UnlitPicturesAreDimmerSameZonesPeakLighterThanLoudness) {
    const BarZones b = GetParam();
    const BmpImage lit = load(b.lit()), peak = load(b.unlitPeak()), loud = load(b.unlitLoudness());
    for (int y = 0; y < lit.height(); ++y) {
        const int x = lit.width() / 2;
        const Pixel l = lit.at(x, y), p = peak.at(x, y), d = loud.at(x, y);
        ASSERT_EQ(name(zoneOf(p)), std::string(name(expectedZone(b, y)))) << "peak, row " << y;
        ASSERT_EQ(name(zoneOf(d)), std::string(name(expectedZone(b, y)))) << "loudness, row " << y;
        ASSERT_LT(brightness(p), brightness(l) / 2) << "row " << y;
        ASSERT_LT(brightness(d), brightness(p)) << "row " << y;
        ASSERT_GT(brightness(d), 0) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, Bar, ::testing::ValuesIn(kBars),
                         [](const auto& p) { return "Lit" + std::to_string(p.param.lit()); });

// --- Scale ticks on the backgrounds ------------------------------------------------------------

struct ScaleCase {
    int background;
    ScaleOrder::Scale scale;
    double reference;  // dBFS that reads 0
    double top;        // highest mark in scale units (full scale)
    std::vector<double> required;
};

// Window row of the top LED that a steady signal at `value` (scale units) lights.
int windowRow(const ScaleCase& s, double value) {
    const double v = std::nearbyint(ScaleTables::kFullScale * std::pow(10.0, (s.reference + value) / 20.0));
    const auto level = v >= ScaleTables::kFullScale ? ScaleTables::kFullScale : static_cast<std::int32_t>(v);
    return PanelLayout::kBarTop + PanelLayout::kBarRows -
           ScaleTables::position(ScaleTables::table(ScaleOrder::kModeOf(static_cast<int>(s.scale))), level);
}

const ScaleCase kScaleCases[] = {
    {kScaleBitmaps[ScaleOrder::kPlain].background,
     ScaleOrder::kPlain,
     0,
     0,
     {0, -2, -4, -6, -10, -20, -30, -40, -50, -60}},
    {kBitmapWindow, ScaleOrder::kPlain, 0, 0, {0, -2, -4, -6, -10, -20, -30, -40, -50, -60}},
    {kScaleBitmaps[ScaleOrder::kK20].background,
     ScaleOrder::kK20,
     -20,
     20,
     {20, 12, 8, 4, 0, -4, -8, -12, -20, -30, -40, -50, -60}},
    {kScaleBitmaps[ScaleOrder::kK14].background,
     ScaleOrder::kK14,
     -14,
     14,
     {14, 8, 4, 0, -4, -8, -12, -20, -30, -40, -50, -60}},
    {kScaleBitmaps[ScaleOrder::kK12].background,
     ScaleOrder::kK12,
     -12,
     12,
     {12, 8, 4, 0, -4, -8, -12, -20, -30, -40, -50, -60}},
};

// Columns beside the bar sockets where the scale's ticks start; long ticks reach two further.
struct TickColumn {
    int x, dir;
};
const TickColumn kTickColumns[] = {{24, +1}, {36, -1}, {82, +1}, {94, -1}};

std::set<int> tickRows(const BmpImage& img, int x) {
    std::set<int> rows;
    for (int y = 80; y < 582; ++y)
        if (brightness(img.at(x, y)) > 80) rows.insert(y);
    return rows;
}

void PrintTo(const ScaleCase& s, std::ostream* os) { *os << "background " << s.background; }

class Scale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scale, TicksSitOnTheRowsTheScaleTableGives) {
    const ScaleCase s = GetParam();
    const BmpImage img = load(s.background);
    // Every row that could carry a whole-dB mark.
    std::set<int> wholeDb;
    for (int v = static_cast<int>(s.top); v >= -80; --v) wholeDb.insert(windowRow(s, v));
    for (const TickColumn& c : kTickColumns) {
        const std::set<int> rows = tickRows(img, c.x);
        for (int y : rows) {
            EXPECT_TRUE(wholeDb.count(y)) << "column " << c.x << ": tick on row " << y << " is no whole dB";
        }
        for (double v : s.required) {
            const int y = windowRow(s, v);
            for (int i = 0; i < 3; ++i)
                EXPECT_GT(brightness(img.at(c.x + c.dir * i, y)), 80)
                    << "mark " << v << " missing on row " << y << " at column " << c.x + c.dir * i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, Scale, ::testing::ValuesIn(kScaleCases),
                         [](const auto& p) { return "Id" + std::to_string(p.param.background); });

// --- Correlation LEDs --------------------------------------------------------------------------

TEST(CorrelationLeds, FrameKLightsLedKOnlyAndTheStripBackgroundIsDark) {
    const BmpImage row = load(156), dark = load(157);
    for (int y = 0; y < dark.height(); ++y)
        for (int x = 0; x < dark.width(); ++x) ASSERT_LT(brightness(dark.at(x, y)), 110) << x << "," << y;

    int previousRight = -1;
    for (int k = 0; k < 13; ++k) {
        int left = dark.width(), right = -1, brightest = 0;
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < dark.width(); ++x) {
                const Pixel p = row.at(x, k * 15 + y);
                if (p != dark.at(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
                brightest = std::max(brightest, brightness(p));
            }
        }
        ASSERT_GE(right, left) << "frame " << k << " lights nothing";
        // Thirteen equal LEDs across 141 pixels.
        EXPECT_GE(left, k * 141 / 13 - 1) << "frame " << k;
        EXPECT_LE(right, (k + 1) * 141 / 13 + 1) << "frame " << k;
        EXPECT_GT(left, previousRight) << "frame " << k << " overlaps the LED before";
        EXPECT_GT(brightest, 200) << "frame " << k;
        previousRight = right;
    }
}

// --- Keys and lamps ----------------------------------------------------------------------------

struct KeyCase {
    int id, frame, frameHeight;
    Zone colour;  // None: grey
};

const KeyCase kKeys[] = {
    {130, 0, 16, Zone::None}, {130, 1, 16, Zone::Amber}, {131, 0, 16, Zone::None}, {131, 1, 16, Zone::Green},
    {132, 0, 16, Zone::None}, {132, 1, 16, Zone::Red},   {133, 0, 14, Zone::None}, {133, 1, 14, Zone::Red},
    {158, 0, 16, Zone::Red},  {159, 0, 16, Zone::None},
};

TEST(Keys, EachStateShowsItsColour) {
    for (const KeyCase& k : kKeys) {
        const BmpImage img = load(k.id);
        // A point of the face away from any lettering: left of centre, just below the top rim.
        const Pixel p = img.at(3, k.frame * k.frameHeight + 3);
        EXPECT_EQ(name(zoneOf(p)), std::string(name(k.colour))) << "id " << k.id << " frame " << k.frame;
        if (k.colour == Zone::None) {
            EXPECT_LT(brightness(p), 140) << "id " << k.id << " unlit";
        }
    }
}

}  // namespace
