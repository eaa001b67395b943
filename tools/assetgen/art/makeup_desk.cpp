// The make-up room's desk ("makeup_ui.csb"): the desk strip "zhuomian1_makeup" and the page
// strip "page" with ten pages, 768 points apart from x = 0, of pencils, brushes, lipsticks and
// boxes, each with its shadow "_" + name on the same page; and every tool's picture.
//
// The drag icon of a tool is a copy of its picture, turned and anchored by the tool's name, and
// the brush paints at a tip point that follows from the icon's size and anchor. Each picture
// puts its working end exactly there, pointing up and to the left once the icon is turned:
//   eyeliner pencil   (0.5, 0.5), turned 45°:   tip at the middle of the left edge
//   eyebrow pencils   (0.5, 0.5), turned -45°:  tip at the middle of the top edge
//   lash brushes      (0.5, 0.15), turned -45°: tip at the middle of the top edge
//   blush brushes     (0.5, 0.2), turned -45°:  tip at the middle of the top edge
//   lipsticks         (0.5, 0.2), turned -30°:  tip at the middle of the top edge
//   eye shadow 1-5    (1, 0.2), upright: tip at (0.6 W, 0.2 H + 0.6928 W) from the lower left
//   eye shadow 6-10   (0.5, 0), upright: tip at (0.5 W - 0.5 H, 0.866 H) from the lower left
// (the last two lean 30° to the left in the picture itself).
#include <cmath>
#include <functional>
#include <string>

#include "art/Makeup.h"
#include "core/Registry.h"
#include "core/Scene.h"
#include "draw/Draw.h"

