// The editor's 32 pictures by resource id, as the generator paints them, the module embeds them
// and the editor loads them; and the picture set of each meter scale.
#pragma once

#include <cstdint>

#include "ScaleOrder.h"

enum BitmapId : std::int32_t {
    kBitmapWindow = 128,  // default background: the plain scale's panel; sets the window's size
    kBitmapSelectorFace = 129,
    kBitmapKeyYellow = 130,  // two-state keys, unlit above lit; only the red one is used
    kBitmapKeyGreen = 131,
    kBitmapPeakHold = 132,
    kBitmapClipLamp = 133,
    kBitmapBackgroundPlain = 134,
    kBitmapBackgroundK20 = 135,
    kBitmapBackgroundK14 = 136,
    kBitmapBackgroundK12 = 137,
    kBitmapLitPlain = 138,
    kBitmapLitK12 = 139,
    kBitmapLitK14 = 140,
    kBitmapLitK20 = 141,
    kBitmapPointer = 142,
    kBitmapAbout = 143,
    kBitmapUnlitPeakPlain = 144,
    kBitmapUnlitLoudnessPlain = 145,
    kBitmapUnlitPeakK12 = 146,
    kBitmapUnlitLoudnessK12 = 147,
    kBitmapUnlitPeakK14 = 148,
    kBitmapUnlitLoudnessK14 = 149,
    kBitmapUnlitPeakK20 = 150,
    kBitmapUnlitLoudnessK20 = 151,
    kBitmapHoldWellA = 152,  // hold readouts peak right and loudness left
    kBitmapHoldWellB = 153,  // hold readouts peak left and loudness right
    kBitmapOversWellLeft = 154,
    kBitmapOversWellRight = 155,
    kBitmapCorrelationLeds = 156,  // 13 frames, frame k lights LED k
    kBitmapCorrelationDark = 157,
    kBitmapRadioLit = 158,
    kBitmapRadioUnlit = 159,

    kFirstBitmap = kBitmapWindow,
    kLastBitmap = kBitmapRadioUnlit,
};

// What the window shows on one scale: its background, the lit picture all four bars share and
// the unlit pictures of the peak and the loudness bars.
struct ScaleBitmaps {
    BitmapId background, lit, unlitPeak, unlitLoudness;
};

// By scale, in "Kxx" order (ScaleOrder::Scale).
constexpr ScaleBitmaps kScaleBitmaps[ScaleOrder::kScales] = {
    {kBitmapBackgroundPlain, kBitmapLitPlain, kBitmapUnlitPeakPlain, kBitmapUnlitLoudnessPlain},
    {kBitmapBackgroundK20, kBitmapLitK20, kBitmapUnlitPeakK20, kBitmapUnlitLoudnessK20},
    {kBitmapBackgroundK14, kBitmapLitK14, kBitmapUnlitPeakK14, kBitmapUnlitLoudnessK14},
    {kBitmapBackgroundK12, kBitmapLitK12, kBitmapUnlitPeakK12, kBitmapUnlitLoudnessK12},
};
