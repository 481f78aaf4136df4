// The about screen that covers the whole window while it is open.
#pragma once

#include "Canvas.h"
#include "FontFace.h"

class AboutPainter {
public:
    AboutPainter(const FontFace& regular, const FontFace& bold) : regular_(regular), bold_(bold) {}

    Canvas about() const;

private:
    const FontFace& regular_;
    const FontFace& bold_;
};
