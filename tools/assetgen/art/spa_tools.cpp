// The facial spa's tools, as they stand on the desk and as they follow the finger.
//
// The game makes sprites of these pictures itself (a dragged tool is a copy of its desk sprite's
// picture, the drag icons and the tweezers' closing pictures are loaded by name), and such a
// sprite is as many points as its picture has pixels, so every picture here is drawn at one pixel
// per point. Each tool is drawn the way its drag turns it: a tool that the drag turns is drawn
// upright (working end up) or lying (working end left or right) and is turned on the desk by its
// scene node, so on the desk and in the hand its working end points up and to the left.
#include <cmath>

#include "art/SpaFace.h"
#include "core/Registry.h"
#include "draw/Draw.h"

namespace assetgen {
namespace spa {
namespace {

constexpr double kDeg = kPi / 180;

// A rounded bar from (x0, y0) to (x1, y1), `width` wide, finished with a gradient across it.
void bar(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb light, Rgb dark,
         double outline = kOutline) {
    const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    cairo_save(cr);
    cairo_translate(cr, x0, y0);
    cairo_rotate(cr, std::atan2(dy, dx));
    roundRectPath(cr, 0, -width / 2, len, width, width / 2);
    outlinedGradient(cr, light, dark, outline);
    gloss(cr, len * 0.45, -width * 0.18, len * 0.3, width * 0.14, 0.5);
    cairo_restore(cr);
}

// Turns the frame about (cx, cy) by `degrees` clockwise.
void turn(cairo_t* cr, double cx, double cy, double degrees) {
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, degrees * kDeg);
    cairo_translate(cr, -cx, -cy);
}

const Rgb kMetal = mix(pal::sky, pal::white, 0.55);
const Rgb kMetalDark = mix(pal::sky, pal::lilac, 0.45);
const Rgb kGoldLight = mix(pal::lemon, pal::white, 0.35);

// ---- page 1: masks and showers ----

// A cellulose sponge lying diagonally, mint cream on its upper-left end.
void drawSponge(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height, cx = w / 2, cy = h / 2;
    cairo_save(cr);
    turn(cr, cx, cy, 45);
    const double sw = w * 0.86, sh = h * 0.52;
    roundRectPath(cr, cx - sw / 2, cy - sh / 2, sw, sh, sh * 0.28);
    outlinedGradient(cr, mix(pal::lemon, pal::white, 0.5), mix(pal::lemon, pal::coral, 0.25));
    cairo_save(cr);
    roundRectPath(cr, cx - sw / 2, cy - sh / 2, sw, sh, sh * 0.28);
    cairo_clip(cr);
    for (int i = 0; i < 26; ++i) {
        // One draw per statement: g++ and clang order a call's arguments differently.
        const double r = c.rng.uniform(1.6, 3.6), y = cy + c.rng.uniform(-sh * 0.4, sh * 0.4);
        circlePath(cr, cx + c.rng.uniform(-sw * 0.1, sw * 0.46), y, r);
        setColor(cr, outlineOf(pal::lemon), 0.35);
        cairo_fill(cr);
    }
    // The cream on the working end, with a soft wavy edge.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - sw / 2 - 4, cy - sh / 2 - 4);
    cairo_line_to(cr, cx - sw * 0.12, cy - sh / 2 - 4);
    cairo_curve_to(cr, cx - sw * 0.02, cy - sh * 0.2, cx - sw * 0.2, cy + sh * 0.1, cx - sw * 0.08,
                   cy + sh / 2 + 4);
    cairo_line_to(cr, cx - sw / 2 - 4, cy + sh / 2 + 4);
    cairo_close_path(cr);
    fillGradient(cr, mix(pal::mint, pal::white, 0.45), pal::mint);
    cairo_restore(cr);
    roundRectPath(cr, cx - sw / 2, cy - sh / 2, sw, sh, sh * 0.28);
    setColor(cr, outlineOf(pal::lemon));
    cairo_set_line_width(cr, kOutline);
    cairo_stroke(cr);
    gloss(cr, cx - sw * 0.3, cy - sh * 0.2, sw * 0.1, sh * 0.1, 0.7);
    cairo_restore(cr);
}

// A flat mask brush, upright: rose cream on white bristles, a gold band, a deep-rose handle.
void drawMaskBrush(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, cx = w / 2;
    bar(cr, cx, 80, cx, 142, 20, mix(pal::deepRose, pal::white, 0.3), pal::deepRose);
    roundRectPath(cr, cx - 16, 60, 32, 24, 5);
    outlinedGradient(cr, kGoldLight, pal::gold);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - 15, 62);
    cairo_curve_to(cr, cx - 30, 40, cx - 30, 14, cx - 20, 8);
    cairo_curve_to(cr, cx - 8, 2, cx + 8, 2, cx + 20, 8);
    cairo_curve_to(cr, cx + 30, 14, cx + 30, 40, cx + 15, 62);
    cairo_close_path(cr);
    outlinedGradient(cr, pal::white, pal::cream);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - 25, 24);
    cairo_curve_to(cr, cx - 28, 14, cx - 22, 8, cx - 14, 6);
    cairo_curve_to(cr, cx - 4, 2, cx + 6, 2, cx + 16, 6);
    cairo_curve_to(cr, cx + 24, 9, cx + 28, 16, cx + 25, 24);
    cairo_curve_to(cr, cx + 10, 18, cx - 10, 18, cx - 25, 24);
    cairo_close_path(cr);
    outlined(cr, mix(pal::rose, pal::white, 0.2), 2);
    setColor(cr, outlineOf(pal::cream), 0.35);
    cairo_set_line_width(cr, 1.5);
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, cx + i * 6, 30);
        cairo_line_to(cr, cx + i * 5, 56);
    }
    cairo_stroke(cr);
}

