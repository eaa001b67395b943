/*
 * Works out where a frame sits in a window and paints the bars around it, using pure functions
 * that keep no state between calls. fitFrame gives the centred rectangle, barPaletteOf averages a
 * sparse sample of the frame into a hue and turns it into two pale colours, and drawBars paints
 * dots of one over the other. Colours pass between these steps as 0xRRGGBB without alpha, which is
 * added when a pixel is written.
 */
#include "engine/app/window/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

uint32_t channel(uint32_t rgb, int shift) {
    return (rgb >> shift) & 0xffu;
}

uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    return (r << 16) | (g << 8) | b;
}

// The colour of hue h (0..6), saturation sat and lightness light (0..1).
uint32_t fromHsl(double h, double sat, double light) {
    // The spread between the strongest and weakest channel; it shrinks to 0 as lightness nears 0
    // or 1.
    const double c = (1.0 - std::fabs(2.0 * light - 1.0)) * sat;
    const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h) % 6) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    // Lifts all three channels equally, so that their highest and lowest average to the lightness.
    const double m = light - c / 2.0;
    auto one = [m](double v) {
        return static_cast<uint32_t>(
            std::clamp(static_cast<int>(std::lround((v + m) * 255.0)), 0, 255));
    };
    return rgb(one(r), one(g), one(b));
}

uint32_t mix(uint32_t a, uint32_t b, double t) {
    auto one = [t](uint32_t x, uint32_t y) {
        // Going through double keeps the difference signed; in unsigned arithmetic a blend towards
        // a darker channel would wrap.
        return static_cast<uint32_t>(std::lround(x + (static_cast<double>(y) - x) * t));
    };
    return rgb(one(channel(a, 16), channel(b, 16)), one(channel(a, 8), channel(b, 8)),
               one(channel(a, 0), channel(b, 0)));
}

}  // namespace

bool BarPalette::closeTo(const BarPalette& o, int levels) const {
    auto near = [levels](uint32_t a, uint32_t b) {
        for (int shift : {16, 8, 0}) {
            // Compared as signed values for the same reason: 10 against 12 must give -2, not a
            // huge number.
            const int d = static_cast<int>(channel(a, shift)) - static_cast<int>(channel(b, shift));
            if (d > levels || d < -levels) return false;
        }
        return true;
    };
    return near(ground, o.ground) && near(motif, o.motif);
}

PixelRect fitFrame(int outW, int outH, int frameW, int frameH) {
    PixelRect r;
    if (outW <= 0 || outH <= 0 || frameW <= 0 || frameH <= 0) return r;
    // Compare outW / outH with frameW / frameH without rounding.
    if (static_cast<long long>(outW) * frameH <= static_cast<long long>(outH) * frameW) {
        r.w = outW;
        r.h = static_cast<int>(static_cast<long long>(outW) * frameH / frameW);
    } else {
        r.h = outH;
        r.w = static_cast<int>(static_cast<long long>(outH) * frameW / frameH);
    }
    // A very flat or thin frame can round down to nothing: 1000 x 1 in a window 100 wide gives
    // height 0, raised here to 1.
    r.w = std::max(r.w, 1);
    r.h = std::max(r.h, 1);
    // When the spare space is odd, the extra pixel falls on the right or bottom.
    r.x = (outW - r.w) / 2;
    r.y = (outH - r.h) / 2;
    return r;
}

void firstWindowSize(int screenW, int screenH, int& width, int& height) {
    // Height in steps of 4, so that the 3:4 width is a whole number of pixels.
    int h = static_cast<int>(screenH * 0.9) / 4 * 4;
    // A 600 x 1000 screen allows height 900, but its width allows 540 / 3 * 4 = 720, so the result
    // is 540 x 720. A screenW of 0 or less skips this limit.
    if (screenW > 0) h = std::min(h, static_cast<int>(screenW * 0.9) / 3 * 4);
    // The floor of 64 comes last, so it holds even where the screen is smaller; the width is then
    // 48.
    h = std::max(h, 64);
    width = h / 4 * 3;
    height = h;
}

BarPalette barPaletteOf(const uint32_t* texels, size_t stride, int width, int height) {
    BarPalette palette;
    if (!texels || width <= 0 || height <= 0) return palette;
    // 16 x 16 samples are plenty for an average and cost nothing beside a frame.
    double r = 0, g = 0, b = 0;
    int count = 0;
    for (int j = 0; j < 16; ++j) {
        // Samples the middle of each sixteenth: height 320 gives rows 10, 30 up to 310. The result
        // stays below height, and a frame under 16 texels high just has rows read more than once.
        int y = (2 * j + 1) * height / 32;
        for (int i = 0; i < 16; ++i) {
            int x = (2 * i + 1) * width / 32;
            uint32_t p = texels[static_cast<size_t>(y) * stride + static_cast<size_t>(x)];
            r += channel(p, 16);
            g += channel(p, 8);
            b += channel(p, 0);
            ++count;
        }
    }
    r /= count * 255.0;
    g /= count * 255.0;
    b /= count * 255.0;
    // The screen's hue, made pastel: light, and saturated enough to read as a colour, unless the
    // screen is grey.
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), range = hi - lo;
    const double light = (hi + lo) / 2.0;
    // The guard also avoids dividing by zero, since pure black and pure white have no range.
    double sat = range <= 1e-9 ? 0.0 : range / (1.0 - std::fabs(2.0 * light - 1.0));
    double hue = 0.0;
    if (range > 1e-9) {
        if (hi == r)
            hue = std::fmod((g - b) / range + 6.0, 6.0);
        else if (hi == g)
            hue = (b - r) / range + 2.0;
        else
            hue = (r - g) / range + 4.0;
    }
    // An average of (0.5, 0.4, 0.3) has saturation 0.25 and is raised to 0.45. At or below 0.06 it
    // is left alone, because boosting a near-grey would show a tint the screen hardly has.
    if (sat > 0.06) sat = std::clamp(sat, 0.45, 0.75);
    // Both colours share hue and saturation and differ in lightness alone.
    palette.ground = fromHsl(hue, sat, 0.91);
    palette.motif = fromHsl(hue, sat, 0.84);
    return palette;
}

void drawBars(const BarPalette& palette, uint32_t* argb, size_t stride, PixelRect area) {
    // Dots of radius 11 every 48 pixels, every other row shifted by half a step, with an edge
    // two pixels soft.
    constexpr int kStep = 48;
    constexpr double kRadius = 11.0;
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* row = argb + static_cast<size_t>(y) * stride;
        const int band = y / kStep;
        const double cy = band * kStep + kStep / 2.0;
        // Odd bands move by 24 pixels: dots centre on x = 24, 72 in band 0 and on 0, 48 in band 1.
        // The column is found in shifted coordinates, then the shift is taken off again to get the
        // centre.
        const int shift = (band % 2) * (kStep / 2);
        for (int x = area.x; x < area.x + area.w; ++x) {
            const int col = (x + shift) / kStep;
            const double cx = col * kStep + kStep / 2.0 - shift;
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Distance is measured from the pixel's centre: at 10 the dot covers fully, at 11
            // half, at 12 not at all.
            const double cover = std::clamp((kRadius - d) / 2.0 + 0.5, 0.0, 1.0);
            row[x] = 0xff000000u | mix(palette.ground, palette.motif, cover);
        }
    }
}

}  // namespace engine
