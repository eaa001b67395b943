// The portrait screen (768 x 1024 points) the make-up room and the facial spa lay their girl out
// on, so the pictures of one face lie exactly over each other. Boxes are in screen points, y
// down, as pictures are drawn; scene positions are y up.
#pragma once

#include <cairo.h>

#include "core/Scene.h"

namespace assetgen {

constexpr double kScreenW = 768, kScreenH = 1024;

// A picture's box on the screen in whole points, so its pixels stay on the grid.
struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
    double cx() const { return x + w / 2.0; }
    double cy() const { return y + h / 2.0; }
};

// The scene position (y up) of a screen point.
inline Vec scenePoint(double x, double y) {
    return Vec{x, kScreenH - y};
}

// A node whose centre sits on the box's centre (sprites keep their default anchor 0.5, 0.5).
inline Node placed(Node n, const ScreenRect& r) {
    const Vec p = scenePoint(r.cx(), r.cy());
    return n.at(p.x, p.y);
}

// Draws `fn` in screen coordinates into a picture that covers `box`.
template <typename Fn>
void inBox(cairo_t* cr, const ScreenRect& box, Fn fn) {
    cairo_save(cr);
    cairo_translate(cr, -box.x, -box.y);
    fn(cr);
    cairo_restore(cr);
}

}  // namespace assetgen
