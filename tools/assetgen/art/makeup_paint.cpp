// The make-up layers of the girl's face and their colour pictures: eyeliner, eyebrows, lashes,
// eye shadow, blush and lip colour. Each blank canvas is fully transparent; each colour
// picture is drawn by the same function in the same frame, holding the finished make-up of
// that colour exactly where it lies on the face, so painting reveals it in place. The girl's
// layout "makeup.csb" puts the canvases on the face sprite at their natural size.
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "art/Makeup.h"
#include "core/Registry.h"
#include "core/Scene.h"
#include "draw/Draw.h"
#include "draw/Girl.h"

namespace assetgen {
namespace makeup {
namespace {

using Pt = HeadPoint;

// The upper lash line of eye `side` (the girl's own curve), t = 0 at the inner corner.
struct LashLine {
    std::array<Pt, 4> p;
    explicit LashLine(int side, double drop = 0)
        : p(upperLashCurve(side * faceLayout().eyeDx, faceLayout().eyeY + drop, side)) {}
    Pt at(double t) const {
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        return {a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x,
                a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
    }
    // The unit normal pointing up, away from the eye.
    Pt up(double t) const {
        const double u = 1 - t;
        const double dx = 3 * u * u * (p[1].x - p[0].x) + 6 * u * t * (p[2].x - p[1].x) +
                          3 * t * t * (p[3].x - p[2].x);
        const double dy = 3 * u * u * (p[1].y - p[0].y) + 6 * u * t * (p[2].y - p[1].y) +
                          3 * t * t * (p[3].y - p[2].y);
        const double len = std::hypot(dx, dy);
        Pt n{dy / len, -dx / len};
        if (n.y > 0) n = {-n.x, -n.y};
        return n;
    }
};

// A band along the lash line from t0 to t1, reaching `above(t)` up and `below(t)` down.
void bandPath(cairo_t* cr, const LashLine& l, double t0, double t1,
              const std::function<double(double)>& above,
              const std::function<double(double)>& below) {
    constexpr int kSteps = 24;
    cairo_new_sub_path(cr);
    for (int i = 0; i <= kSteps; ++i) {
        const double t = t0 + (t1 - t0) * i / kSteps;
        const Pt p = l.at(t), n = l.up(t);
        const double a = above(t);
        if (i == 0)
            cairo_move_to(cr, p.x + n.x * a, p.y + n.y * a);
        else
            cairo_line_to(cr, p.x + n.x * a, p.y + n.y * a);
    }
    for (int i = kSteps; i >= 0; --i) {
        const double t = t0 + (t1 - t0) * i / kSteps;
        const Pt p = l.at(t), n = l.up(t);
        const double b = below(t);
        cairo_line_to(cr, p.x - n.x * b, p.y - n.y * b);
    }
    cairo_close_path(cr);
}

// A tapering curved stroke (a lash) from `base` through `ctrl` to `tip`, `w` wide at the base.
void taperPath(cairo_t* cr, Pt base, Pt ctrl, Pt tip, double w) {
    constexpr int kSteps = 10;
    Pt left[kSteps + 1], right[kSteps + 1];
    for (int i = 0; i <= kSteps; ++i) {
        const double t = double(i) / kSteps, u = 1 - t;
        const Pt p{u * u * base.x + 2 * u * t * ctrl.x + t * t * tip.x,
                   u * u * base.y + 2 * u * t * ctrl.y + t * t * tip.y};
        const Pt d{2 * u * (ctrl.x - base.x) + 2 * t * (tip.x - ctrl.x),
                   2 * u * (ctrl.y - base.y) + 2 * t * (tip.y - ctrl.y)};
        const double len = std::hypot(d.x, d.y), half = w * 0.5 * (1 - t * 0.92);
        const Pt n{-d.y / len, d.x / len};
        left[i] = {p.x + n.x * half, p.y + n.y * half};
        right[i] = {p.x - n.x * half, p.y - n.y * half};
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, left[0].x, left[0].y);
    for (int i = 1; i <= kSteps; ++i) cairo_line_to(cr, left[i].x, left[i].y);
    for (int i = kSteps; i >= 0; --i) cairo_line_to(cr, right[i].x, right[i].y);
    cairo_close_path(cr);
}

// ---- the finished make-up of one colour, in head units ----

// Eyeliner: a glossy line over the lash line, thickening outwards, with a small wing.
void liner(cairo_t* cr, Rgb c) {
    HeadFrame frame(cr, kHead);
    for (int s : {-1, 1}) {
        const LashLine l(s);
        bandPath(
            cr, l, 0.04, 1.0, [](double t) { return 1.4 + 2.6 * t; }, [](double) { return 2.2; });
        // The wing flicks up and out from the outer corner.
        const Pt e = l.at(1.0), n = l.up(0.96);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, e.x - s * 6 + n.x * 4, e.y + n.y * 4);
        cairo_curve_to(cr, e.x + s * 4, e.y - 4, e.x + s * 10, e.y - 8, e.x + s * 15, e.y - 13);
        cairo_curve_to(cr, e.x + s * 10, e.y - 3, e.x + s * 6, e.y + 1, e.x + s * 1, e.y + 2.2);
        cairo_close_path(cr);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    outlinedWith(cr, c, outlineOf(c), 0.7);
    // A thin shine along each line.
    for (int s : {-1, 1}) {
        const LashLine l(s);
        cairo_new_path(cr);
        for (int i = 0; i <= 12; ++i) {
            const double t = 0.25 + 0.55 * i / 12;
            const Pt p = l.at(t), n = l.up(t);
            const double a = 1.2 + 3.0 * t;
            if (i == 0)
                cairo_move_to(cr, p.x + n.x * a, p.y + n.y * a);
            else
                cairo_line_to(cr, p.x + n.x * a, p.y + n.y * a);
        }
        setColor(cr, pal::white, 0.45);
        cairo_set_line_width(cr, 1.1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

// Eyebrows: soft arched brows, fuller than the girl's own, with a few lighter hairs.
void browShape(cairo_t* cr, int s) {
    const FaceLayout& f = faceLayout();
    const double bx = s * f.eyeDx, by = f.browY;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, bx - s * 23, by + 3);
    cairo_curve_to(cr, bx - s * 10, by - 9, bx + s * 8, by - 10, bx + s * 25, by + 1);
    cairo_curve_to(cr, bx + s * 26, by + 3, bx + s * 25, by + 5, bx + s * 22, by + 5.5);
    cairo_curve_to(cr, bx + s * 8, by + 1, bx - s * 8, by + 2.5, bx - s * 21, by + 9);
    cairo_curve_to(cr, bx - s * 25, by + 9, bx - s * 25, by + 5, bx - s * 23, by + 3);
    cairo_close_path(cr);
}

void brows(cairo_t* cr, Rgb c) {
    HeadFrame frame(cr, kHead);
    const FaceLayout& f = faceLayout();
    for (int s : {-1, 1}) browShape(cr, s);
    outlinedGradient(cr, mix(c, pal::white, 0.12), times(c, 0.92), 0.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int s : {-1, 1}) {
        const double bx = s * f.eyeDx, by = f.browY;
        for (int k = 0; k < 5; ++k) {
            const double x = bx - s * (14 - k * 7);
            cairo_move_to(cr, x, by + 3 - (k < 3 ? k : 4 - k) * 1.5);
            cairo_line_to(cr, x + s * 4, by - 2 - (k < 3 ? k : 4 - k) * 1.5);
        }
    }
    setColor(cr, mix(c, pal::white, 0.35), 0.6);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
}

// Lashes: long curled lashes fanning out along the upper lids, short ones under the outer
// corners, on a fine line of the same colour.
void lashes(cairo_t* cr, Rgb c) {
    HeadFrame frame(cr, kHead);
    const FaceLayout& f = faceLayout();
    for (int s : {-1, 1}) {
        const LashLine l(s);
        bandPath(
            cr, l, 0.02, 1.0, [](double t) { return 0.8 + 1.0 * t; }, [](double) { return 1.6; });
        constexpr int kLashes = 7;
        for (int i = 0; i < kLashes; ++i) {
            const double t = 0.22 + 0.78 * i / (kLashes - 1);
            const Pt b = l.at(t), n = l.up(t);
            const double len = 8 + 9 * t, lean = 0.25 + 0.9 * t;
            // Up along the normal first, then curling out towards the outer corner.
            const Pt ctrl{b.x + n.x * len * 0.7, b.y + n.y * len * 0.7};
            const Pt tip{b.x + n.x * len * 0.8 + s * len * lean * 0.55, b.y + n.y * len * 0.95};
            taperPath(cr, b, ctrl, tip, 3.0);
        }
        // Three short lashes under the outer corner.
        const double cx = s * f.eyeDx, cy = f.eyeY, rx = f.eyeRx, ry = f.eyeRy;
        for (int k = 0; k < 3; ++k) {
            const double bx = cx + s * rx * (0.25 + 0.25 * k), by = cy + ry * (1.1 - 0.06 * k);
            taperPath(cr, {bx, by}, {bx + s * 1.5, by + 3}, {bx + s * (2.5 + k), by + 5.5}, 1.8);
        }
    }
    outlinedWith(cr, c, outlineOf(c), 0.35);
}

// Eye shadow: a soft crescent on each lid, deepest along the lash line, with a little shimmer.
void eyeShadowShape(cairo_t* cr, int s) {
    const LashLine l(s, 2.5);
    const Pt a = l.at(0), d = l.at(1);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_curve_to(cr, l.p[1].x, l.p[1].y, l.p[2].x, l.p[2].y, d.x, d.y);
    // Round the outer corner, then arch over the lid back to the inner corner.
    cairo_curve_to(cr, d.x + s * 10, d.y - 4, d.x + s * 10, d.y - 16, d.x + s * 2, d.y - 26);
    cairo_curve_to(cr, d.x - s * 14, l.p[2].y - 26, a.x + s * 8, l.p[1].y - 20, a.x - s * 3,
                   a.y - 10);
    cairo_curve_to(cr, a.x - s * 4, a.y - 4, a.x - s * 2, a.y, a.x, a.y);
    cairo_close_path(cr);
}

void eyeShadow(cairo_t* cr, Rgb c, Rng& rng) {
    HeadFrame frame(cr, kHead);
    const FaceLayout& f = faceLayout();
    for (int s : {-1, 1}) {
        cairo_save(cr);
        eyeShadowShape(cr, s);
        cairo_clip(cr);
        // Strong on the lid, fading up towards the brow.
        const double cx = s * f.eyeDx, top = f.eyeY - f.eyeRy * 1.95, low = f.eyeY - f.eyeRy * 0.6;
        cairo_pattern_t* g = cairo_pattern_create_linear(0, low, 0, top);
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 0.6, c.r, c.g, c.b, 0.8);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0.25);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        // A deeper shade at the outer corner.
        glow(cr, cx + s * 20, f.eyeY - f.eyeRy * 0.55, 16, times(c, 0.8), 0.5);
        sprinkle(cr, rng, cx - 24, top, 48, low - top, 14, 0.5, 1.1, pal::white, 0.35, 0.8);
        cairo_restore(cr);
    }
}

// Blush: a soft round glow on each cheek with a small bright spot.
void blush(cairo_t* cr, Rgb c) {
    HeadFrame frame(cr, kHead);
    const FaceLayout& f = faceLayout();
    for (int s : {-1, 1}) {
        const double x = s * f.cheekDx, y = f.cheekY + 2;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 36, 24);
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.75);
        cairo_pattern_add_color_stop_rgba(g, 0.55, c.r, c.g, c.b, 0.5);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
        glow(cr, x - s * 10, y - 7, 6, pal::white, 0.55);
    }
}

// Lip colour: the girl's smiling mouth in the lipstick's colour, a soft upper and lower lip
// round it, and a gloss on the lower lip.
void lips(cairo_t* cr, Rgb c) {
    HeadFrame frame(cr, kHead);
    const FaceLayout& f = faceLayout();
    const double my = f.mouthY, mh = f.mouthHalf;
    const Rgb light = mix(c, pal::white, 0.3);
    // Upper lip with a little bow in the middle, lower lip as a soft band under the smile.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -mh - 3, my - 1);
    cairo_curve_to(cr, -mh * 0.7, my - 7, -mh * 0.3, my - 8, 0, my - 4);
    cairo_curve_to(cr, mh * 0.3, my - 8, mh * 0.7, my - 7, mh + 3, my - 1);
    cairo_curve_to(cr, mh * 0.4, my + 4, -mh * 0.4, my + 4, -mh - 3, my - 1);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -mh - 3, my - 1);
    cairo_curve_to(cr, -mh * 0.6, my + 30, mh * 0.6, my + 30, mh + 3, my - 1);
    cairo_curve_to(cr, mh * 0.55, my + 22, -mh * 0.55, my + 22, -mh - 3, my - 1);
    cairo_close_path(cr);
    outlinedGradient(cr, light, c, 0.9);
    // The open smile itself, deeper, with the tongue.
    mouthPath(cr);
    outlined(cr, times(c, 0.8), 0.9);
    cairo_save(cr);
    mouthPath(cr);
    cairo_clip(cr);
    ellipsePath(cr, 0, my + 17, 10, 6);
    setColor(cr, mix(pal::coral, c, 0.3));
    cairo_fill(cr);
    cairo_restore(cr);
    gloss(cr, -mh * 0.35, my + 21, 6, 2, 0.8);
    gloss(cr, -mh * 0.45, my - 4, 4, 1.5, 0.7);
}

// ---- registering the canvases and their colour pictures ----

using PaintFn = std::function<void(cairo_t*, Rgb, Rng&)>;

void registerLayer(const std::string& canvas, const std::string& pattern, const ScreenRect& box,
                   const std::vector<Rgb>& colours, const PaintFn& paint) {
    Registry& r = Registry::instance();
    r.addPicture(
        canvas, box.w, box.h, 1.0, [](Canvas&) {}, __FILE__);
    for (size_t i = 0; i < colours.size(); ++i) {
        const Rgb c = colours[i];
        r.addPicture(
            pattern + std::to_string(i + 1) + ".png", box.w, box.h, 1.0,
            [box, c, paint](Canvas& cv) {
                inBox(cv.cr, box, [&](cairo_t* cr) { paint(cr, c, cv.rng); });
            },
            __FILE__);
    }
}

[[maybe_unused]] const bool kLayers = [] {
    registerLayer("yanxian_makeup.png", "eyeliner", linerBox(), linerColours(),
                  [](cairo_t* cr, Rgb c, Rng&) { liner(cr, c); });
    registerLayer("eyebrows_makeup.png", "eyebrows", browsBox(), browColours(),
                  [](cairo_t* cr, Rgb c, Rng&) { brows(cr, c); });
    registerLayer("brow_kongbai.png", "brow", lashesBox(), lashColours(),
                  [](cairo_t* cr, Rgb c, Rng&) { lashes(cr, c); });
    registerLayer("eye_shadow_kongbai.png", "eye_shadow", shadowBox(), shadowColours(),
                  [](cairo_t* cr, Rgb c, Rng& rng) { eyeShadow(cr, c, rng); });
    registerLayer("blush_kongbai.png", "blush", blushBox(), blushColours(),
                  [](cairo_t* cr, Rgb c, Rng&) { blush(cr, c); });
    registerLayer("mouth_makeup.png", "mouth", mouthBox(), lipColours(),
                  [](cairo_t* cr, Rgb c, Rng&) { lips(cr, c); });
    return true;
}();

// ---- the girl's layout ----

Bytes makeupScene(BuildContext&) {
    Scene scene("makeup.csb");
    Node& root = scene.root();
    root.add(placed(sprite("body_makeup", "body_makeup.png"), bodyBox()));
    Node& face = root.child(placed(sprite("face_kongbai_makeup", "face_makeup.png"), faceBox()));
    // Lowest first: blush and eye shadow under the eyes, lashes and liner over them.
    face.add(onFace(sprite("blush_kongbai", "blush_kongbai.png"), blushBox()));
    face.add(onFace(sprite("eye_shadow_kongbai", "eye_shadow_kongbai.png"), shadowBox()));
    face.add(onFace(sprite("eye_makeup", "eye1.png"), eyesBox()));
    face.add(onFace(sprite("brow_kongbai", "brow_kongbai.png"), lashesBox()));
    face.add(onFace(sprite("yanxian_makeup", "yanxian_makeup.png"), linerBox()));
    face.add(onFace(sprite("eyebrows_makeup", "eyebrows_makeup.png"), browsBox()));
    // The lipstick shows its stroke on "lipstick_mouth_kongbai"; "mouth_makeup" lies exactly
    // under it, in the same frame, and gives the stroke its coordinates.
    face.add(onFace(sprite("mouth_makeup", "mouth_makeup.png"), mouthBox()));
    face.add(onFace(sprite("lipstick_mouth_kongbai", "mouth_makeup.png"), mouthBox()));
    // The capture of the face draws necklace, hair and earrings in this order.
    root.add(placed(sprite("necklace_makeup", "touming.png"), necklaceBox()).z(1));
    root.add(placed(sprite("hair_makeup", "hair5_makeup.png"), hairBox()).z(2));
    root.add(placed(sprite("earring_makeup", "touming.png"), earringBox()).z(3));
    return scene.bytes();
}
REGISTER_ASSET("makeup.csb", makeupScene);

}  // namespace
}  // namespace makeup
}  // namespace assetgen
