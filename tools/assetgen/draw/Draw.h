// Drawing helpers on cairo in the game's style: rounded shapes with a 3-point outline in the
// fill's darker shade, one soft highlight, gentle vertical gradients. Coordinates are points,
// y down (cairo's), as a picture is laid out.
//
// The usual pattern: build a path, then `outlined(cr, fill)` strokes its outline and fills it;
// for a union of shapes (a cloud of circles) the outline is drawn under the fill, so the
// inner overlaps never show a line.
#pragma once

#include <cairo.h>

#include <functional>

#include "core/Random.h"
#include "draw/Palette.h"

namespace assetgen {

constexpr double kOutline = 3.0;  // points
constexpr double kPi = 3.14159265358979323846;

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

// ---- paths (each starts a new sub-path; none strokes or fills) ----
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void circlePath(cairo_t* cr, double cx, double cy, double r);
// A star with `points` tips, the first pointing up (rotated by `degrees`), with round tips.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5,
              double degrees = 0, double roundness = 0.25);
// A heart of width w centred at (cx, cy).
void heartPath(cairo_t* cr, double cx, double cy, double w);
// A petal: a teardrop from (x, y) outwards `length` along `degrees` (0 = up).
void petalPath(cairo_t* cr, double x, double y, double length, double width, double degrees);
// A cloud: a flat-bottomed union of circles inside the box.
void cloudPath(cairo_t* cr, double x, double y, double w, double h);
// A curtain valance across the top of a picture w wide: `scallops` scallops whose points hang at
// edgeY and whose middles dip to dipY. It reaches 10 points past the picture's edges.
void valancePath(cairo_t* cr, double w, int scallops, double edgeY, double dipY);

// ---- painting the current path ----
// Outline (kOutline wide outside the shape, fill x 0.55) and fill; the path is consumed.
void outlined(cairo_t* cr, Rgb fill, double outline = kOutline);
// The same with a vertical gradient from `top` to `bottom` over the path's extents.
void outlinedGradient(cairo_t* cr, Rgb top, Rgb bottom, double outline = kOutline);
// The same with an explicit outline colour.
void outlinedWith(cairo_t* cr, Rgb fill, Rgb line, double outline = kOutline);
// Fills with a vertical gradient, no outline; the path is consumed.
void fillGradient(cairo_t* cr, Rgb top, Rgb bottom, double alphaTop = 1, double alphaBottom = 1);

// ---- finishing touches ----
// One soft highlight: a white ellipse fading out at its rim.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.55);
// A soft shadow ellipse (the "_" + name shadows under items, and shadows on the ground).
void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.35);
// A round glow of colour c fading to nothing.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha = 0.8);
// A four-pointed twinkle with a soft glow, as on the title and in sparkle effects.
void twinkle(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha = 1.0);
// A five-petal flower with a round centre.
void flower(cairo_t* cr, double cx, double cy, double r, Rgb petals, Rgb centre, double degrees = 0,
            int count = 5);
// A small flat bow: two loops reaching w to each side of (x, y) and a round knot. `puff` is how
// high the loops rise next to the knot and `knot` the knot's radius, both in units of w.
void flatBow(cairo_t* cr, double x, double y, double w, Rgb c, double outline, double puff = 0.5,
             double knot = 0.28);
// A round button: deep-rose rim, rose face with a gradient and a highlight. `icon` is called
// with the context translated to the centre and scaled so the face radius is 1.
void roundButton(cairo_t* cr, double cx, double cy, double r,
                 const std::function<void(cairo_t*)>& icon, Rgb face = pal::rose,
                 Rgb rim = pal::deepRose);
// White icon helper for roundButton icons: fills the current path white with a faint outline.
void iconFill(cairo_t* cr);

// A bobble of colour c, radius r, under the middle of each scallop of valancePath, at height y.
void valanceBobbles(cairo_t* cr, double w, int scallops, double y, double r, Rgb c);

// Scatters small dots of colour c over a box (bokeh, glitter), deterministically from rng.
void sprinkle(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, double rMin,
              double rMax, Rgb c, double alphaMin, double alphaMax);

}  // namespace assetgen
