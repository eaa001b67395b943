// Pictures shared by several screens: the hint arrow, the reward-lock badge, the street's
// cherry petal and the particle textures every effect draws with.
#include "art/Icons.h"
#include "core/Registry.h"
#include "draw/Draw.h"

namespace assetgen {

namespace {

// The hint arrow points to the right; the game turns it towards the spot it hints at.
void drawArrow(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height, m = 6;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, w - m, h / 2);
    cairo_line_to(cr, w * 0.5, m);
    cairo_line_to(cr, w * 0.5, h * 0.3);
    cairo_line_to(cr, m + 6, h * 0.3);
    cairo_curve_to(cr, m, h * 0.3, m, h * 0.3, m, h * 0.36);
    cairo_line_to(cr, m, h * 0.64);
    cairo_curve_to(cr, m, h * 0.7, m, h * 0.7, m + 6, h * 0.7);
    cairo_line_to(cr, w * 0.5, h * 0.7);
    cairo_line_to(cr, w * 0.5, h - m);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A white rim first so the arrow reads on any room, then the coral arrow.
    cairo_path_t* path = cairo_copy_path(cr);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    outlinedGradient(cr, mix(pal::coral, pal::lemon, 0.35), pal::deepRose);
    cairo_path_destroy(path);
    gloss(cr, w * 0.35, h * 0.42, w * 0.2, h * 0.08, 0.6);
}

// The reward-lock badge: a gold round badge with a play sign, telling "watch to unlock".
void drawGetFree(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.width / 2, cy = c.height / 2, r = c.width / 2 - 4;
    softShadow(cr, cx, cy + 4, r, r, 0.35);
    starPath(cr, cx, cy, r, r * 0.82, 12, 0, 0.45);
    outlinedGradient(cr, mix(pal::lemon, pal::white, 0.3), pal::gold);
    circlePath(cr, cx, cy, r * 0.66);
    outlinedGradient(cr, mix(pal::deepRose, pal::white, 0.2), pal::deepRose, 2);
    cairo_save(cr);
    cairo_translate(cr, cx + r * 0.05, cy);
    cairo_scale(cr, r * 0.6, r * 0.6);
    icons::play(cr);
    cairo_restore(cr);
    gloss(cr, cx - r * 0.25, cy - r * 0.4, r * 0.3, r * 0.14, 0.5);
}

// A cherry blossom: five notched petals round a lemon centre.
void drawCherryPetal(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.width / 2, cy = c.height / 2, r = c.width / 2 - 2;
    for (int i = 0; i < 5; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * 2 * kPi / 5);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -r * 0.5, -r * 0.3, -r * 0.55, -r * 0.85, -r * 0.2, -r * 0.98);
        cairo_line_to(cr, 0, -r * 0.82);
        cairo_line_to(cr, r * 0.2, -r * 0.98);
        cairo_curve_to(cr, r * 0.55, -r * 0.85, r * 0.5, -r * 0.3, 0, 0);
        cairo_close_path(cr);
        cairo_restore(cr);
    }
    outlinedWith(cr, mix(pal::rose, pal::white, 0.55), outlineOf(pal::rose), 1.5);
    glow(cr, cx, cy, r * 0.55, pal::rose, 0.5);
    circlePath(cr, cx, cy, r * 0.16);
    setColor(cr, pal::lemon);
    cairo_fill(cr);
}

// Particle textures: white so each effect tints them with its own colours.
void drawSoftDot(Canvas& c) {
    glow(c.cr, c.width / 2, c.height / 2, c.width / 2, pal::white, 1.0);
}

void drawDrop(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    glow(cr, w / 2, h * 0.6, w * 0.48, pal::white, 0.5);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, w / 2, h * 0.12);
    cairo_curve_to(cr, w * 0.62, h * 0.36, w * 0.78, h * 0.5, w * 0.78, h * 0.64);
    cairo_arc(cr, w / 2, h * 0.64, w * 0.28, 0, kPi);
    cairo_curve_to(cr, w * 0.22, h * 0.5, w * 0.38, h * 0.36, w / 2, h * 0.12);
    cairo_close_path(cr);
    setColor(cr, pal::white, 0.95);
    cairo_fill(cr);
}

void drawSparkle(Canvas& c) {
    twinkle(c.cr, c.width / 2, c.height / 2, c.width / 2 - 1, pal::white);
}

void drawPuff(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width;
    glow(cr, w * 0.5, w * 0.55, w * 0.45, pal::white, 0.7);
    glow(cr, w * 0.36, w * 0.45, w * 0.3, pal::white, 0.5);
    glow(cr, w * 0.64, w * 0.42, w * 0.3, pal::white, 0.5);
}

REGISTER_PICTURE("arrow.png", 96, 72, drawArrow);
REGISTER_PICTURE("getfree.png", 72, 72, drawGetFree);
REGISTER_PICTURE("yinghua.png", 36, 36, drawCherryPetal);
REGISTER_PICTURE_AT("particle_dot.png", 32, 32, 1.0, drawSoftDot);
REGISTER_PICTURE_AT("particle_drop.png", 32, 32, 1.0, drawDrop);
REGISTER_PICTURE_AT("particle_star.png", 48, 48, 1.0, drawSparkle);
REGISTER_PICTURE_AT("particle_puff.png", 64, 64, 1.0, drawPuff);

}  // namespace

}  // namespace assetgen
