// An opaque 8-bit-per-channel colour and the blending the artwork needs.
#pragma once

#include <algorithm>
#include <cstdint>

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;

    friend constexpr bool operator==(Rgb, Rgb) = default;

    // Mix towards `other` by `t` (0 keeps this colour, 1 gives `other`).
    constexpr Rgb mix(Rgb other, double t) const {
        return {lerp(r, other.r, t), lerp(g, other.g, t), lerp(b, other.b, t)};
    }

    // Multiply every channel by `f`, saturating at white.
    constexpr Rgb scaled(double f) const { return {clamp(r * f), clamp(g * f), clamp(b * f)}; }

    static constexpr Rgb hex(std::uint32_t v) {
        return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    }

private:
    static constexpr std::uint8_t clamp(double v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0)); }
    static constexpr std::uint8_t lerp(std::uint8_t a, std::uint8_t b, double t) {
        return clamp(a + (b - a) * std::clamp(t, 0.0, 1.0));
    }
};
