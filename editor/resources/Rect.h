// A pixel rectangle as the toolkit gives them: left and top inclusive, right and bottom exclusive.
#pragma once

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    Rect inset(int d) const { return {left + d, top + d, right - d, bottom - d}; }
    Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
};
