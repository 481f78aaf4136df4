// Where the editor puts its controls in the 157 x 645 window; the artwork draws its labels,
// wells and scales around these rectangles.
#pragma once

#include "Canvas.h"

namespace PanelLayout {

constexpr int kWidth = 157;
constexpr int kHeight = 645;

constexpr Rect kTitleStrip{0, 0, 157, 25};
constexpr Rect kOptionsMenu{122, 86, 145, 100};

constexpr int kButtonColumn = 122;  // K-mode and method buttons, peak hold
constexpr int kButtonWidth = 25;
constexpr int kButtonHeight = 16;
constexpr int kKModeTops[3] = {168, 208, 248};  // K20, K14, K12
constexpr int kMethodTops[2] = {327, 367};      // RMS, Leq(A)
constexpr int kPeakHoldTop = 447;

constexpr int kSelectorLeft = 121;
constexpr int kCalibrationTop = 507;
constexpr int kOversTop = 551;
constexpr int kSelectorWidth = 29;
constexpr int kSelectorHeight = 23;

constexpr Rect kClipLamps[2] = {{6, 40, 33, 54}, {86, 40, 113, 54}};

// Bars in window order from the left: loudness left, peak left, peak right, loudness right.
constexpr int kBarLefts[4] = {12, 38, 70, 96};
constexpr int kBarWidth = 11;
constexpr int kBarTop = 80;
constexpr int kBarRows = 502;
constexpr bool kBarIsPeak[4] = {false, true, true, false};

// Readouts in window order from the left; holds below, overs counts above.
constexpr Rect kHoldReadouts[4] = {{5, 58, 32, 74}, {33, 58, 58, 74}, {61, 58, 88, 74}, {89, 58, 113, 74}};
constexpr int kHoldReadoutBitmaps[4] = {152, 153, 152, 153};
constexpr Rect kOversReadouts[2] = {{33, 38, 58, 55}, {60, 38, 85, 55}};
constexpr int kOversReadoutBitmaps[2] = {154, 155};

constexpr Rect kCorrelationStrip{7, 612, 148, 627};
constexpr int kCorrelationLeds = 13;
constexpr int kCorrelationFrameHeight = 15;

// Left edge of correlation LED k inside the strip; LED k spans ledEdge(k) .. ledEdge(k + 1).
constexpr int correlationLedEdge(int k) { return (k * 141 * 2 + kCorrelationLeds) / (2 * kCorrelationLeds); }

}  // namespace PanelLayout