// A spray bottle with a pump: lemon mask lotion in lilac glass, the nozzle pointing left.
void drawSprayBottle(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height, cx = w / 2 + 6;
    // Body.
    roundRectPath(cr, cx - 34, 56, 68, h - 62, 22);
    outlinedGradient(cr, mix(pal::lilac, pal::white, 0.5), pal::lilac);
    cairo_save(cr);
    roundRectPath(cr, cx - 34, 56, 68, h - 62, 22);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - 40, 84, 80, h);
    fillGradient(cr, mix(pal::lemon, pal::white, 0.2), pal::gold, 0.9, 0.9);
    cairo_restore(cr);
    roundRectPath(cr, cx - 24, 96, 48, 26, 8);
    outlined(cr, pal::white, 2);
    heartPath(cr, cx, 109, 16);
    setColor(cr, pal::deepRose);
    cairo_fill(cr);
    gloss(cr, cx - 18, 80, 8, 20, 0.7);
    // Neck, pump and nozzle.
    roundRectPath(cr, cx - 16, 40, 32, 20, 5);
    outlinedGradient(cr, pal::white, mix(pal::lilac, pal::white, 0.3));
    roundRectPath(cr, cx - 8, 18, 16, 26, 4);
    outlinedGradient(cr, mix(pal::deepRose, pal::white, 0.3), pal::deepRose);
    roundRectPath(cr, cx - 36, 18, 40, 14, 6);
    outlinedGradient(cr, mix(pal::deepRose, pal::white, 0.3), pal::deepRose);
    roundRectPath(cr, cx - 16, 6, 32, 14, 6);
    outlinedGradient(cr, mix(pal::deepRose, pal::white, 0.4), pal::deepRose);
}

