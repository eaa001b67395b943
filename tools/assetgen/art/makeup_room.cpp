// The make-up room around the girl: the background with its lit vanity mirror
// ("bg_makeup.csb"), the tray that slides in from the right with its list area
// ("makeup_ui2.csb"), the icons of the tray's five lists and the page dots.
#include <cmath>
#include <string>

#include "art/Makeup.h"
#include "core/Registry.h"
#include "core/Scene.h"
#include "draw/Draw.h"
#include "draw/Girl.h"

namespace assetgen {
namespace makeup {
namespace {

// ---- background ----

// Light and soft so the girl and the tools stand out: a striped rose wall, a big mirror with
// bulbs round its frame behind the girl, and shelves of bottles and flowers at the sides.
void drawBackground(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    const Rgb wallTop = mix(pal::rose, pal::white, 0.72),
              wallBottom = mix(pal::cream, pal::rose, 0.12);
    cairo_rectangle(cr, 0, 0, w, h);
    fillGradient(cr, wallTop, wallBottom);
    for (int i = 0; i < 13; ++i) {
        cairo_rectangle(cr, i * 64 + 20, 0, 24, h);
    }
    setColor(cr, pal::white, 0.28);
    cairo_fill(cr);
    // The mirror: a gold arched frame, pale glass with two slanted glints.
    const double mx = 60, my = 24, mw = w - 120, mh = 660;
    auto mirrorPath = [&](double inset) {
        const double x = mx + inset, y = my + inset, ww = mw - 2 * inset, hh = mh - 2 * inset;
        const double r = ww / 2;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x, y + r);
        cairo_arc(cr, x + r, y + r, r, kPi, 2 * kPi);
        cairo_line_to(cr, x + ww, y + hh - 30);
        cairo_arc(cr, x + ww - 30, y + hh - 30, 30, 0, kPi / 2);
        cairo_line_to(cr, x + 30, y + hh);
        cairo_arc(cr, x + 30, y + hh - 30, 30, kPi / 2, kPi);
        cairo_close_path(cr);
    };
    const Rgb frame = mix(pal::gold, pal::white, 0.35);
    softShadow(cr, w / 2, my + mh + 8, mw / 2, 18, 0.2);
    mirrorPath(0);
    outlinedGradient(cr, mix(frame, pal::white, 0.3), frame);
    mirrorPath(22);
    outlinedGradient(cr, mix(pal::sky, pal::white, 0.72), mix(pal::lilac, pal::white, 0.7), 2);
    cairo_save(cr);
    mirrorPath(22);
    cairo_clip(cr);
    for (int k = 0; k < 2; ++k) {
        const double x0 = 150 + k * 90;
        cairo_move_to(cr, x0, my);
        cairo_line_to(cr, x0 + 60 + k * 20, my);
        cairo_line_to(cr, x0 - 240 + k * 20, my + mh);
        cairo_line_to(cr, x0 - 300, my + mh);
        cairo_close_path(cr);
    }
    setColor(cr, pal::white, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    // Bulbs round the frame: along the arch and down both sides.
    const double r = mw / 2, ccx = mx + r, ccy = my + r;
    auto bulb = [&](double x, double y) {
        glow(cr, x, y, 22, pal::lemon, 0.5);
        circlePath(cr, x, y, 9);
        outlinedGradient(cr, pal::white, mix(pal::lemon, pal::white, 0.4), 2);
    };
    for (int i = 0; i <= 8; ++i) {
        const double a = kPi + kPi * i / 8;
        bulb(ccx + (r - 11) * std::cos(a), ccy + (r - 11) * std::sin(a));
    }
    for (int i = 1; i <= 4; ++i) {
        const double y = ccy + i * (mh - r - 40) / 4.0;
        bulb(mx + 11, y);
        bulb(mx + mw - 11, y);
    }
    // Small shelves at the lower corners with soft-coloured bottles and a flower pot.
    for (int s : {-1, 1}) {
        const double sx = s < 0 ? 0 : w - 90;
        roundRectPath(cr, sx - 6, 600, 96, 14, 6);
        outlined(cr, mix(pal::cream, pal::hair, 0.25));
        const Rgb bottles[3] = {mix(pal::mint, pal::white, 0.35), mix(pal::lilac, pal::white, 0.35),
                                mix(pal::coral, pal::white, 0.45)};
        for (int k = 0; k < 3; ++k) {
            const double bx = sx + 14 + k * 26, bh = 40 + (k % 2) * 14;
            roundRectPath(cr, bx, 600 - bh, 20, bh, 7);
            outlinedGradient(cr, mix(bottles[k], pal::white, 0.3), bottles[k], 2);
            roundRectPath(cr, bx + 5, 600 - bh - 8, 10, 9, 3);
            outlined(cr, mix(pal::gold, pal::white, 0.3), 1.5);
        }
    }
    flower(cr, 40, 520, 18, mix(pal::rose, pal::white, 0.3), pal::lemon, 10);
    flower(cr, w - 40, 530, 16, mix(pal::lilac, pal::white, 0.3), pal::lemon, -12);
}

REGISTER_PICTURE_AT("bg_makeup.png", 768, 1024, 1.0, drawBackground);

Bytes backgroundScene(BuildContext&) {
    Scene scene("bg_makeup.csb");
    scene.root().add(sprite("bg_makeup", "bg_makeup.png").at(384, 512));
    return scene.bytes();
}
REGISTER_ASSET("bg_makeup.csb", backgroundScene);

// ---- the tray ----

// The tray stands at the right edge over the face's side, clear of the map button above and
// of the desk below; the game keeps it half a screen further right until a box is tapped.
constexpr double kTrayX = 590, kTrayW = 178, kTrayBottom = 384, kTrayH = 452;
constexpr double kListInset = 14;

void drawTray(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    softShadow(cr, w / 2 + 4, h / 2 + 6, w / 2 - 4, h / 2 - 4, 0.3);
    roundRectPath(cr, 4, 4, w - 8, h - 8, 28);
    outlinedWith(cr, pal::rose, outlineOf(pal::deepRose));
    roundRectPath(cr, 12, 12, w - 24, h - 24, 22);
    outlinedGradient(cr, pal::white, pal::cream, 2);
    // A ribbon of hearts along the top and the bottom rims.
    for (double y : {12.0, h - 12}) {
        for (int i = 0; i < 4; ++i) {
            heartPath(cr, 34 + i * (w - 68) / 3, y, 14);
            outlined(cr, pal::deepRose, 1.5);
        }
    }
    gloss(cr, w * 0.3, 40, w * 0.2, 10, 0.5);
}

REGISTER_PICTURE_AT("zhuomian2_makeup.png", kTrayW, kTrayH, 1.0, drawTray);

Bytes trayScene(BuildContext&) {
    Scene scene("makeup_ui2.csb");
    Node& root = scene.root();
    root.add(sprite("zhuomian2_makeup", "zhuomian2_makeup.png")
                 .at(kTrayX + kTrayW / 2, kTrayBottom + kTrayH / 2));
    // The list area: the list is its child at (0, 0), so its box is the list's box.
    root.add(node("quyu_zhuomian2_makeup")
                 .at(kTrayX + kListInset, kTrayBottom + kListInset + 10)
                 .size(kTrayW - 2 * kListInset, kTrayH - 2 * kListInset - 20));
    return scene.bytes();
}
REGISTER_ASSET("makeup_ui2.csb", trayScene);

// ---- list icons: a round plate with the choice on it ----

constexpr int kIcon = 104;

void plate(cairo_t* cr, Rgb rim) {
    circlePath(cr, kIcon / 2.0, kIcon / 2.0, kIcon / 2.0 - 5);
    outlinedGradient(cr, mix(rim, pal::white, 0.55), mix(rim, pal::white, 0.25));
    circlePath(cr, kIcon / 2.0, kIcon / 2.0, kIcon / 2.0 - 12);
    outlinedGradient(cr, pal::white, pal::cream, 1.5);
}

void drawEyeIcon(Canvas& c, int n) {
    cairo_t* cr = c.cr;
    plate(cr, pal::sky);
    // The right eye of look n, enlarged on the plate.
    const FaceLayout& f = faceLayout();
    const double s = 1.25;
    const HeadPlacement at{kIcon / 2.0 - f.eyeDx * s, kIcon / 2.0 - (f.eyeY - 4) * s, s};
    cairo_save(cr);
    circlePath(cr, kIcon / 2.0, kIcon / 2.0, kIcon / 2.0 - 12);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, kIcon, kIcon);
    setColor(cr, pal::skin);
    cairo_fill(cr);
    drawEyes(cr, at, eyeStyle(n));
    cairo_restore(cr);
    gloss(cr, kIcon * 0.35, kIcon * 0.25, 16, 6, 0.5);
}

void drawLinerIcon(Canvas& c, int n) {
    cairo_t* cr = c.cr;
    const Rgb col = linerColours()[n - 1];
    plate(cr, pal::lilac);
    // A swoosh of liner with its wing, and a drop of the colour.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 22, 62);
    cairo_curve_to(cr, 38, 40, 62, 38, 80, 46);
    cairo_curve_to(cr, 84, 40, 86, 34, 88, 30);
    cairo_curve_to(cr, 86, 44, 82, 54, 76, 56);
    cairo_curve_to(cr, 60, 50, 40, 52, 22, 62);
    cairo_close_path(cr);
    outlined(cr, col, 1.5);
    circlePath(cr, 50, 76, 11);
    outlinedGradient(cr, mix(col, pal::white, 0.35), col, 2);
    gloss(cr, 46, 72, 4, 3, 0.8);
}

void drawHairIcon(Canvas& c, int n) {
    cairo_t* cr = c.cr;
    plate(cr, pal::rose);
    const HairLook& look = hairLook(n);
    const HeadPlacement at{kIcon / 2.0, kIcon / 2.0 + 12, 0.27};
    cairo_save(cr);
    circlePath(cr, kIcon / 2.0, kIcon / 2.0, kIcon / 2.0 - 12);
    cairo_clip(cr);
    drawHairBack(cr, at, look);
    GirlLook face;
    drawFace(cr, at, face);
    drawHairFront(cr, at, look);
    cairo_restore(cr);
}

void drawNoneIcon(Canvas& c) {
    cairo_t* cr = c.cr;
    plate(cr, pal::coral);
    cairo_save(cr);
    cairo_translate(cr, kIcon / 2.0, kIcon / 2.0);
    for (int k : {-1, 1}) {
        cairo_save(cr);
        cairo_rotate(cr, k * kPi / 4);
        roundRectPath(cr, -28, -7, 56, 14, 7);
        cairo_restore(cr);
    }
    outlined(cr, pal::coral);
    cairo_restore(cr);
}

void drawEarringIcon(Canvas& c, int n) {
    cairo_t* cr = c.cr;
    plate(cr, pal::lemon);
    drawEarring(cr, kIcon / 2.0, 28, 1.7, jewelSet(n));
}

void drawNecklaceIcon(Canvas& c, int n) {
    cairo_t* cr = c.cr;
    plate(cr, pal::mint);
    drawNecklace(cr, kIcon / 2.0, 48, 1.1, jewelSet(n));
}

// The page dots: a light blue dot the game greys for the current page.
void drawDot(Canvas& c) {
    cairo_t* cr = c.cr;
    circlePath(cr, c.width / 2, c.height / 2, c.width / 2 - 3);
    outlinedGradient(cr, mix(pal::sky, pal::white, 0.5), pal::sky, 1.5);
    gloss(cr, c.width * 0.4, c.height * 0.35, 4, 3, 0.7);
}

REGISTER_PICTURE_AT("x.png", kIcon, kIcon, 1.0, drawNoneIcon);
REGISTER_PICTURE_AT("dotBlue.png", 24, 24, 1.0, drawDot);

[[maybe_unused]] const bool kIcons = [] {
    Registry& r = Registry::instance();
    for (int n = 1; n <= kEyeCount; ++n) {
        r.addPicture(
            "eye_box" + std::to_string(n) + ".png", kIcon, kIcon, 1.0,
            [n](Canvas& c) { drawEyeIcon(c, n); }, __FILE__);
    }
    for (int n = 1; n <= kLinerChoices; ++n) {
        r.addPicture(
            "_eyeliner" + std::to_string(n) + ".png", kIcon, kIcon, 1.0,
            [n](Canvas& c) { drawLinerIcon(c, n); }, __FILE__);
    }
    for (int n = 1; n <= kHairCount; ++n) {
        r.addPicture(
            "_hair" + std::to_string(n) + ".png", kIcon, kIcon, 1.0,
            [n](Canvas& c) { drawHairIcon(c, n); }, __FILE__);
    }
    for (int n = 1; n <= kJewelCount; ++n) {
        r.addPicture(
            "_earring" + std::to_string(n) + ".png", kIcon, kIcon, 1.0,
            [n](Canvas& c) { drawEarringIcon(c, n); }, __FILE__);
        r.addPicture(
            "_necklace" + std::to_string(n) + ".png", kIcon, kIcon, 1.0,
            [n](Canvas& c) { drawNecklaceIcon(c, n); }, __FILE__);
    }
    return true;
}();

}  // namespace
}  // namespace makeup
}  // namespace assetgen
