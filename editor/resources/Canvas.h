// An opaque RGB picture with the few drawing primitives the panel artwork uses. Everything is
// drawn on whole pixels so edges stay crisp at 100 % size.
#pragma once

#include "Rect.h"
#include "Rgb.h"

#include <vector>

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Rgb fill = {});

    int width() const { return width_; }
    int height() const { return height_; }

    Rgb pixel(int x, int y) const;
    void set(int x, int y, Rgb c);
    // Cover the pixel with `c` at opacity `alpha` (0..1); outside the picture nothing happens.
    void blend(int x, int y, Rgb c, double alpha);

    void fill(const Rect& r, Rgb c);
    void hline(int x0, int x1, int y, Rgb c);  // x1 exclusive
    void vline(int x, int y0, int y1, Rgb c);  // y1 exclusive
    // Vertical gradient from `top` (first row) to `bottom` (last row).
    void gradientV(const Rect& r, Rgb top, Rgb bottom);
    // One-pixel frame: `light` on the top and left edges, `dark` on the bottom and right.
    void bevel(const Rect& r, Rgb light, Rgb dark);
    void frame(const Rect& r, Rgb c);
    // Filled rectangle with its corners rounded by `radius` pixels, edges anti-aliased.
    void roundRect(const Rect& r, int radius, Rgb c, double alpha = 1.0) { roundRect(r, radius, c, c, alpha); }
    // The same with a vertical gradient from `top` (first row) to `bottom` (last row).
    void roundRect(const Rect& r, int radius, Rgb top, Rgb bottom, double alpha = 1.0);
    // Crisp filled triangle with its apex at (cx, apexY), `rows` rows tall pointing up (down when
    // `up` is false); row i spans cx - i .. cx + i.
    void triangle(int cx, int apexY, int rows, bool up, Rgb c);

    // Copy `src` (or the part `from` of it) with its top-left corner at (x, y).
    void draw(const Canvas& src, int x, int y);
    void draw(const Canvas& src, const Rect& from, int x, int y);

    // Stack pictures of equal width vertically, first on top.
    static Canvas stack(const std::vector<Canvas>& frames);

private:
    int width_ = 0, height_ = 0;
    std::vector<Rgb> pixels_;
};