// A hand shower: the head up and to the left, the handle down to the right.
void drawShower(Canvas& c, bool flowerHead) {
    cairo_t* cr = c.cr;
    const Rgb body = flowerHead ? pal::mint : pal::sky;
    const Rgb handle = flowerHead ? pal::lilac : mix(pal::sky, pal::white, 0.2);
    bar(cr, 62, 56, 124, 86, 22, mix(handle, pal::white, 0.45), handle);
    const double hx0 = 40, hy0 = 42, r = 33;
    if (flowerHead) {
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            circlePath(cr, hx0 + std::cos(a) * r * 0.72, hy0 + std::sin(a) * r * 0.72, r * 0.38);
        }
        outlinedGradient(cr, mix(body, pal::white, 0.45), body);
    } else {
        circlePath(cr, hx0, hy0, r);
        outlinedGradient(cr, mix(body, pal::white, 0.45), body);
    }
    // The face with its holes.
    circlePath(cr, hx0, hy0, r * 0.68);
    outlinedGradient(cr, pal::white, mix(body, pal::white, 0.6), 2);
    for (int ring = 0; ring < 2; ++ring) {
        const int n = ring ? 8 : 1;
        for (int i = 0; i < n; ++i) {
            const double a = i * 2 * kPi / n, rr = ring ? r * 0.42 : 0;
            circlePath(cr, hx0 + std::cos(a) * rr, hy0 + std::sin(a) * rr, 2.6);
            setColor(cr, outlineOf(body));
            cairo_fill(cr);
        }
    }
    gloss(cr, hx0 - 12, hy0 - 14, 9, 5, 0.7);
}

// A jar of mask cream with a rose lid and a mint band.
void drawCreamJar(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    roundRectPath(cr, 10, 34, w - 20, h - 40, 16);
    outlinedGradient(cr, pal::white, mix(pal::cream, pal::mint, 0.3));
    roundRectPath(cr, 10, 54, w - 20, 24, 4);
    outlined(cr, pal::mint, 2);
    flower(cr, w / 2, 66, 10, pal::rose, pal::lemon);
    roundRectPath(cr, 6, 12, w - 12, 26, 10);
    outlinedGradient(cr, mix(pal::rose, pal::white, 0.3), pal::deepRose);
    gloss(cr, 26, 22, 12, 4, 0.6);
    gloss(cr, 24, 62, 6, 14, 0.5);
}

REGISTER_PICTURE_AT("spone1_mask.png", 110, 110, 1.0, drawSponge);
REGISTER_PICTURE_AT("brush2_mask.png", 80, 150, 1.0, drawMaskBrush);
REGISTER_PICTURE_AT("puff3_mask.png", 96, 140, 1.0, drawSprayBottle);
REGISTER_PICTURE_AT("_shower1_mask.png", 130, 120, 1.0, [](Canvas& c) { drawShower(c, false); });
REGISTER_PICTURE_AT("huasa2_mask.png", 130, 120, 1.0, [](Canvas& c) { drawShower(c, true); });
REGISTER_PICTURE_AT("bottle1_mask.png", 100, 96, 1.0, drawCreamJar);

// ---- page 2: lemons, steam and moisture ----

// A facial steamer: a round tank on a base, a neck and a bell-shaped nozzle at the top.
void drawSteamer(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height, cx = w / 2;
    ellipsePath(cr, cx, h - 16, w / 2 - 8, 12);
    outlinedGradient(cr, mix(pal::lilac, pal::white, 0.3), pal::lilac);
    roundRectPath(cr, cx - 48, 70, 96, h - 90, 30);
    outlinedGradient(cr, pal::white, mix(pal::sky, pal::white, 0.3));
    roundRectPath(cr, cx - 30, 92, 60, 30, 10);
    outlined(cr, mix(pal::sky, pal::white, 0.4), 2);
    circlePath(cr, cx - 12, 107, 6);
    outlined(cr, pal::mint, 1.5);
    circlePath(cr, cx + 10, 107, 6);
    outlined(cr, pal::rose, 1.5);
    gloss(cr, cx - 28, 96, 8, 16, 0.6);
    // Neck and nozzle.
    roundRectPath(cr, cx - 12, 42, 24, 32, 8);
    outlinedGradient(cr, pal::white, mix(pal::lilac, pal::white, 0.4));
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - 10, 46);
    cairo_curve_to(cr, cx - 20, 36, cx - 32, 24, cx - 32, 14);
    cairo_curve_to(cr, cx - 20, 8, cx + 20, 8, cx + 32, 14);
    cairo_curve_to(cr, cx + 32, 24, cx + 20, 36, cx + 10, 46);
    cairo_close_path(cr);
    outlinedGradient(cr, mix(pal::lilac, pal::white, 0.5), pal::lilac);
    ellipsePath(cr, cx, 14, 28, 6);
    setColor(cr, outlineOf(pal::lilac), 0.6);
    cairo_fill(cr);
}

