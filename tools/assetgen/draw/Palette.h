// The game's one palette. Every picture takes its colours from here (or mixes of them), so the
// title, the street and the rooms belong together. Outlines are always the fill times 0.55.
#pragma once

#include <algorithm>
#include <cstdint>

namespace assetgen {

struct Rgb {
    double r = 1, g = 1, b = 1;
};

constexpr Rgb hex(uint32_t v) {
    return Rgb{((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

constexpr Rgb mix(Rgb a, Rgb b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

constexpr Rgb times(Rgb c, double f) {
    return Rgb{std::min(1.0, c.r * f), std::min(1.0, c.g * f), std::min(1.0, c.b * f)};
}

// The outline of a fill: the same hue, darker, never black.
constexpr Rgb outlineOf(Rgb fill) {
    return times(fill, 0.55);
}

namespace pal {
constexpr Rgb rose = hex(0xF7A1C4);
constexpr Rgb deepRose = hex(0xD9487D);
constexpr Rgb skin = hex(0xFFD9C2);
constexpr Rgb skinShadow = hex(0xF2B8A0);
constexpr Rgb cream = hex(0xFFF4E6);
constexpr Rgb mint = hex(0xA8E6CF);
constexpr Rgb sky = hex(0x9AD7F5);
constexpr Rgb lilac = hex(0xC9A7EB);
constexpr Rgb lemon = hex(0xFFE680);
constexpr Rgb coral = hex(0xFF8A7A);
constexpr Rgb hair = hex(0x7A4B3A);
constexpr Rgb white = hex(0xFFFFFF);

// Mixes used often enough to name.
constexpr Rgb blushPink = mix(coral, rose, 0.5);
constexpr Rgb eye = hex(0x5B3A4E);  // iris: a deep plum brown, softer than black
constexpr Rgb hairLight = mix(hair, lemon, 0.35);
constexpr Rgb gold = mix(lemon, coral, 0.25);
constexpr Rgb shadowTint = hex(0x8A5A6E);  // soft shadows under items, a muted rose-brown
}  // namespace pal

}  // namespace assetgen