namespace assetgen {
namespace makeup {

ItemSize itemSize(Kind kind) {
    switch (kind) {
        case Kind::EyelinerPencil:
            return {220, 80};
        case Kind::EyelinerBottle:
            return {96, 150};
        case Kind::EyebrowPencil:
            return {80, 180};
        case Kind::LashBox:
            return {116, 120};
        case Kind::LashBrush:
            return {80, 220};
        case Kind::ShadowBox:
            return {124, 104};
        case Kind::ShadowBrushA:
            return {190, 171};
        case Kind::ShadowBrushB:
            return {205, 165};
        case Kind::BlushBox:
            return {116, 100};
        case Kind::BlushBrush:
            return {90, 240};
        case Kind::Lipstick:
            return {80, 190};
        case Kind::EyeBox:
            return {140, 120};
        case Kind::HairBox:
            return {140, 126};
        case Kind::EarringBox:
            return {140, 120};
        case Kind::NecklaceBox:
            return {140, 120};
    }
    return {80, 80};
}

namespace {

// ---- the pages ----

struct Slot {
    std::string name;
    Kind kind;
    int number;
};

std::string pictureOf(const Slot& s) {
    return s.name + (s.kind == Kind::EyeBox || s.kind == Kind::HairBox ||
                             s.kind == Kind::EarringBox || s.kind == Kind::NecklaceBox
                         ? ".png"
                         : "_makeup.png");
}

// One row of items standing on `bottom`, spread evenly across the page.
void row(std::vector<DeskItem>& page, double bottom, const std::vector<Slot>& slots) {
    double total = 0;
    for (const Slot& s : slots) total += itemSize(s.kind).w;
    const double gap = (kScreenW - total) / (slots.size() + 1);
    double x = gap;
    for (const Slot& s : slots) {
        const double w = itemSize(s.kind).w;
        page.push_back(DeskItem{s.name, pictureOf(s), s.kind, s.number, x + w / 2, bottom});
        x += w + gap;
    }
}

std::string num(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

Slot shadowBox(int n) {
    return {num("eye_shadow_box", n), Kind::ShadowBox, n};
}
Slot shadowBrush(int n) {
    return {num("eye_shadow_brush", n), n <= 5 ? Kind::ShadowBrushA : Kind::ShadowBrushB, n};
}
Slot blushBox(int n) {
    return {num("blush_box", n), Kind::BlushBox, n};
}
Slot blushBrush(int n) {
    return {num("blush_brush", n), Kind::BlushBrush, n};
}
Slot lashBox(int n) {
    return {std::to_string(n) + "browbrush_pink", Kind::LashBox, n};
}
Slot lashBrush(int n) {
    return {num("browbrush", n), Kind::LashBrush, n};
}
Slot lipstick(int n) {
    return {num("lipstick", n), Kind::Lipstick, n};
}
Slot eyebrowPencil(int n) {
    return {num("eyebrow_pencil", n), Kind::EyebrowPencil, n};
}

constexpr double kFront = 40, kSingle = 64, kBack = 236, kBackHigh = 170;

}  // namespace

const std::vector<std::vector<DeskItem>>& deskPages() {
    static const std::vector<std::vector<DeskItem>> pages = [] {
        std::vector<std::vector<DeskItem>> p(10);
        // 1: eyes and brows; the eyeliner pencil lies in front.
        row(p[0], kBackHigh,
            {{"eyebox_makeup", Kind::EyeBox, 0},
             {"eyeliner_bottle1", Kind::EyelinerBottle, 1},
             eyebrowPencil(1),
             eyebrowPencil(2),
             eyebrowPencil(3)});
        row(p[0], kFront - 10, {{"eyeliner_pencil1", Kind::EyelinerPencil, 1}});
        // 2: lashes, each box beside its brush.
        row(p[1], kSingle,
            {lashBox(1), lashBrush(1), lashBox(2), lashBrush(2), lashBox(3), lashBrush(3)});
        // 3 to 6: eye shadow; the two lockable pairs each have a page of their own.
        row(p[2], kBack, {shadowBox(1), shadowBox(2), shadowBox(3)});
        row(p[2], kFront, {shadowBrush(1), shadowBrush(2), shadowBrush(3)});
        row(p[3], kSingle, {shadowBox(4), shadowBrush(4), shadowBox(5), shadowBrush(5)});
        row(p[4], kSingle, {shadowBox(9), shadowBrush(9), shadowBox(10), shadowBrush(10)});
        row(p[5], kBack, {shadowBox(6), shadowBox(7), shadowBox(8)});
        row(p[5], kFront, {shadowBrush(6), shadowBrush(7), shadowBrush(8)});
        // 7, 8: blush.
        row(p[6], kSingle,
            {blushBox(1), blushBrush(1), blushBox(2), blushBrush(2), blushBox(3), blushBrush(3)});
        row(p[7], kSingle, {blushBox(4), blushBrush(4), blushBox(5), blushBrush(5)});
        // 9: lipsticks; 10: the last two with the hair and jewellery boxes.
        row(p[8], kSingle,
            {lipstick(1), lipstick(2), lipstick(3), lipstick(4), lipstick(5), lipstick(6)});
        row(p[9], kSingle,
            {{"hairbox_makeup", Kind::HairBox, 0},
             lipstick(7),
             {"earringbox_makeup", Kind::EarringBox, 0},
             lipstick(8),
             {"necklacebox_makeup", Kind::NecklaceBox, 0}});
        return p;
    }();
    return pages;
}

namespace {

// ---- drawing the tools ----

// Draws in a frame whose +y runs along the tool from its tip at (x, y), turned so that +y points
// along (dx, dy) in the picture.
template <typename Fn>
void alongAxis(cairo_t* cr, double x, double y, double dx, double dy, Fn fn) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, std::atan2(dy, dx) - kPi / 2);
    fn(cr);
    cairo_restore(cr);
}

const Rgb kGoldBand = mix(pal::gold, pal::white, 0.2);

// A metal band from y0 to y1, half-width hw, with two crimp lines.
void ferrule(cairo_t* cr, double y0, double y1, double hw) {
    roundRectPath(cr, -hw, y0, 2 * hw, y1 - y0, 3);
    outlinedGradient(cr, mix(kGoldBand, pal::white, 0.4), kGoldBand, 2);
    setColor(cr, outlineOf(kGoldBand), 0.5);
    cairo_set_line_width(cr, 1.2);
    for (double t : {0.35, 0.7}) {
        cairo_move_to(cr, -hw + 2, y0 + (y1 - y0) * t);
        cairo_line_to(cr, hw - 2, y0 + (y1 - y0) * t);
    }
    cairo_stroke(cr);
}

// A handle from y0 to y1 narrowing from hw0 to hw1, with a rounded end.
void handle(cairo_t* cr, double y0, double y1, double hw0, double hw1, Rgb c) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -hw0, y0);
    cairo_line_to(cr, hw0, y0);
    cairo_line_to(cr, hw1, y1 - hw1);
    cairo_arc(cr, 0, y1 - hw1, hw1, 0, kPi);
    cairo_close_path(cr);
    outlinedGradient(cr, mix(c, pal::white, 0.3), c);
    gloss(cr, -hw0 * 0.35, y0 + (y1 - y0) * 0.35, hw0 * 0.3, (y1 - y0) * 0.25, 0.5);
}