// Lip balm without its cap, leaning left, its rosy tip up and to the left.
void drawLipBalm(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    cairo_save(cr);
    turn(cr, w / 2, h / 2, -30);
    const double cx = w / 2, cy = h / 2;
    roundRectPath(cr, cx - 12, cy - 64, 24, 58, 10);
    outlinedGradient(cr, mix(pal::rose, pal::white, 0.5), pal::rose);
    roundRectPath(cr, cx - 19, cy - 12, 38, 74, 9);
    outlinedGradient(cr, mix(pal::coral, pal::white, 0.5), pal::coral);
    roundRectPath(cr, cx - 19, cy + 10, 38, 14, 4);
    outlined(cr, pal::white, 1.5);
    gloss(cr, cx - 9, cy + 30, 4, 18, 0.6);
    gloss(cr, cx - 4, cy - 46, 3, 10, 0.7);
    cairo_restore(cr);
}

// A beauty sponge for the ear lotion, upright, pointed end up.
void drawLotionSponge(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height, cx = w / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, 6);
    cairo_curve_to(cr, cx + 20, 14, cx + w / 2 - 4, h * 0.5, cx + w / 2 - 6, h * 0.7);
    cairo_curve_to(cr, cx + w / 2 - 8, h - 4, cx - w / 2 + 8, h - 4, cx - w / 2 + 6, h * 0.7);
    cairo_curve_to(cr, cx - w / 2 + 4, h * 0.5, cx - 20, 14, cx, 6);
    cairo_close_path(cr);
    outlinedGradient(cr, mix(pal::sky, pal::white, 0.55), mix(pal::sky, pal::lilac, 0.35));
    ellipsePath(cr, cx, 20, 9, 11);
    setColor(cr, mix(pal::mint, pal::white, 0.6), 0.9);
    cairo_fill(cr);
    gloss(cr, cx - 14, h * 0.5, 8, 16, 0.6);
}

// The eye-essence wand: a gold cap, a slim stem and a soft tip with a drop of serum.
void drawEssenceWand(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height, cx = w / 2;
    roundRectPath(cr, cx - 19, h * 0.48, 38, h * 0.52 - 6, 14);
    outlinedGradient(cr, kGoldLight, pal::gold);
    roundRectPath(cr, cx - 19, h * 0.48 + 10, 38, 12, 3);
    outlined(cr, pal::white, 1.5);
    gloss(cr, cx - 8, h * 0.72, 5, 18, 0.6);
    bar(cr, cx, h * 0.48 + 2, cx, 34, 11, kMetal, kMetalDark, 2);
    ellipsePath(cr, cx, 22, 13, 19);
    outlinedGradient(cr, pal::white, mix(pal::lemon, pal::white, 0.3), 2);
    circlePath(cr, cx - 2, 12, 4);
    setColor(cr, pal::gold);
    cairo_fill(cr);
    twinkle(cr, cx + 14, 10, 7, pal::lemon);
}

REGISTER_PICTURE_AT("_lemon3_mask.png", 110, 110, 1.0, [](Canvas& c) {
    drawLemonSlice(c.cr, c.width / 2, c.height / 2, c.width / 2 - 4);
});
REGISTER_PICTURE_AT("steamer3_mask.png", 130, 150, 1.0, drawSteamer);
REGISTER_PICTURE_AT("runchungao_JQ.png", 100, 130, 1.0, drawLipBalm);
REGISTER_PICTURE_AT("haimian_JQ.png", 90, 120, 1.0, drawLotionSponge);
REGISTER_PICTURE_AT("yanbujinghuashuazi_JQ.png", 80, 150, 1.0, drawEssenceWand);

