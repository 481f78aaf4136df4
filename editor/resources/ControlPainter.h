// The small pictures of the controls: keys, radio buttons, clip lamps, the selector face, readout
// wells, the correlation LED row and the pointer.
#pragma once

#include "Canvas.h"
#include "FontFace.h"

class ControlPainter {
public:
    explicit ControlPainter(const FontFace& bold) : bold_(bold) {}

    // One 25 x 16 key face, dark or lit in `colour`.
    static Canvas key(bool lit, Rgb colour);
    // Two-state key: unlit frame above, lit frame below.
    static Canvas twoStateKey(Rgb colour);
    static Canvas selectorFace();
    static Canvas pointer();
    static Canvas readoutWell(int width, int height, Rgb fill);
    // The 13 correlation LEDs with LED `lit` lit, or all dark when `lit` is negative.
    static Canvas correlationRow(int lit);
    static Rgb correlationColour(int led);
    Canvas clipLamp() const;

private:
    Canvas clipFrame(bool lit) const;

    const FontFace& bold_;
};