// A fluffy round brush: a teardrop tuft of length lt, half-width wt, its tip in colour c.
void fluffyTuft(cairo_t* cr, double lt, double wt, double wf, Rgb c) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, wt * 0.7, 0, wt, lt * 0.3, wt, lt * 0.55);
    cairo_curve_to(cr, wt, lt * 0.8, wf * 1.1, lt * 0.9, wf, lt);
    cairo_line_to(cr, -wf, lt);
    cairo_curve_to(cr, -wf * 1.1, lt * 0.9, -wt, lt * 0.8, -wt, lt * 0.55);
    cairo_curve_to(cr, -wt, lt * 0.3, -wt * 0.7, 0, 0, 0);
    cairo_close_path(cr);
    cairo_path_t* tuft = cairo_copy_path(cr);
    outlinedGradient(cr, mix(c, pal::white, 0.15), mix(pal::cream, c, 0.2));
    // The colour soaks the upper half of the bristles.
    cairo_save(cr);
    cairo_append_path(cr, tuft);
    cairo_clip(cr);
    cairo_rectangle(cr, -wt - 2, -2, 2 * wt + 4, lt * 0.5);
    setColor(cr, c, 0.9);
    cairo_fill(cr);
    setColor(cr, outlineOf(mix(pal::cream, c, 0.4)), 0.35);
    cairo_set_line_width(cr, 1.2);
    for (double x : {-0.5, 0.0, 0.5}) {
        cairo_move_to(cr, x * wt, lt * 0.25);
        cairo_line_to(cr, x * wf, lt * 0.95);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_path_destroy(tuft);
    gloss(cr, -wt * 0.35, lt * 0.3, wt * 0.25, lt * 0.18, 0.6);
}

// A flat shader brush: a straight tuft with a rounded end.
void flatTuft(cairo_t* cr, double lt, double wt, double wf, Rgb c) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -wt, wt * 0.6);
    cairo_curve_to(cr, -wt, -wt * 0.1, wt, -wt * 0.1, wt, wt * 0.6);
    cairo_curve_to(cr, wt, lt * 0.6, wf * 1.2, lt * 0.85, wf, lt);
    cairo_line_to(cr, -wf, lt);
    cairo_curve_to(cr, -wf * 1.2, lt * 0.85, -wt, lt * 0.6, -wt, wt * 0.6);
    cairo_close_path(cr);
    cairo_path_t* tuft = cairo_copy_path(cr);
    outlinedGradient(cr, c, mix(pal::cream, c, 0.25));
    cairo_save(cr);
    cairo_append_path(cr, tuft);
    cairo_clip(cr);
    setColor(cr, outlineOf(c), 0.3);
    cairo_set_line_width(cr, 1.2);
    for (double x : {-0.45, 0.0, 0.45}) {
        cairo_move_to(cr, x * wt, lt * 0.15);
        cairo_line_to(cr, x * wf, lt);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_path_destroy(tuft);
    gloss(cr, -wt * 0.4, lt * 0.35, wt * 0.22, lt * 0.22, 0.6);
}

// A pencil of length l and half-width hw: a point in colour c, a body in colour body.
void pencil(cairo_t* cr, double l, double hw, Rgb c, Rgb body) {
    const double cone = hw * 2.2;
    // Body with a stripe, then the gold band and a cap at the end.
    roundRectPath(cr, -hw, cone - 2, 2 * hw, l - cone - 14, 3);
    outlinedGradient(cr, mix(body, pal::white, 0.35), body);
    cairo_rectangle(cr, -hw * 0.25, cone + 4, hw * 0.5, l - cone - 24);
    setColor(cr, pal::white, 0.35);
    cairo_fill(cr);
    ferrule(cr, l - 18, l - 8, hw + 1);
    roundRectPath(cr, -hw, l - 10, 2 * hw, 10, 5);
    outlined(cr, c);
    // The sharpened wood and the coloured point.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, hw, cone);
    cairo_line_to(cr, -hw, cone);
    cairo_close_path(cr);
    outlined(cr, mix(pal::cream, pal::hair, 0.2));
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, hw * 0.42, cone * 0.42);
    cairo_curve_to(cr, hw * 0.2, cone * 0.47, -hw * 0.2, cone * 0.47, -hw * 0.42, cone * 0.42);
    cairo_close_path(cr);
    outlined(cr, c, 1.5);
}