// ---- page 3: acne and brows ----

// The acne needle, lying with its point to the left.
void drawNeedle(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, cy = c.height / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 3, cy);
    cairo_line_to(cr, 54, cy - 3.5);
    cairo_line_to(cr, 54, cy + 3.5);
    cairo_close_path(cr);
    outlinedGradient(cr, pal::white, kMetalDark, 2);
    roundRectPath(cr, 50, cy - 9, 26, 18, 5);
    outlinedGradient(cr, kGoldLight, pal::gold);
    bar(cr, 72, cy, w - 6, cy, 26, mix(pal::rose, pal::white, 0.4), pal::deepRose);
    circlePath(cr, w - 22, cy, 6);
    setColor(cr, pal::white, 0.8);
    cairo_fill(cr);
}

// A tube of acne cream, lying with its cap to the right and the crimped end to the left.
void drawCreamTube(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, cy = c.height / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 16, cy - 20);
    cairo_line_to(cr, 112, cy - 24);
    cairo_curve_to(cr, 124, cy - 24, 128, cy - 14, 132, cy - 10);
    cairo_line_to(cr, 132, cy + 10);
    cairo_curve_to(cr, 128, cy + 14, 124, cy + 24, 112, cy + 24);
    cairo_line_to(cr, 16, cy + 20);
    cairo_close_path(cr);
    outlinedGradient(cr, mix(pal::mint, pal::white, 0.6), pal::mint);
    roundRectPath(cr, 6, cy - 22, 16, 44, 3);
    outlinedGradient(cr, mix(pal::mint, pal::white, 0.3), mix(pal::mint, pal::sky, 0.4));
    roundRectPath(cr, 48, cy - 14, 50, 28, 8);
    outlined(cr, pal::coral, 2);
    circlePath(cr, 73, cy, 6);
    setColor(cr, pal::white);
    cairo_fill(cr);
    roundRectPath(cr, 130, cy - 11, w - 134, 22, 6);
    outlinedGradient(cr, pal::white, mix(pal::coral, pal::white, 0.3));
    gloss(cr, 80, cy - 14, 26, 4, 0.6);
}

// Tweezers lying with their tips to the left, open or pinched shut.
void drawTweezers(Canvas& c, bool closed) {
    cairo_t* cr = c.cr;
    const double w = c.width, cy = c.height / 2;
    const double tipGap = closed ? 0 : 7, midGap = closed ? 5 : 15;
    const Rgb light = mix(pal::rose, pal::white, 0.55), dark = mix(pal::rose, pal::coral, 0.35);
    for (int s : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 4, cy + s * tipGap);
        cairo_curve_to(cr, 40, cy + s * (midGap + 2), 80, cy + s * (midGap + 6), w - 20,
                       cy + s * 6);
        cairo_line_to(cr, w - 20, cy + s * 15);
        cairo_curve_to(cr, 80, cy + s * (midGap + 14), 40, cy + s * (midGap + 8), 6,
                       cy + s * (tipGap + 3));
        cairo_close_path(cr);
        outlinedGradient(cr, light, dark, 2.5);
    }
    roundRectPath(cr, w - 28, cy - 16, 24, 32, 10);
    outlinedGradient(cr, light, dark, 2.5);
    gloss(cr, 90, cy - midGap - 8, 24, 3, 0.7);
}

