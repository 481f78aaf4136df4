// The shared tables hold the numbers the window, the pictures and the host agree on. Everything
// else reads them by name; these spot checks keep a few of the fixed numbers themselves in sight.
#include <gtest/gtest.h>

#include "BitmapId.h"
#include "ControlTag.h"
#include "PanelLayout.h"
#include "ScaleOrder.h"

namespace {

struct RectCase {
    const char* name;
    Rect actual;
    Rect expected;
};

TEST(SharedTables, LayoutSpotChecksInMeterOrder) {
    using namespace PanelLayout;
    const auto bar = [](int m) { return Rect{kBarLefts[m], kBarTop, kBarLefts[m] + kBarWidth, kBarTop + kBarRows}; };
    const RectCase cases[] = {
        {"peak bar left", bar(0), {38, 80, 49, 582}},
        {"loudness bar right", bar(3), {96, 80, 107, 582}},
        {"hold readout peak left", kHoldReadouts[0], {33, 58, 58, 74}},
        {"hold readout loudness left", kHoldReadouts[2], {5, 58, 32, 74}},
        {"overs readout right", kOversReadouts[1], {60, 38, 85, 55}},
        {"about control", kAboutControl, {0, 0, 194, 25}},
        {"options menu", kOptionsMenu, {122, 86, 145, 100}},
        {"calibration selector",
         {kSelectorLeft, kCalibrationTop, kSelectorLeft + kSelectorWidth, kCalibrationTop + kSelectorHeight},
         {121, 507, 150, 530}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual.left, c.expected.left);
        EXPECT_EQ(c.actual.top, c.expected.top);
        EXPECT_EQ(c.actual.right, c.expected.right);
        EXPECT_EQ(c.actual.bottom, c.expected.bottom);
    }
    EXPECT_EQ(kHoldReadoutBitmaps[0], 153);
    EXPECT_EQ(kHoldReadoutBitmaps[1], 152);
    EXPECT_EQ(kReadoutSplitY, 56);
    EXPECT_EQ(kMethodGroupBottom, 447);
}

TEST(SharedTables, ControlTagSpotChecks) {
    EXPECT_EQ(kTagCalibration, 0);
    EXPECT_EQ(kTagPeakHold, 4);
    EXPECT_EQ(kTagOptionsMenu, 7);
    EXPECT_EQ(kTagAbout, 8);
    EXPECT_EQ(kTagClipLampLeft, 9);
    EXPECT_EQ(kTagClipLampRight, 10);
    EXPECT_EQ(kTagCorrelationLeds, 11);
}

// The scale image sets and the engine's K mode, for each "Kxx" value.
TEST(SharedTables, EachScaleInAllFourOrders) {
    const struct {
        int kxx, kMode;
        int background, lit, unlitPeak, unlitLoudness;
    } cases[] = {
        {0, 3, 134, 138, 144, 145},  // plain
        {1, 2, 135, 141, 150, 151},  // K20
        {2, 1, 136, 140, 148, 149},  // K14
        {3, 0, 137, 139, 146, 147},  // K12
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kxx);
        EXPECT_EQ(ScaleOrder::kModeOf(c.kxx), c.kMode);
        EXPECT_EQ(ScaleOrder::scaleOf(c.kMode), c.kxx);
        const ScaleBitmaps& set = kScaleBitmaps[c.kxx];
        EXPECT_EQ(set.background, c.background);
        EXPECT_EQ(set.lit, c.lit);
        EXPECT_EQ(set.unlitPeak, c.unlitPeak);
        EXPECT_EQ(set.unlitLoudness, c.unlitLoudness);
    }
    EXPECT_EQ(kBitmapWindow, 128);
    EXPECT_EQ(kFirstBitmap, 128);
    EXPECT_EQ(kLastBitmap, 159);
}

}  // namespace