void eyelinerPencil(Canvas& c) {
    const ItemSize s = itemSize(Kind::EyelinerPencil);
    // A rainbow-striped pencil: its colour is chosen in the tray.
    alongAxis(c.cr, 4, s.h / 2.0, 1, 0, [&](cairo_t* cr) {
        pencil(cr, s.w - 8, 15, linerColours()[0], pal::lilac);
        const Rgb bands[4] = {pal::rose, pal::lemon, pal::mint, pal::sky};
        for (int i = 0; i < 4; ++i) {
            cairo_rectangle(cr, -15, 60 + i * 26, 30, 10);
            setColor(cr, bands[i]);
            cairo_fill(cr);
        }
        gloss(cr, -6, 110, 4, 60, 0.4);
    });
}

void eyebrowPencil(Canvas& c, int n) {
    const ItemSize s = itemSize(Kind::EyebrowPencil);
    const Rgb col = browColours()[n - 1];
    const Rgb bodies[3] = {pal::rose, pal::lilac, pal::mint};
    alongAxis(c.cr, s.w / 2.0, 4, 0, 1,
              [&](cairo_t* cr) { pencil(cr, s.h - 8, 14, col, bodies[(n - 1) % 3]); });
}

// The mascara wand: a spiral brush on a stem, the tube's cap as its handle.
void lashBrush(Canvas& c, int n) {
    const ItemSize s = itemSize(Kind::LashBrush);
    const Rgb col = lashColours()[n - 1];
    alongAxis(c.cr, s.w / 2.0, 4, 0, 1, [&](cairo_t* cr) {
        const double l = s.h - 8;
        roundRectPath(cr, -2.5, 30, 5, 50, 2);
        outlined(cr, mix(pal::white, pal::sky, 0.2), 1.5);
        ellipsePath(cr, 0, 18, 10, 19);
        outlined(cr, col, 2);
        setColor(cr, mix(col, pal::white, 0.4));
        cairo_set_line_width(cr, 1.4);
        for (int k = 0; k < 7; ++k) {
            const double y = 4 + k * 4.8;
            cairo_move_to(cr, -9, y);
            cairo_line_to(cr, 9, y + 3);
        }
        cairo_stroke(cr);
        ferrule(cr, 78, 90, 16);
        handle(cr, 88, l, 18, 16, pal::rose);
        heartPath(cr, 0, 140, 18);
        outlined(cr, col, 1.5);
    });
}

// Where an eye shadow brush's tip lies in its picture (y down), as the room's tip formulas
// expect it; the brush runs from there down to the right, 30° off the vertical.
struct BrushTip {
    double x, y;
};
BrushTip shadowBrushTip(Kind kind) {
    const ItemSize s = itemSize(kind);
    if (kind == Kind::ShadowBrushA) return {0.6 * s.w, s.h - (0.2 * s.h + 0.6928 * s.w)};
    return {0.5 * s.w - 0.5 * s.h, s.h - 0.866 * s.h};
}
constexpr double kAxisX = 0.5, kAxisY = 0.866;

// Eye shadow brushes 1 to 5: a round fluffy brush leaning 30° left, held at the right edge.
void shadowBrushA(Canvas& c, int n) {
    const auto [tipX, tipY] = shadowBrushTip(Kind::ShadowBrushA);
    const Rgb col = shadowColours()[n - 1];
    alongAxis(c.cr, tipX, tipY, kAxisX, kAxisY, [&](cairo_t* cr) {
        fluffyTuft(cr, 48, 17, 9, col);
        ferrule(cr, 48, 66, 9);
        handle(cr, 65, 140, 8, 6, mix(pal::deepRose, col, 0.3));
    });
}

// Eye shadow brushes 6 to 10: a flat brush leaning 30° left, held at its foot.
void shadowBrushB(Canvas& c, int n) {
    const auto [tipX, tipY] = shadowBrushTip(Kind::ShadowBrushB);
    const Rgb col = shadowColours()[n - 1];
    alongAxis(c.cr, tipX, tipY, kAxisX, kAxisY, [&](cairo_t* cr) {
        flatTuft(cr, 48, 15, 10, col);
        ferrule(cr, 48, 68, 10);
        handle(cr, 67, 156, 9, 6, mix(pal::lilac, col, 0.35));
    });
}

