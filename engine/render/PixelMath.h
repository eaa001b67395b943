// Rounding helpers shared by the texture conversions and the compositor (internal to render/).
#pragma once

#include <cstdint>

namespace engine {

// round(x * y / 255) for x, y in 0..255, without a division.
inline uint32_t mulDiv255(uint32_t x, uint32_t y) {
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// round(c * 255 / a) clamped to 255: a premultiplied channel back to straight colour (a > 0).
inline uint8_t unpremultiply(uint32_t c, uint32_t a) {
    uint32_t v = (c * 255 + a / 2) / a;
    return static_cast<uint8_t>(v > 255 ? 255 : v);
}

}  // namespace engine
