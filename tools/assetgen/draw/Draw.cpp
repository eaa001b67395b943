/*
 * Builds shapes and paints them on a cairo context with y pointing down. The path functions only
 * append to the current path, so several shapes can be joined before one painting call. The
 * outlined functions and fillGradient paint that path and use it up. The ready-made pieces, from
 * gloss to sprinkle, build and fill their own paths and must start with an empty one, because
 * cairo_fill takes everything pending. Painters may leave their colour, line width or fill rule
 * set on the context.
 */
#include "draw/Draw.h"

#include <cmath>

namespace assetgen {

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // At most half the shorter side, or the corner arcs would cross: a 100 x 40 box asked for 30
    // gets 20 and has half-circle ends.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, cairo_arc would draw a line from the previous shape's end to this
    // arc.
    cairo_new_sub_path(cr);
    // Clockwise from the top right corner; cairo_arc adds the straight sides by joining each arc
    // to the last point.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    // A unit circle stretched to rx by ry. Path points are stored already transformed, so
    // restoring before any stroke keeps the line equally thick all round. Neither radius may be 0:
    // cairo rejects such a scale and the context stays in error.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double degrees, double roundness) {
    // Corners alternate, even ones on the outer radius and odd ones on the inner. `points` must be
    // at least 1, since n divides below.
    const int n = points * 2;
    auto pt = [&](int i, double rad, double& x, double& y) {
        // The -90 puts the first tip straight up. Five points give ten corners, 36 degrees apart.
        double a = (degrees - 90) * kPi / 180 + i * kPi / points;
        x = cx + std::cos(a) * rad;
        y = cy + std::sin(a) * rad;
    };
    // Each corner is cut by a quadratic-like curve: the corner point is the control point.
    cairo_new_sub_path(cr);
    // One step more than there are corners: step 0 only moves to where the first tip's curve ends,
    // and step n comes back to that tip and draws its curve.
    for (int i = 0; i <= n; ++i) {
        int k = i % n;
        double x, y, px, py, nx, ny;
        pt(k, k % 2 ? inner : outer, x, y);
        // Adding n - 1 steps back one corner without going negative: with n = 10, corner 0 gets 9.
        pt((k + n - 1) % n, (k + n - 1) % 2 ? inner : outer, px, py);
        pt((k + 1) % n, (k + 1) % 2 ? inner : outer, nx, ny);
        // The share of each edge given to the rounding, smaller at the inner corners. At roundness
        // 0.3 a tip takes 0.3 of an edge and a notch 0.18. Above 0.625 the two would add up to
        // more than the whole edge and overlap.
        double t = k % 2 ? roundness * 0.6 : roundness;
        double ax = x + (px - x) * t, ay = y + (py - y) * t;
        double bx = x + (nx - x) * t, by = y + (ny - y) * t;
        if (i == 0) {
            cairo_move_to(cr, bx, by);
            continue;
        }
        cairo_line_to(cr, ax, ay);
        // The control points lie a fifth of the way from the corner to each cut, which keeps the
        // curve close to the corner. With roundness 0 all the points meet there and it is sharp.
        cairo_curve_to(cr, x + (ax - x) * 0.2, y + (ay - y) * 0.2, x + (bx - x) * 0.2,
                       y + (by - y) * 0.2, bx, by);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double w) {
    // All offsets are parts of half the width. For w = 100 the tip is 47.5 below cy and the notch
    // 25 above it. The last two curves mirror the first two in reverse order, so change them in
    // pairs.
    const double s = w / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 0.35, cy + s * 0.55, cx - s * 1.05, cy + s * 0.15, cx - s,
                   cy - s * 0.3);
    cairo_curve_to(cr, cx - s * 0.95, cy - s * 0.85, cx - s * 0.25, cy - s * 1.0, cx, cy - s * 0.5);
    cairo_curve_to(cr, cx + s * 0.25, cy - s * 1.0, cx + s * 0.95, cy - s * 0.85, cx + s,
                   cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 1.05, cy + s * 0.15, cx + s * 0.35, cy + s * 0.55, cx,
                   cy + s * 0.95);
    cairo_close_path(cr);
}