// The blush brush: a big round dome of bristles on a short thick handle.
void blushBrush(Canvas& c, int n) {
    const ItemSize s = itemSize(Kind::BlushBrush);
    const Rgb col = blushColours()[n - 1];
    alongAxis(c.cr, s.w / 2.0, 4, 0, 1, [&](cairo_t* cr) {
        fluffyTuft(cr, 96, 38, 16, col);
        ferrule(cr, 96, 120, 16);
        handle(cr, 119, s.h - 8, 15, 11, mix(pal::white, col, 0.5));
    });
}

// The lipstick: the coloured bullet over a gold collar and a case striped in its colour.
void lipstick(Canvas& c, int n) {
    const ItemSize s = itemSize(Kind::Lipstick);
    const Rgb col = lipColours()[n - 1];
    alongAxis(c.cr, s.w / 2.0, 4, 0, 1, [&](cairo_t* cr) {
        const double l = s.h - 8;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -15, 56);
        cairo_line_to(cr, -15, 20);
        cairo_curve_to(cr, -15, 4, -6, 0, 0, 0);
        cairo_curve_to(cr, 6, 0, 15, 4, 15, 20);
        cairo_line_to(cr, 15, 56);
        cairo_close_path(cr);
        outlinedGradient(cr, mix(col, pal::white, 0.3), col);
        gloss(cr, -6, 22, 4, 12, 0.7);
        ferrule(cr, 52, 70, 19);
        roundRectPath(cr, -21, 68, 42, l - 68, 6);
        outlinedGradient(cr, mix(pal::deepRose, pal::white, 0.55),
                         mix(pal::deepRose, pal::white, 0.25));
        roundRectPath(cr, -21, 92, 42, 14, 2);
        outlined(cr, col, 1.5);
        gloss(cr, -11, 130, 4, 30, 0.5);
    });
}

// ---- drawing the boxes ----

// A box with a lid, its front face in colour c; `front` draws on the face (x, y, w, h).
void box(cairo_t* cr, double w, double h, Rgb c,
         const std::function<void(double, double, double, double)>& front) {
    const double m = 6;
    roundRectPath(cr, m, h * 0.22, w - 2 * m, h * 0.78 - m, 12);
    outlinedGradient(cr, mix(c, pal::white, 0.35), c);
    roundRectPath(cr, m - 3, h * 0.12, w - 2 * m + 6, h * 0.2, 8);
    outlinedGradient(cr, mix(c, pal::white, 0.55), mix(c, pal::white, 0.2));
    gloss(cr, w * 0.3, h * 0.18, w * 0.18, 4, 0.6);
    front(m + 8, h * 0.38, w - 2 * m - 16, h * 0.52 - m);
}

void eyeBox(Canvas& c) {
    cairo_t* cr = c.cr;
    box(cr, c.width, c.height, pal::lilac, [cr](double x, double y, double w, double h) {
        const double cx = x + w / 2, cy = y + h / 2;
        // A big cartoon eye with lashes on the box's front.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - w * 0.42, cy);
        cairo_curve_to(cr, cx - w * 0.2, cy - h * 0.55, cx + w * 0.2, cy - h * 0.55, cx + w * 0.42,
                       cy);
        cairo_curve_to(cr, cx + w * 0.2, cy + h * 0.55, cx - w * 0.2, cy + h * 0.55, cx - w * 0.42,
                       cy);
        cairo_close_path(cr);
        outlined(cr, pal::white, 2);
        circlePath(cr, cx, cy, h * 0.3);
        outlined(cr, hex(0x3F8ED8), 1.5);
        circlePath(cr, cx, cy, h * 0.14);
        setColor(cr, times(hex(0x3F8ED8), 0.45));
        cairo_fill(cr);
        circlePath(cr, cx - h * 0.1, cy - h * 0.1, h * 0.08);
        setColor(cr, pal::white);
        cairo_fill(cr);
        setColor(cr, times(pal::lilac, 0.4));
        cairo_set_line_width(cr, 2.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int k = -2; k <= 2; ++k) {
            const double lx = cx + k * w * 0.12;
            cairo_move_to(cr, lx, cy - h * 0.4);
            cairo_line_to(cr, lx + k * 3, cy - h * 0.62);
        }
        cairo_stroke(cr);
    });
}

