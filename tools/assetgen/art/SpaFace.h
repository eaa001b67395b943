// The facial spa's face layout: where the girl's head sits on the 768 x 1024 screen and where
// every layer of the face ("mask.csb") lies, so pictures that must lie over each other (the face,
// its closed eyes, the mask canvas and its colour pictures, the blemishes) share one frame.
#pragma once

#include <cairo.h>

#include <cmath>
#include <string>

#include "art/ScreenLayout.h"
#include "core/Scene.h"
#include "draw/Girl.h"

namespace assetgen::spa {

// The head: face centre and points per head unit. The face is 400 x 472 points, so the head and
// the shoulders fill the upper 60% of the screen above the desk.
constexpr HeadPlacement kHead{384, 335, 2.0};

// The desk strip covers the screen from this height (scene y, up) down to the bottom edge.
constexpr double kDeskTop = 360;

// Head units to screen points.
inline double hx(double u) {
    return kHead.x + u * kHead.scale;
}
inline double hy(double v) {
    return kHead.y + v * kHead.scale;
}

// A box of size w x h centred on a screen point.
inline ScreenRect around(double cx, double cy, int w, int h) {
    return ScreenRect{static_cast<int>(std::lround(cx - w / 2.0)),
                      static_cast<int>(std::lround(cy - h / 2.0)), w, h};
}

// The spa girl: the title's brown-haired girl, her hair held back by a towel headband.
GirlLook spaLook();

// Eye centres in screen points; side -1 is the eye on the left of the screen ("yanjing1").
inline double eyeX(int side) {
    return hx(side * faceLayout().eyeDx);
}
inline double eyeY() {
    return hy(faceLayout().eyeY);
}

// Shared drawings of items that lie on the face and also stand on the desk or follow the finger.
// Each draws centred on (cx, cy) in the current frame.
void drawLemonSlice(cairo_t* cr, double cx, double cy, double r);
// A crescent gel patch for under one eye, w x h; `tint` is its gel colour.
void drawEyePatch(cairo_t* cr, double cx, double cy, double w, double h, Rgb tint);
// The nose strip: a bow-tie shaped strip w x h.
void drawNoseStrip(cairo_t* cr, double cx, double cy, double w, double h);
// One double-eyelid sticker: a thin clear crescent w wide, arching up.
void drawEyelidSticker(cairo_t* cr, double cx, double cy, double w, double h);

// The lemon slice and the eye patches as they lie on the face (screen points).
constexpr int kLemonSize = 124;
constexpr int kPatchW = 124, kPatchH = 66;
inline double patchY() {
    return hy(faceLayout().eyeY + faceLayout().eyeRy + 6);
}
// Gel colours of the two eye patches ("yanmo1_mask", "yanmo2_mask").
constexpr Rgb kPatchTint1 = mix(pal::rose, pal::white, 0.25);
constexpr Rgb kPatchTint2 = mix(pal::mint, pal::sky, 0.3);

}  // namespace assetgen::spa
