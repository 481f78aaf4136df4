// The window backgrounds: the panel with its printed labels, the meter window with sockets for
// the bars, lamps and readouts, the dB scale of one meter scale, and the correlation scale.
#pragma once

#include "Canvas.h"
#include "FontFace.h"
#include "MeterScale.h"

class PanelPainter {
public:
    PanelPainter(const FontFace& regular, const FontFace& bold) : regular_(regular), bold_(bold) {}

    Canvas background(const MeterScale& scale) const;

private:
    void titleStrip(Canvas& c) const;
    void meterWindow(Canvas& c, const MeterScale& scale) const;
    void scaleMarks(Canvas& c, const MeterScale& scale) const;
    void controlColumn(Canvas& c) const;
    void correlationWindow(Canvas& c) const;
    void separator(Canvas& c, int y) const;
    void heading(Canvas& c, double centerX, double centerY, const char* text, int room = 34) const;
    static void glassWindow(Canvas& c, const Rect& r);

    const FontFace& regular_;
    const FontFace& bold_;
};