void hairBox(Canvas& c) {
    cairo_t* cr = c.cr;
    box(cr, c.width, c.height, pal::rose, [cr](double x, double y, double w, double h) {
        // A comb with a ribbon bow.
        roundRectPath(cr, x + 6, y + 4, w - 12, h * 0.3, 5);
        outlined(cr, pal::lemon, 2);
        for (int k = 0; k < 9; ++k) {
            const double tx = x + 12 + k * (w - 24) / 8.0;
            roundRectPath(cr, tx - 2, y + h * 0.3, 4, h * 0.45, 2);
        }
        outlined(cr, pal::lemon, 1.5);
        cairo_save(cr);
        cairo_translate(cr, x + w / 2, y + 6);
        for (int side : {-1, 1}) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, side * 8, -14, side * 24, -14, side * 22, 0);
            cairo_curve_to(cr, side * 24, 14, side * 8, 14, 0, 0);
            cairo_close_path(cr);
        }
        outlined(cr, pal::deepRose, 1.8);
        circlePath(cr, 0, 0, 5);
        outlined(cr, pal::deepRose, 1.5);
        cairo_restore(cr);
    });
}

void earringBox(Canvas& c) {
    cairo_t* cr = c.cr;
    box(cr, c.width, c.height, pal::mint, [cr](double x, double y, double w, double h) {
        roundRectPath(cr, x, y, w, h, 8);
        outlined(cr, mix(pal::deepRose, pal::white, 0.3), 1.5);
        drawEarring(cr, x + w * 0.3, y + h * 0.2, 1.2, jewelSet(2));
        drawEarring(cr, x + w * 0.7, y + h * 0.2, 1.2, jewelSet(5));
    });
}

void necklaceBox(Canvas& c) {
    cairo_t* cr = c.cr;
    box(cr, c.width, c.height, pal::sky, [cr](double x, double y, double w, double h) {
        roundRectPath(cr, x, y, w, h, 8);
        outlined(cr, mix(pal::deepRose, pal::white, 0.3), 1.5);
        drawNecklace(cr, x + w / 2, y + h * 0.5, 0.95, jewelSet(1));
    });
}

// The liquid liner: a little bottle of deep plum with a tall gold cap.
void eyelinerBottle(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    const Rgb ink = linerColours()[0];
    roundRectPath(cr, w * 0.18, h * 0.45, w * 0.64, h * 0.5, 16);
    outlinedGradient(cr, mix(ink, pal::lilac, 0.5), ink);
    roundRectPath(cr, w * 0.28, h * 0.6, w * 0.44, h * 0.2, 6);
    outlined(cr, pal::rose, 2);
    heartPath(cr, w / 2, h * 0.7, 16);
    outlined(cr, pal::white, 1);
    gloss(cr, w * 0.32, h * 0.6, 5, 16, 0.6);
    roundRectPath(cr, w * 0.32, h * 0.05, w * 0.36, h * 0.42, 10);
    outlinedGradient(cr, mix(pal::gold, pal::white, 0.4), pal::gold);
    gloss(cr, w * 0.42, h * 0.18, 4, 14, 0.6);
}

void lashBox(Canvas& c, int n) {
    cairo_t* cr = c.cr;
    const Rgb col = lashColours()[n - 1];
    box(cr, c.width, c.height, pal::rose, [cr, col](double x, double y, double w, double h) {
        // A window in the lid showing a pair of curled lashes of the brush's colour.
        roundRectPath(cr, x, y, w, h, 10);
        outlined(cr, pal::white, 1.5);
        const double cx = x + w / 2, cy = y + h * 0.62;
        setColor(cr, col);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 3.5);
        cairo_move_to(cr, cx - w * 0.36, cy);
        cairo_curve_to(cr, cx - w * 0.15, cy + h * 0.2, cx + w * 0.15, cy + h * 0.2, cx + w * 0.36,
                       cy);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 2.4);
        for (int k = 0; k < 5; ++k) {
            const double t = k / 4.0, lx = cx - w * 0.3 + t * w * 0.6;
            const double ly = cy + h * 0.12 * std::sin(t * kPi);
            cairo_move_to(cr, lx, ly);
            cairo_curve_to(cr, lx + (t - 0.5) * 6, ly - h * 0.25, lx + (t - 0.5) * 14, ly - h * 0.4,
                           lx + (t - 0.5) * 20, ly - h * 0.45);
        }
        cairo_stroke(cr);
    });
}