// A brow razor, leaning left, its little blade up and to the left.
void drawRazor(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height, cx = w / 2, cy = h / 2;
    cairo_save(cr);
    turn(cr, cx, cy, -30);
    bar(cr, cx, cy + 58, cx, cy - 18, 18, mix(pal::lilac, pal::white, 0.4), pal::lilac);
    roundRectPath(cr, cx - 20, cy - 38, 40, 22, 7);
    outlinedGradient(cr, mix(pal::lilac, pal::white, 0.2), mix(pal::lilac, pal::deepRose, 0.3));
    roundRectPath(cr, cx - 18, cy - 55, 36, 20, 3);
    outlinedGradient(cr, pal::white, kMetalDark, 2);
    cairo_move_to(cr, cx - 14, cy - 52);
    cairo_line_to(cr, cx + 14, cy - 52);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A tube of foaming face wash standing on its cap, crimped at the top, a flower on its label.
void drawFaceWash(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height, cx = w / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - 20, h - 34);
    cairo_curve_to(cr, cx - 26, h * 0.6, cx - 36, 34, cx - 36, 18);
    cairo_line_to(cr, cx + 36, 18);
    cairo_curve_to(cr, cx + 36, 34, cx + 26, h * 0.6, cx + 20, h - 34);
    cairo_close_path(cr);
    outlinedGradient(cr, mix(pal::sky, pal::white, 0.6), pal::sky);
    roundRectPath(cr, cx - 38, 6, 76, 16, 3);
    outlinedGradient(cr, pal::white, mix(pal::sky, pal::white, 0.4), 2);
    setColor(cr, outlineOf(pal::sky), 0.4);
    cairo_set_line_width(cr, 1.5);
    for (int i = -3; i <= 3; ++i) {
        cairo_move_to(cr, cx + i * 9, 9);
        cairo_line_to(cr, cx + i * 9, 19);
    }
    cairo_stroke(cr);
    roundRectPath(cr, cx - 22, 42, 44, 36, 10);
    outlined(cr, pal::white, 2);
    flower(cr, cx, 60, 12, pal::rose, pal::lemon);
    roundRectPath(cr, cx - 26, h - 38, 52, 32, 10);
    outlinedGradient(cr, mix(pal::lilac, pal::white, 0.4), pal::lilac);
    gloss(cr, cx - 22, 40, 4, 16, 0.6);
}

// A little dish of cotton pads.
void drawPadDish(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height, cx = w / 2;
    ellipsePath(cr, cx, h * 0.62, w / 2 - 6, h * 0.3);
    outlinedGradient(cr, mix(pal::lilac, pal::white, 0.5), pal::lilac);
    ellipsePath(cr, cx, h * 0.56, w / 2 - 18, h * 0.18);
    setColor(cr, mix(pal::lilac, pal::white, 0.75));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        ellipsePath(cr, cx - 22 + i * 22, h * 0.44 - (i % 2) * 6, 20, 11);
        outlinedWith(cr, pal::white, mix(pal::cream, pal::sky, 0.4), 2);
    }
    gloss(cr, cx - 30, h * 0.72, 12, 4, 0.5);
}

REGISTER_PICTURE_AT("acne_needle3_mask.png", 160, 80, 1.0, drawNeedle);
REGISTER_PICTURE_AT("qudougao_mask.png", 160, 80, 1.0, drawCreamTube);
REGISTER_PICTURE_AT("browclipper3_mask.png", 160, 80, 1.0,
                    [](Canvas& c) { drawTweezers(c, false); });
REGISTER_PICTURE_AT("browclipper_3_mask.png", 160, 80, 1.0,
                    [](Canvas& c) { drawTweezers(c, true); });
REGISTER_PICTURE_AT("xiumeidao_JQ.png", 100, 130, 1.0, drawRazor);
REGISTER_PICTURE_AT("ximiannai_mask.png", 96, 130, 1.0, drawFaceWash);
REGISTER_PICTURE_AT("dish3_mask.png", 120, 84, 1.0, drawPadDish);

// ---- page 4: eye patches and powder ----

void drawPatchItem(Canvas& c, Rgb tint) {
    drawEyePatch(c.cr, c.width / 2, c.height / 2 + 2, c.width - 8, c.height * 0.95, tint);
}

