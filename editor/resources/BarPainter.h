// The 11 x 502 bar pictures: one row per LED position, full scale at the top, coloured in the
// zones of their scale. Unlit pictures are the same LEDs dark, brighter for the peak bars so the
// two meter kinds read apart even when silent.
#pragma once

#include "Canvas.h"
#include "MeterScale.h"

class BarPainter {
public:
    static Canvas lit(const MeterScale& scale);
    static Canvas unlit(const MeterScale& scale, bool peak);

private:
    static Rgb zoneColour(const MeterScale& scale, int row);
    static Canvas paint(const MeterScale& scale, double brightness, double desaturate);
};