// An open compact: the mirror lid behind, the pan of colour in front.
void shadowBox(Canvas& c, int n) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    const Rgb col = shadowColours()[n - 1];
    const Rgb shell = mix(pal::deepRose, pal::white, 0.55);
    roundRectPath(cr, 8, 4, w - 16, h * 0.46, 12);
    outlinedGradient(cr, mix(shell, pal::white, 0.3), shell);
    roundRectPath(cr, 16, 10, w - 32, h * 0.34, 8);
    outlinedGradient(cr, mix(pal::sky, pal::white, 0.6), mix(pal::lilac, pal::white, 0.5), 1.5);
    gloss(cr, w * 0.35, h * 0.18, 12, 5, 0.7);
    roundRectPath(cr, 4, h * 0.46, w - 8, h * 0.5, 14);
    outlinedGradient(cr, mix(shell, pal::white, 0.2), shell);
    roundRectPath(cr, 14, h * 0.53, w * 0.58, h * 0.34, 10);
    outlinedGradient(cr, mix(col, pal::white, 0.25), col, 2);
    roundRectPath(cr, w * 0.62 + 8, h * 0.53, w * 0.38 - 22, h * 0.34, 8);
    outlinedGradient(cr, mix(col, pal::white, 0.55), mix(col, pal::white, 0.35), 2);
    sprinkle(cr, c.rng, 18, h * 0.56, w * 0.5, h * 0.26, 10, 0.8, 1.6, pal::white, 0.4, 0.9);
    gloss(cr, w * 0.3, h * 0.62, 14, 4, 0.6);
}

// A round compact with its blush pan.
void blushBox(Canvas& c, int n) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    const Rgb col = blushColours()[n - 1];
    const Rgb shell = mix(pal::gold, pal::white, 0.45);
    ellipsePath(cr, w / 2, h * 0.3, w * 0.42, h * 0.26);
    outlinedGradient(cr, mix(shell, pal::white, 0.3), shell);
    ellipsePath(cr, w / 2, h * 0.3, w * 0.32, h * 0.18);
    outlinedGradient(cr, mix(pal::sky, pal::white, 0.6), mix(pal::lilac, pal::white, 0.5), 1.5);
    ellipsePath(cr, w / 2, h * 0.68, w * 0.46, h * 0.28);
    outlinedGradient(cr, mix(shell, pal::white, 0.2), shell);
    ellipsePath(cr, w / 2, h * 0.66, w * 0.34, h * 0.18);
    outlinedGradient(cr, mix(col, pal::white, 0.3), col, 2);
    heartPath(cr, w / 2, h * 0.66, 18);
    setColor(cr, pal::white, 0.45);
    cairo_fill(cr);
    gloss(cr, w * 0.38, h * 0.6, 10, 4, 0.6);
}

// The soft shadow under every item, stretched to each one's size.
void drawShadow(Canvas& c) {
    softShadow(c.cr, c.width / 2, c.height / 2, c.width / 2, c.height / 2, 0.4);
}

// The desk: a cream top with a rounded rose rim, a little lace along the front.
void drawDesk(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    cairo_rectangle(cr, 0, 14, w, h - 14);
    fillGradient(cr, mix(pal::cream, pal::rose, 0.22), mix(pal::cream, pal::rose, 0.08));
    // A faint step between the back and the front of the desk.
    cairo_rectangle(cr, 0, h - kBack + 8, w, 8);
    setColor(cr, mix(pal::rose, pal::cream, 0.6), 0.35);
    cairo_fill(cr);
    roundRectPath(cr, -10, 2, w + 20, 22, 11);
    outlinedGradient(cr, mix(pal::rose, pal::white, 0.3), pal::rose);
    gloss(cr, w * 0.3, 10, w * 0.2, 3, 0.6);
    for (int i = 0; i < 25; ++i) {
        circlePath(cr, i * 32 + 16, h - 4, 12);
    }
    setColor(cr, pal::white, 0.55);
    cairo_fill(cr);
}

// ---- registering the pictures and laying out the pages ----

