#include "Canvas.h"

#include <cmath>
#include <stdexcept>

Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("empty canvas");
}

Rgb Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside canvas");
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Canvas::set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
}

void Canvas::blend(int x, int y, Rgb c, double alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0.0) return;
    set(x, y, pixel(x, y).mix(c, alpha));
}

void Canvas::fill(const Rect& r, Rgb c) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) set(x, y, c);
}

void Canvas::hline(int x0, int x1, int y, Rgb c) { fill({x0, y, x1, y + 1}, c); }

void Canvas::vline(int x, int y0, int y1, Rgb c) { fill({x, y0, x + 1, y1}, c); }

void Canvas::gradientV(const Rect& r, Rgb top, Rgb bottom) {
    const int h = r.height();
    for (int y = r.top; y < r.bottom; ++y)
        hline(r.left, r.right, y, top.mix(bottom, h > 1 ? double(y - r.top) / (h - 1) : 0.0));
}

void Canvas::bevel(const Rect& r, Rgb light, Rgb dark) {
    hline(r.left, r.right, r.top, light);
    vline(r.left, r.top, r.bottom, light);
    hline(r.left, r.right, r.bottom - 1, dark);
    vline(r.right - 1, r.top, r.bottom, dark);
}

void Canvas::frame(const Rect& r, Rgb c) { bevel(r, c, c); }

void Canvas::roundRect(const Rect& r, int radius, Rgb top, Rgb bottom, double alpha) {
    const int h = r.height();
    // Coverage of each pixel against the rounded outline, sampled 4 x 4.
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const double px = x + (sx + 0.5) / 4.0, py = y + (sy + 0.5) / 4.0;
                    const double cx = std::clamp(px, double(r.left + radius), double(r.right - radius));
                    const double cy = std::clamp(py, double(r.top + radius), double(r.bottom - radius));
                    const double dx = px - cx, dy = py - cy;
                    if (dx * dx + dy * dy <= double(radius) * radius) ++inside;
                }
            }
            const Rgb c = top.mix(bottom, h > 1 ? double(y - r.top) / (h - 1) : 0.0);
            blend(x, y, c, alpha * inside / 16.0);
        }
    }
}

void Canvas::triangle(int cx, int apexY, int rows, bool up, Rgb c) {
    for (int i = 0; i < rows; ++i) hline(cx - i, cx + i + 1, up ? apexY + i : apexY - i, c);
}

void Canvas::draw(const Canvas& src, int x, int y) { draw(src, {0, 0, src.width(), src.height()}, x, y); }

void Canvas::draw(const Canvas& src, const Rect& from, int x, int y) {
    for (int sy = from.top; sy < from.bottom; ++sy)
        for (int sx = from.left; sx < from.right; ++sx) set(x + sx - from.left, y + sy - from.top, src.pixel(sx, sy));
}

Canvas Canvas::stack(const std::vector<Canvas>& frames) {
    int h = 0;
    for (const Canvas& f : frames) {
        if (f.width() != frames.front().width()) throw std::invalid_argument("frames of unequal width");
        h += f.height();
    }
    Canvas out(frames.front().width(), h);
    int y = 0;
    for (const Canvas& f : frames) {
        out.draw(f, 0, y);
        y += f.height();
    }
    return out;
}