// A round velour puff with a ribbon across its back; held at its lower-right edge.
void drawPowderPuff(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height, cx = w * 0.46, cy = h * 0.46, r = h * 0.42;
    circlePath(cr, cx, cy, r);
    outlinedGradient(cr, pal::white, mix(pal::rose, pal::white, 0.45));
    circlePath(cr, cx, cy, r * 0.7);
    setColor(cr, mix(pal::rose, pal::white, 0.7), 0.8);
    cairo_fill(cr);
    cairo_save(cr);
    turn(cr, cx, cy, -35);
    roundRectPath(cr, cx - r * 0.9, cy - 8, r * 1.8, 16, 8);
    outlinedGradient(cr, mix(pal::deepRose, pal::white, 0.3), pal::deepRose);
    cairo_restore(cr);
    sprinkle(cr, c.rng, cx - r * 0.6, cy - r * 0.6, r * 1.2, r * 1.2, 16, 1, 2.2, pal::white, 0.6,
             0.9);
    gloss(cr, cx - r * 0.4, cy - r * 0.5, r * 0.25, r * 0.12, 0.7);
}

// A heart-shaped puff with a loop on top.
void drawHeartPuff(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, 18, 12, kPi * 0.9, kPi * 2.1);
    setColor(cr, pal::deepRose);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    heartPath(cr, w / 2, h * 0.56, w - 20);
    outlinedGradient(cr, mix(pal::lilac, pal::white, 0.6), pal::lilac);
    heartPath(cr, w / 2, h * 0.56, w - 42);
    setColor(cr, pal::white, 0.45);
    cairo_fill(cr);
    gloss(cr, w * 0.32, h * 0.45, 10, 6, 0.7);
}

// A fluffy powder brush, upright: a pink dome of bristles, a gold band, a rose handle.
void drawPowderBrush(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, cx = w / 2;
    bar(cr, cx, 92, cx, 154, 22, mix(pal::deepRose, pal::white, 0.3), pal::deepRose);
    roundRectPath(cr, cx - 20, 70, 40, 26, 6);
    outlinedGradient(cr, kGoldLight, pal::gold);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - 19, 72);
    cairo_curve_to(cr, cx - 44, 56, cx - 42, 8, cx, 6);
    cairo_curve_to(cr, cx + 42, 8, cx + 44, 56, cx + 19, 72);
    cairo_close_path(cr);
    outlinedGradient(cr, mix(pal::rose, pal::white, 0.45), mix(pal::rose, pal::cream, 0.4));
    ellipsePath(cr, cx, 20, 26, 12);
    setColor(cr, mix(pal::coral, pal::white, 0.5), 0.7);
    cairo_fill(cr);
    gloss(cr, cx - 14, 30, 8, 14, 0.5);
}

// The clear tray the eye patches come in, a spare pair inside.
void drawPatchTray(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    roundRectPath(cr, 6, 14, w - 12, h - 20, 14);
    outlinedGradient(cr, mix(pal::white, pal::sky, 0.15), mix(pal::sky, pal::white, 0.45));
    roundRectPath(cr, 14, 22, w - 28, h - 36, 10);
    setColor(cr, pal::white, 0.6);
    cairo_fill(cr);
    drawEyePatch(cr, w * 0.3, h * 0.52, w * 0.36, h * 0.48, kPatchTint1);
    drawEyePatch(cr, w * 0.7, h * 0.52, w * 0.36, h * 0.48, kPatchTint2);
    gloss(cr, 24, 22, 14, 4, 0.6);
}

REGISTER_PICTURE_AT("yanmo1_mask.png", 120, 84, 1.0,
                    [](Canvas& c) { drawPatchItem(c, kPatchTint1); });
REGISTER_PICTURE_AT("yanmo2_mask.png", 120, 84, 1.0,
                    [](Canvas& c) { drawPatchItem(c, kPatchTint2); });