REGISTER_PICTURE_AT("zhuomian1_makeup.png", 768, kDeskTop + 8, 1.0, drawDesk);
REGISTER_PICTURE_AT("yingzi_makeup.png", 120, 30, 1.0, drawShadow);
REGISTER_PICTURE_AT("eyeliner_pencil1_makeup.png", 220, 80, 1.0, eyelinerPencil);
REGISTER_PICTURE_AT("eyeliner_bottle1_makeup.png", 96, 150, 1.0, eyelinerBottle);
REGISTER_PICTURE_AT("eyebox_makeup.png", 140, 120, 1.0, eyeBox);
REGISTER_PICTURE_AT("hairbox_makeup.png", 140, 126, 1.0, hairBox);
REGISTER_PICTURE_AT("earringbox_makeup.png", 140, 120, 1.0, earringBox);
REGISTER_PICTURE_AT("necklacebox_makeup.png", 140, 120, 1.0, necklaceBox);

using NumberedDraw = void (*)(Canvas&, int);

NumberedDraw drawerOf(Kind kind) {
    switch (kind) {
        case Kind::EyebrowPencil:
            return eyebrowPencil;
        case Kind::LashBox:
            return lashBox;
        case Kind::LashBrush:
            return lashBrush;
        case Kind::ShadowBox:
            return shadowBox;
        case Kind::ShadowBrushA:
            return shadowBrushA;
        case Kind::ShadowBrushB:
            return shadowBrushB;
        case Kind::BlushBox:
            return blushBox;
        case Kind::BlushBrush:
            return blushBrush;
        case Kind::Lipstick:
            return lipstick;
        default:
            return nullptr;
    }
}

[[maybe_unused]] const bool kTools = [] {
    Registry& r = Registry::instance();
    for (const auto& page : deskPages()) {
        for (const DeskItem& item : page) {
            const NumberedDraw draw = drawerOf(item.kind);
            if (!draw) continue;
            const ItemSize s = itemSize(item.kind);
            const int n = item.number;
            r.addPicture(
                item.picture, s.w, s.h, 1.0, [draw, n](Canvas& c) { draw(c, n); }, __FILE__);
        }
    }
    return true;
}();

// Where each kind's shadow lies under its picture: centre as a fraction of the width, and
// its width as a fraction of the picture's.
struct ShadowPlace {
    double centre, width, lift;
};
ShadowPlace shadowPlace(Kind kind) {
    switch (kind) {
        case Kind::ShadowBrushA:
            return {0.8, 0.42, 34};
        case Kind::ShadowBrushB:
            return {0.36, 0.5, 2};
        case Kind::EyelinerPencil:
            return {0.5, 0.95, 20};
        case Kind::EyebrowPencil:
        case Kind::LashBrush:
        case Kind::Lipstick:
        case Kind::BlushBrush:
            return {0.5, 0.9, 2};
        default:
            return {0.5, 0.9, 4};
    }
}

Bytes deskScene(BuildContext&) {
    Scene scene("makeup_ui.csb");
    Node& root = scene.root();
    root.add(sprite("zhuomian1_makeup", "zhuomian1_makeup.png").at(384, (kDeskTop + 8) / 2));
    // The strip itself has no size, so touches reach the items on its pages.
    Node& strip = root.child(node("page").at(0, 0));
    int index = 0;
    for (const auto& items : deskPages()) {
        Node& page = strip.child(node("page" + std::to_string(index + 1)).at(index * 768.0, 0));
        // Shadows first: the items are searched from the last child, so an item is always
        // found before any shadow.
        for (const DeskItem& item : items) {
            const ItemSize s = itemSize(item.kind);
            const ShadowPlace p = shadowPlace(item.kind);
            page.add(sprite("_" + item.name, "yingzi_makeup.png")
                         .at(item.x - s.w / 2.0 + s.w * p.centre, item.bottom + p.lift)
                         .size(std::round(s.w * p.width), 26));
        }
        for (const DeskItem& item : items) {
            const ItemSize s = itemSize(item.kind);
            Node& tool =
                page.child(sprite(item.name, item.picture).at(item.x, item.bottom + s.h / 2.0));
            if (item.kind == Kind::ShadowBrushA || item.kind == Kind::ShadowBrushB) {
                // A slanted brush is far from its picture's middle: the spot on its handle,
                // just below the bristles, where its lock badge sits (in its own points, y up).
                const BrushTip tip = shadowBrushTip(item.kind);
                const double along = 75;
                tool.add(
                    node("suo_makeup").at(tip.x + along * kAxisX, s.h - (tip.y + along * kAxisY)));
            }
        }
        ++index;
    }
    return scene.bytes();
}
REGISTER_ASSET("makeup_ui.csb", deskScene);

}  // namespace
}  // namespace makeup
}  // namespace assetgen
