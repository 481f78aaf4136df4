// Where the editor puts its controls in the 157 x 645 window (window pixels, rectangles left, top,
// right, bottom with right and bottom exclusive); the artwork draws its labels, wells and scales
// around the same rectangles. Arrays of four are in meter order: peak left, peak right, loudness
// left, loudness right; arrays of two are left, right.
#pragma once

#include "BitmapId.h"
#include "Rect.h"

namespace PanelLayout {

constexpr int kWidth = 157;
constexpr int kHeight = 645;

constexpr Rect kTitleStrip{0, 0, 157, 25};
// The about control reaches past the window's right edge: only the title strip can be clicked.
constexpr Rect kAboutControl{0, 0, 194, 25};
constexpr Rect kAboutPicture{0, 0, kWidth, kHeight};
constexpr Rect kOptionsMenu{122, 86, 145, 100};

constexpr int kButtonColumn = 122;  // K-mode and method buttons, peak hold
constexpr int kButtonWidth = 25;
constexpr int kButtonHeight = 16;
constexpr int kButtonPitch = 40;
constexpr int kKModeTops[3] = {168, 208, 248};  // K20, K14, K12
constexpr int kKModeGroupHeight = 120;
constexpr int kMethodTops[2] = {327, 367};  // RMS, Leq(A)
constexpr int kMethodGroupBottom = 367 + 80;
constexpr int kPeakHoldTop = 447;

constexpr int kSelectorLeft = 121;
constexpr int kCalibrationTop = 507;
constexpr int kOversTop = 551;
constexpr int kSelectorWidth = 29;
constexpr int kSelectorHeight = 23;

constexpr Rect kClipLamps[2] = {{6, 40, 33, 54}, {86, 40, 113, 54}};

// Bars, meter order; in the window from the left: loudness left, peak left, peak right, loudness
// right.
constexpr int kBarLefts[4] = {38, 70, 12, 96};
constexpr bool kBarIsPeak[4] = {true, true, false, false};
constexpr int kBarWidth = 11;
constexpr int kBarTop = 80;
constexpr int kBarRows = 502;

// Readouts: the hold levels (meter order) below, the overs counts above; a click above kReadoutSplitY
// (the integer mean of the overs row's bottom, 55, and the hold row's top, 58) is on an overs count.
constexpr Rect kHoldReadouts[4] = {{33, 58, 58, 74}, {61, 58, 88, 74}, {5, 58, 32, 74}, {89, 58, 113, 74}};
constexpr BitmapId kHoldReadoutBitmaps[4] = {kBitmapHoldWellB, kBitmapHoldWellA, kBitmapHoldWellA, kBitmapHoldWellB};
constexpr Rect kOversReadouts[2] = {{33, 38, 58, 55}, {60, 38, 85, 55}};
constexpr BitmapId kOversReadoutBitmaps[2] = {kBitmapOversWellLeft, kBitmapOversWellRight};
constexpr int kReadoutSplitY = 56;

constexpr Rect kCorrelationStrip{7, 612, 148, 627};
constexpr int kCorrelationLeds = 13;
constexpr int kCorrelationFrameHeight = 15;

// Left edge of correlation LED k inside the strip; LED k spans ledEdge(k) .. ledEdge(k + 1).
constexpr int correlationLedEdge(int k) { return (k * 141 * 2 + kCorrelationLeds) / (2 * kCorrelationLeds); }

}  // namespace PanelLayout