REGISTER_PICTURE_AT("pouch4_mask1.png", kPatchW, kPatchH, 1.0, [](Canvas& c) {
    drawEyePatch(c.cr, c.width / 2, c.height / 2, c.width - 6, c.height - 6, kPatchTint1);
});
REGISTER_PICTURE_AT("pouch_4_mask1.png", kPatchW, kPatchH, 1.0, [](Canvas& c) {
    drawEyePatch(c.cr, c.width / 2, c.height / 2, c.width - 6, c.height - 6, kPatchTint2);
});
REGISTER_PICTURE_AT("puff4_mask.png", 110, 100, 1.0, drawPowderPuff);
REGISTER_PICTURE_AT("qubanpu.png", 100, 100, 1.0, drawHeartPuff);
REGISTER_PICTURE_AT("pouch_pan4_mask.png", 130, 90, 1.0, drawPatchTray);
REGISTER_PICTURE_AT("brush_mask.png", 90, 160, 1.0, drawPowderBrush);

// ---- page 5: stickers and swabs ----

// The nose-strip box: a sky box with a strip on its lid.
void drawStripBox(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    roundRectPath(cr, 6, 16, w - 12, h - 22, 12);
    outlinedGradient(cr, mix(pal::sky, pal::white, 0.45), pal::sky);
    roundRectPath(cr, 6, 16, w - 12, 20, 8);
    outlinedGradient(cr, pal::white, mix(pal::sky, pal::white, 0.5), 2);
    drawNoseStrip(cr, w / 2, h * 0.62, w * 0.7, h * 0.4);
    gloss(cr, 22, 26, 10, 4, 0.6);
}

// A sheet of double-eyelid stickers.
void drawStickerSheet(Canvas& c, Rgb card) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    roundRectPath(cr, 8, 8, w - 16, h - 16, 10);
    outlinedGradient(cr, mix(card, pal::white, 0.55), card);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 2; ++col) {
            drawEyelidSticker(cr, 32 + col * 36, 30 + row * 26, 30, 10);
        }
    }
    gloss(cr, 24, 18, 10, 4, 0.6);
}

// A cotton swab, upright; the stick colour tells the lip swab from the ear swab.
void drawSwab(Canvas& c, Rgb stick, bool spiral) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height, cx = w / 2;
    bar(cr, cx, 24, cx, h - 24, 9, mix(stick, pal::white, 0.4), stick, 2);
    for (double y : {18.0, h - 18}) {
        ellipsePath(cr, cx, y, 11, 17);
        outlinedGradient(cr, pal::white, mix(pal::cream, pal::sky, 0.2), 2);
        if (spiral) {
            setColor(cr, mix(pal::sky, pal::white, 0.4), 0.8);
            cairo_set_line_width(cr, 1.5);
            for (int k = -1; k <= 1; ++k) {
                cairo_move_to(cr, cx - 8, y + k * 7 - 2);
                cairo_line_to(cr, cx + 8, y + k * 7 + 2);
            }
            cairo_stroke(cr);
        }
        gloss(cr, cx - 4, y - 6, 3, 5, 0.8);
    }
}

REGISTER_PICTURE_AT("bitiehe_JQ.png", 120, 100, 1.0, drawStripBox);
REGISTER_PICTURE_AT("shuangyanpi_1_JQ.png", 100, 110, 1.0,
                    [](Canvas& c) { drawStickerSheet(c, pal::lilac); });
REGISTER_PICTURE_AT("shuangyanpi_2_JQ.png", 100, 110, 1.0,
                    [](Canvas& c) { drawStickerSheet(c, pal::mint); });
REGISTER_PICTURE_AT("mianbang_JQ.png", 80, 150, 1.0,
                    [](Canvas& c) { drawSwab(c, pal::rose, false); });
REGISTER_PICTURE_AT("ear_mianqian_JQ.png", 80, 150, 1.0,
                    [](Canvas& c) { drawSwab(c, pal::sky, true); });

}  // namespace
}  // namespace spa
}  // namespace assetgen