void petalPath(cairo_t* cr, double x, double y, double length, double width, double degrees) {
    cairo_save(cr);
    // Moving before turning makes the petal pivot on its root at (x, y). At 0 degrees it points
    // up, and positive degrees turn it clockwise.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, degrees * kPi / 180);
    const double w = width / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -w * 1.2, -length * 0.25, -w * 1.1, -length * 0.85, 0, -length);
    cairo_curve_to(cr, w * 1.1, -length * 0.85, w * 1.2, -length * 0.25, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void cloudPath(cairo_t* cr, double x, double y, double w, double h) {
    // Bumps along the top, a rounded flat bottom.
    const double base = y + h * 0.78;
    roundRectPath(cr, x + w * 0.06, y + h * 0.45, w * 0.88, h * 0.55, h * 0.27);
    // The bumps overlap the base and run the same way round, so the winding rule fills them as one
    // shape. The tallest, next below, reaches y - 0.12h, so leave room above the box.
    circlePath(cr, x + w * 0.24, base - h * 0.30, h * 0.33);
    circlePath(cr, x + w * 0.45, base - h * 0.45, h * 0.45);
    circlePath(cr, x + w * 0.68, base - h * 0.36, h * 0.38);
    circlePath(cr, x + w * 0.84, base - h * 0.18, h * 0.24);
}

void valancePath(cairo_t* cr, double w, int scallops, double edgeY, double dipY) {
    cairo_new_sub_path(cr);
    // Goes 10 units past the left, right and top of a drawing w wide, so the outline on those
    // sides falls outside it.
    cairo_move_to(cr, -10, -10);
    cairo_line_to(cr, w + 10, -10);
    cairo_line_to(cr, w + 10, edgeY);
    const int n = scallops;
    for (int i = 0; i < n; ++i) {
        // Scallops run from right to left and share w + 20 equally: for w = 180 and 4 scallops,
        // each is 50 wide and the first spans 190 to 140.
        const double x0 = w + 10 - i * (w + 20) / n, x1 = w + 10 - (i + 1) * (w + 20) / n;
        // The curve reaches three quarters of the way to dipY: an edge at 100 with dipY 120 hangs
        // down to 115.
        cairo_curve_to(cr, x0 - 10, dipY, x1 + 10, dipY, x1, edgeY);
    }
    cairo_close_path(cr);
}

void outlinedWith(cairo_t* cr, Rgb fill, Rgb line, double outline) {
    // Copied because cairo_stroke clears the path, which the fill needs again.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    if (outline > 0) {
        setColor(cr, line);
        // Half of the stroke lies inside the shape and is covered by the fill, so twice the width
        // leaves `outline` visible outside. The fill also hides strokes between overlapping parts,
        // which makes a cloud or flower look like one piece.
        cairo_set_line_width(cr, outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        // The path must be empty before the copy is appended, or it would be there twice.
        cairo_new_path(cr);
    }
    cairo_append_path(cr, path);
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_path_destroy(path);
}

void outlined(cairo_t* cr, Rgb fill, double outline) {
    outlinedWith(cr, fill, outlineOf(fill), outline);
}

void outlinedGradient(cairo_t* cr, Rgb top, Rgb bottom, double outline) {
    cairo_path_t* path = cairo_copy_path(cr);
    double x0, y0, x1, y1;
    // Measured before the stroke clears the path, so the gradient spans the height of the shape
    // itself without its outline.
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    if (outline > 0) {
        setColor(cr, outlineOf(mix(top, bottom, 0.5)));
        cairo_set_line_width(cr, outline * 2);
        // The line join is whatever the context has; renderPicture sets it to round.
        cairo_stroke(cr);
    } else {
        cairo_new_path(cr);
    }
    cairo_append_path(cr, path);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_path_destroy(path);
}

void fillGradient(cairo_t* cr, Rgb top, Rgb bottom, double alphaTop, double alphaBottom) {
    double x0, y0, x1, y1;
    // The gradient runs from the top to the bottom of the current path, which the fill then uses
    // up.
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, alphaTop);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, alphaBottom);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

namespace {

void radialEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c, double alpha,
                   double innerStop) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    // Drawn in a unit circle that the scale stretches to the ellipse. With alpha 0.5 and innerStop
    // 0.45 the opacity is 0.5 in the centre, 0.4 at 45% of the radius and 0 at the edge. The save
    // and restore also bring back the caller's colour.
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, innerStop, c.r, c.g, c.b, alpha * 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

}  // namespace

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    radialEllipse(cr, cx, cy, rx, ry, pal::white, alpha, 0.45);
}

void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    radialEllipse(cr, cx, cy, rx, ry, pal::shadowTint, alpha, 0.5);
}

void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    // Falls faster than radialEllipse, to 55% of alpha at 30% of the radius, for a bright core
    // with a wide, faint rim. The gradient stays set as the source afterwards.
    cairo_pattern_add_color_stop_rgba(g, 0.3, c.r, c.g, c.b, alpha * 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void twinkle(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    glow(cr, cx, cy, r * 0.75, c, alpha * 0.6);
    // Four concave points.
    cairo_new_sub_path(cr);
    // Control points this near the centre pull the sides inward: for r = 50 they are 8 and 3.2
    // units from the axes.
    const double k = r * 0.16;
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + k * 0.4, cy - k, cx + k, cy - k * 0.4, cx + r, cy);
    cairo_curve_to(cr, cx + k, cy + k * 0.4, cx + k * 0.4, cy + k, cx, cy + r);
    cairo_curve_to(cr, cx - k * 0.4, cy + k, cx - k, cy + k * 0.4, cx - r, cy);
    cairo_curve_to(cr, cx - k, cy - k * 0.4, cx - k * 0.4, cy - k, cx, cy - r);
    cairo_close_path(cr);
    setColor(cr, c, alpha);
    cairo_fill(cr);
    // Painted last so that the white core lies over the star.
    glow(cr, cx, cy, r * 0.3, pal::white, alpha);
}

