// The panel's colours, shared by every picture so the pieces meet without seams.
#pragma once

#include "Rgb.h"

namespace Palette {

// Anodised panel and its engraving.
constexpr Rgb kPanel = Rgb::hex(0x2B2E33);
constexpr Rgb kPanelLight = Rgb::hex(0x3C4047);
constexpr Rgb kPanelShadow = Rgb::hex(0x1C1E21);
constexpr Rgb kTitleTop = Rgb::hex(0x3A3E45);
constexpr Rgb kTitleBottom = Rgb::hex(0x24272B);
constexpr Rgb kAccent = Rgb::hex(0xE8A33A);

// Smoked glass of the meter window and the sockets cut into it.
constexpr Rgb kGlass = Rgb::hex(0x141619);
constexpr Rgb kGlassEdge = Rgb::hex(0x08090A);
constexpr Rgb kSocket = Rgb::hex(0x050506);
constexpr Rgb kWell = Rgb::hex(0x0A0B0D);
constexpr Rgb kOversWell = Rgb::hex(0x100A0A);

// Printing.
constexpr Rgb kLabel = Rgb::hex(0xC9CDD3);
constexpr Rgb kLabelDim = Rgb::hex(0x8C9198);
constexpr Rgb kHeading = Rgb::hex(0x9DA3AB);
constexpr Rgb kTitle = Rgb::hex(0xEEF0F2);
constexpr Rgb kTick = Rgb::hex(0xB4B9C0);
constexpr Rgb kTickMinor = Rgb::hex(0x6A6F76);
constexpr Rgb kReference = Rgb::hex(0xFFFFFF);
constexpr Rgb kScaleRed = Rgb::hex(0xF0695E);
constexpr Rgb kScaleAmber = Rgb::hex(0xEDB54A);

// LEDs at full brightness.
constexpr Rgb kLedGreen = Rgb::hex(0x35E04A);
constexpr Rgb kLedAmber = Rgb::hex(0xFFB422);
constexpr Rgb kLedRed = Rgb::hex(0xFF3326);
constexpr Rgb kLedYellow = Rgb::hex(0xFFD633);

// Keys.
constexpr Rgb kKeyTop = Rgb::hex(0x5B6068);
constexpr Rgb kKeyBottom = Rgb::hex(0x42464D);
constexpr Rgb kKeyRim = Rgb::hex(0x111214);

}  // namespace Palette
