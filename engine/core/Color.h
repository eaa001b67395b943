// 8-bit colours. Color3B is a tint (multiplies colour channels), Color4B a colour with alpha.
#pragma once

#include <cstdint>

namespace engine {

// Defaults to white, which as a multiplying tint leaves colours unchanged.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const = default;
    constexpr bool isWhite() const { return r == 255 && g == 255 && b == 255; }

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

// Unlike Color3B, the default here is all zeros: black and fully transparent, so a colour left
// unset has no opacity.
struct Color4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Alpha has to be passed explicitly because Color3B carries none; the three channels are
    // copied unscaled, not premultiplied.
    constexpr Color4B(Color3B c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B& o) const = default;
};

}  // namespace engine