void flower(cairo_t* cr, double cx, double cy, double r, Rgb petals, Rgb centre, double degrees,
            int count) {
    for (int i = 0; i < count; ++i) {
        double a = degrees + i * 360.0 / count;
        double rad = (a - 90) * kPi / 180;
        // The petals' centres at 0.52r plus their radius of 0.48r reach exactly r; the outline
        // comes on top of that. They share one path, so outlined() draws no lines between them.
        circlePath(cr, cx + std::cos(rad) * r * 0.52, cy + std::sin(rad) * r * 0.52, r * 0.48);
    }
    outlined(cr, petals, std::max(1.0, r * 0.08));
    // A second loop, because gloss fills whatever path is pending: called in the first one, it
    // would use up petals not yet painted.
    for (int i = 0; i < count; ++i) {
        double a = degrees + i * 360.0 / count;
        double rad = (a - 90) * kPi / 180;
        gloss(cr, cx + std::cos(rad) * r * 0.6 - r * 0.1, cy + std::sin(rad) * r * 0.6 - r * 0.1,
              r * 0.18, r * 0.14, 0.45);
    }
    circlePath(cr, cx, cy, r * 0.3);
    outlined(cr, centre, std::max(1.0, r * 0.06));
    gloss(cr, cx - r * 0.08, cy - r * 0.1, r * 0.12, r * 0.09, 0.7);
}

void flatBow(cairo_t* cr, double x, double y, double w, Rgb c, double outline, double puff,
             double knot) {
    // s mirrors the wing. Each wing reaches w from the knot, so the whole bow is 2w wide, and the
    // knot, painted last, covers the point where they meet.
    for (int s : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + s * w * 0.3, y - w * puff, x + s * w, y - w * 0.5, x + s * w, y);
        cairo_curve_to(cr, x + s * w, y + w * 0.5, x + s * w * 0.3, y + w * puff, x, y);
        cairo_close_path(cr);
    }
    outlinedGradient(cr, mix(c, pal::white, 0.3), c, outline);
    circlePath(cr, x, y, w * knot);
    outlined(cr, c, outline);
}

void roundButton(cairo_t* cr, double cx, double cy, double r,
                 const std::function<void(cairo_t*)>& icon, Rgb face, Rgb rim) {
    // A soft drop shadow, the rim, then the face.
    softShadow(cr, cx, cy + r * 0.08, r * 1.02, r * 1.02, 0.35);
    // Smaller than r by kOutline to leave room for the outline inside the button's radius.
    circlePath(cr, cx, cy, r - kOutline);
    outlinedGradient(cr, mix(rim, pal::white, 0.15), times(rim, 0.92));
    circlePath(cr, cx, cy - r * 0.03, r * 0.8);
    outlinedGradient(cr, mix(face, pal::white, 0.35), face, 2.0);
    gloss(cr, cx - r * 0.22, cy - r * 0.42, r * 0.38, r * 0.2, 0.6);
    // An empty function means no icon; calling it would throw. The icon sees the face centre as
    // (0, 0) and the face radius as 1, so on a button with r = 44 a length of 0.5 is 17.6 points.
    // Line widths scale too.
    if (icon) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy - r * 0.03);
        cairo_scale(cr, r * 0.8, r * 0.8);
        icon(cr);
        cairo_restore(cr);
    }
}

void iconFill(cairo_t* cr) {
    // A faint deep-rose rim under the white, so the icon reads on the pale face. Icons are drawn
    // in face units (radius 1), so 0.07 is about 3 points on an 88-point button.
    cairo_path_t* path = cairo_copy_path(cr);
    setColor(cr, outlineOf(pal::deepRose), 0.6);
    cairo_set_line_width(cr, 0.07 * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The white covers the inner half of the stroke, as in outlinedWith, and leaves the 0.07
    // outside it.
    cairo_append_path(cr, path);
    setColor(cr, pal::white);
    cairo_fill(cr);
    cairo_path_destroy(path);
}

void valanceBobbles(cairo_t* cr, double w, int scallops, double y, double r, Rgb c) {
    for (int i = 0; i < scallops; ++i) {
        // Centred under the scallops of valancePath when w and the count are the same: for w = 180
        // and 4 scallops the first is at 15, the middle of -10 to 40.
        circlePath(cr, (i + 0.5) * (w + 20) / scallops - 10, y, r);
        outlined(cr, c, 2);
    }
}

void sprinkle(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, double rMin,
              double rMax, Rgb c, double alphaMin, double alphaMax) {
    for (int i = 0; i < count; ++i) {
        // Each glow takes four numbers in a fixed order: x, y, radius, alpha. Changing the order
        // or the count changes what later code drawing from the same rng gets. Only centres are
        // kept inside the box; a glow can reach rMax beyond it.
        double px = rng.uniform(x, x + w), py = rng.uniform(y, y + h);
        double r = rng.uniform(rMin, rMax);
        double a = rng.uniform(alphaMin, alphaMax);
        glow(cr, px, py, r, c, a);
    }
}

}  // namespace assetgen
