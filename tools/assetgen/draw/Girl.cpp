/*
 * Paints a stylised girl with cairo, either as a head alone or as a standing figure, by laying
 * opaque shapes over one another from back to front. A head is three layers: back hair, then skin
 * and features, then fringe and ornament. Each layer opens its own HeadFrame, so a caller can
 * paint between them, as the figure does with its body. The face numbers come from one shared
 * FaceLayout, which keeps the closed-eye overlay, its bounding box and the lash cover-up aligned
 * with the open face. Path helpers append to the context's current path, so it must be empty
 * before a new shape is begun.
 */
#include "draw/Girl.h"

#include <cmath>

#include "draw/Draw.h"

namespace assetgen {

const FaceLayout& faceLayout() {
    // Built once from the struct's default member values and never changed, so references to it
    // stay valid for the whole run.
    static const FaceLayout layout;
    return layout;
}

// `ow` divides by the scale because the transform multiplies it back: at scale 0.5 it is 6 units,
// which come out as 3 points. The scale must not be zero.
HeadFrame::HeadFrame(cairo_t* cr, const HeadPlacement& at) : ow(kOutline / at.scale), cr_(cr) {
    cairo_save(cr_);
    cairo_translate(cr_, at.x, at.y);
    cairo_scale(cr_, at.scale, at.scale);
}

HeadFrame::~HeadFrame() {
    // Pairs with the save in the constructor, so a save made while the frame lives has to be
    // restored before the frame goes out of scope. Line caps, widths and colours set meanwhile are
    // dropped here too.
    cairo_restore(cr_);
}

// Four cubics run clockwise from the top. The control points beside (w, -12) and (-w, -12) share
// their x, and those beside the chin share its y, so the curves meet there without a corner.
// Changing one of them alone puts a kink in the jaw or cheek.
void faceOutlinePath(cairo_t* cr) {
    const FaceLayout& f = faceLayout();
    const double w = f.halfWidth;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, f.topY);
    cairo_curve_to(cr, w * 0.62, f.topY, w, -80, w, -12);
    cairo_curve_to(cr, w, 52, w * 0.52, f.chinY, 0, f.chinY);
    cairo_curve_to(cr, -w * 0.52, f.chinY, -w, 52, -w, -12);
    cairo_curve_to(cr, -w, -80, -w * 0.62, f.topY, 0, f.topY);
    cairo_close_path(cr);
}

void earPath(cairo_t* cr, int side) {
    const FaceLayout& f = faceLayout();
    // The ear spans 82 to 116 units from the centre line while the face reaches 100, so its inner
    // part lies behind the face and the ear must be painted first.
    ellipsePath(cr, side * f.earDx, f.earY, 17, 24);
}

void mouthPath(cairo_t* cr) {
    const FaceLayout& f = faceLayout();
    const double my = f.mouthY, mh = f.mouthHalf;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -mh, my);
    cairo_curve_to(cr, -mh * 0.55, my + 24, mh * 0.55, my + 24, mh, my);
    // The upper lip runs back with a slight sag. In the middle it lies 3.75 units below mouthY and
    // the lower lip 18 below, so the opening is about 14 units high there.
    cairo_curve_to(cr, mh * 0.4, my + 5, -mh * 0.4, my + 5, -mh, my);
    cairo_close_path(cr);
}

std::array<HeadPoint, 4> upperLashCurve(double cx, double cy, int side) {
    const FaceLayout& f = faceLayout();
    const double rx = f.eyeRx, ry = f.eyeRy;
    // Multiplying by `side` mirrors the curve, so the inner corner always faces the nose. For the
    // right eye at (46, 10) it runs from (22, 6.1) to (71, 0.9), ending higher at the outer
    // corner.
    return {HeadPoint{cx - side * (rx + 3), cy - ry * 0.15},
            HeadPoint{cx - side * rx * 0.7, cy - ry * 1.22},
            HeadPoint{cx + side * rx * 0.7, cy - ry * 1.22},
            HeadPoint{cx + side * (rx + 4), cy - ry * 0.35}};
}

void upperLashPath(cairo_t* cr, double cx, double cy, int side) {
    const std::array<HeadPoint, 4> p = upperLashCurve(cx, cy, side);
    cairo_move_to(cr, p[0].x, p[0].y);
    cairo_curve_to(cr, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
}

void lashFlickPath(cairo_t* cr, double cx, double cy, int side, double t) {
    const FaceLayout& f = faceLayout();
    const double rx = f.eyeRx, ry = f.eyeRy;
    // `t` slides the root along the outer edge of the eye. At t = 0 it is 17.2 units out and 19.5
    // above the eye's centre; at t = 1 it is 21 out and 10.4 above.
    const double bx = cx + side * (rx * (0.82 + 0.18 * t)), by = cy - ry * (0.75 - 0.35 * t);
    cairo_move_to(cr, bx, by);
    cairo_curve_to(cr, bx + side * 6, by - 3, bx + side * 10, by - 7, bx + side * 12,
                   by - 13 + t * 3);
}

void scallopedFringeEdge(cairo_t* cr) {
    // Continues from the point the caller has reached, (116, 38) in fringePath. Without a current
    // point cairo would start at the first control point and the temple would lose its shape.
    cairo_curve_to(cr, 104, 18, 98, -8, 93, -28);
    // Rounded locks across the forehead, right to left.
    cairo_curve_to(cr, 84, -26, 72, -34, 64, -50);
    // The joints between locks are the high points and the curves sag between them: this one joins
    // y = -50 to y = -46 and hangs to about -34 in its middle.
    cairo_curve_to(cr, 54, -30, 38, -28, 24, -46);
    cairo_curve_to(cr, 12, -24, -12, -24, -24, -48);
    cairo_curve_to(cr, -38, -28, -54, -30, -64, -50);
    cairo_curve_to(cr, -72, -34, -84, -26, -93, -28);
}

void drawNeckAndShoulders(cairo_t* cr, const NeckAndShoulders& n, double ow) {
    const auto [t, c1, c2, b] = n.neckSide;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -t.x, t.y);
    cairo_line_to(cr, t.x, t.y);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, b.x, b.y);
    cairo_line_to(cr, -b.x, b.y);
    // The left side is the right one mirrored and walked upwards, so its control points come in
    // the opposite order, c2 before c1. The shoulder line below does the same with k1 and k2.
    cairo_curve_to(cr, -c2.x, c2.y, -c1.x, c1.y, -t.x, t.y);
    cairo_close_path(cr);
    outlinedWith(cr, pal::skin, outlineOf(pal::skinShadow), ow);
    ellipsePath(cr, 0, n.chinShade.y, n.chinShade.rx, n.chinShade.ry);
    setColor(cr, pal::skinShadow, 0.8);
    cairo_fill(cr);
    const auto [s, k1, k2, e] = n.shoulderLine;
    const HeadPoint d = n.bottom;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -s.x, s.y);
    cairo_curve_to(cr, -k1.x, k1.y, -k2.x, k2.y, -e.x, e.y);
    cairo_line_to(cr, -d.x, d.y);
    cairo_line_to(cr, d.x, d.y);
    cairo_line_to(cr, e.x, e.y);
    cairo_curve_to(cr, k2.x, k2.y, k1.x, k1.y, s.x, s.y);
    cairo_close_path(cr);
    // Painted after the neck and its shade, so the shoulders cover whatever part of the neck
    // reaches down into them.
    outlinedWith(cr, pal::skin, outlineOf(pal::skinShadow), ow);
}

void drawBow(cairo_t* cr, double x, double y, double s, Rgb c, double ow, double degrees) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, degrees * kPi / 180);
    cairo_scale(cr, s, s);
    // The bow's own scale would thin or thicken the line, so the width is divided by it first: a
    // width of 3 at s = 0.62 becomes about 4.84 units here. `s` must not be zero.
    const double o = ow / s;
    for (int side : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, side * 20, -34, side * 62, -34, side * 58, 0);
        cairo_curve_to(cr, side * 62, 34, side * 20, 34, 0, 0);
        cairo_close_path(cr);
    }
    // Ribbon tails under the loops.
    cairo_new_sub_path(cr);
    // The tails join the two loops in one path, so all three get one outline and one gradient over
    // their joint extents. The knot comes last and hides where they meet.
    cairo_move_to(cr, -6, 4);
    cairo_line_to(cr, -26, 46);
    cairo_line_to(cr, -12, 42);
    cairo_line_to(cr, -4, 54);
    cairo_line_to(cr, 4, 6);
    cairo_close_path(cr);
    outlinedGradient(cr, mix(c, pal::white, 0.3), c, o);
    for (int side : {-1, 1}) gloss(cr, side * 34, -12, 14, 7, 0.5);
    circlePath(cr, 0, 0, 13);
    outlined(cr, mix(c, pal::white, 0.1), o);
    cairo_restore(cr);
}

namespace {

// Shared by the back hair and the fringe so that both gradients start from the same tint.
Rgb hairTop(const GirlLook& l) {
    return mix(l.hair, pal::white, 0.14);
}

void openEye(cairo_t* cr, double cx, double cy, int side, const GirlLook& look, double ow) {
    const FaceLayout& f = faceLayout();
    const double rx = f.eyeRx, ry = f.eyeRy;
    // Iris, darker at the top under the lid, warmer at the bottom.
    ellipsePath(cr, cx, cy, rx, ry);
    outlinedGradient(cr, times(look.iris, 0.75), mix(look.iris, pal::lilac, 0.5), ow * 0.7);
    ellipsePath(cr, cx, cy + 2, rx * 0.5, ry * 0.55);
    setColor(cr, times(look.iris, 0.55));
    cairo_fill(cr);
    // A light ring low in the iris.
    cairo_save(cr);
    // The light ring reaches 28.6 units below the eye's centre but the iris ends at 26, so the
    // ring is clipped to the iris. The save and restore keep that clip off the lashes.
    ellipsePath(cr, cx, cy, rx, ry);
    cairo_clip(cr);
    ellipsePath(cr, cx, cy + ry * 0.75, rx * 0.8, ry * 0.35);
    setColor(cr, mix(look.iris, pal::rose, 0.6), 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
    // Catch-lights: a big one up and towards the face's left, a small one below.
    circlePath(cr, cx - rx * 0.32, cy - ry * 0.38, rx * 0.34);
    setColor(cr, pal::white);
    cairo_fill(cr);
    circlePath(cr, cx + rx * 0.38, cy + ry * 0.38, rx * 0.16);
    setColor(cr, pal::white, 0.9);
    cairo_fill(cr);
    // Upper lash line, thicker towards the outer corner, with two flicks.
    const Rgb lash = times(look.iris, 0.5);
    setColor(cr, lash);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    upperLashPath(cr, cx, cy, side);
    cairo_set_line_width(cr, 5.5);
    cairo_stroke(cr);
    for (int k = 0; k < 2; ++k) {
        // `k` serves directly as the flick's `t`, giving the two end positions 0 and 1.
        lashFlickPath(cr, cx, cy, side, k);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    }
    // A faint lower lid.
    cairo_move_to(cr, cx - side * rx * 0.35, cy + ry * 1.08);
    cairo_curve_to(cr, cx, cy + ry * 1.16, cx + side * rx * 0.45, cy + ry * 1.1,
                   cx + side * rx * 0.7, cy + ry * 0.98);
    setColor(cr, pal::skinShadow);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void fringePath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -116, 38);
    // The outer edge goes from the left temple over the crown at y = -154 to the right temple; the
    // scalloped edge then leads back. The crown stays 6 units below the back hair's top at -160,
    // so a rim of back hair shows above it.
    cairo_curve_to(cr, -132, -44, -104, -152, 0, -154);
    cairo_curve_to(cr, 104, -152, 132, -44, 116, 38);
    scallopedFringeEdge(cr);
    cairo_curve_to(cr, -98, -8, -104, 18, -116, 38);
    cairo_close_path(cr);
}

}  // namespace

// Must be painted before the face, and before the body in a figure, since it fills the area behind
// them. The switch has no default, so a new hair style needs a case here and another in
// drawHeadFront for its ornament.
void drawHeadBack(cairo_t* cr, const HeadPlacement& at, const GirlLook& look) {
    HeadFrame frame(cr, at);
    const double ow = frame.ow;
    const Rgb top = hairTop(look), base = look.hair, shade = times(look.hair, 0.85);
    switch (look.hairStyle) {
        case HairStyle::LongWavy: {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 0, -160);
            cairo_curve_to(cr, 120, -160, 152, -60, 146, 40);
            // The long hair falls to roughly y = 270, well below the chin at 118. The left half
            // repeats the right half's points mirrored and in reverse order, so edit both
            // together.
            cairo_curve_to(cr, 142, 120, 170, 170, 150, 232);
            cairo_curve_to(cr, 140, 262, 112, 270, 98, 250);
            cairo_curve_to(cr, 84, 272, 54, 270, 48, 244);
            cairo_curve_to(cr, 30, 200, 0, 200, 0, 200);
            cairo_curve_to(cr, 0, 200, -30, 200, -48, 244);
            cairo_curve_to(cr, -54, 270, -84, 272, -98, 250);
            cairo_curve_to(cr, -112, 270, -140, 262, -150, 232);
            cairo_curve_to(cr, -170, 170, -142, 120, -146, 40);
            cairo_curve_to(cr, -152, -60, -120, -160, 0, -160);
            cairo_close_path(cr);
            outlinedGradient(cr, top, shade, ow);
            // Two soft wave lines.
            setColor(cr, outlineOf(base), 0.35);
            cairo_set_line_width(cr, 3);
            for (int s : {-1, 1}) {
                cairo_move_to(cr, s * 128, 70);
                cairo_curve_to(cr, s * 140, 130, s * 118, 170, s * 128, 220);
                cairo_stroke(cr);
            }
            break;
        }
        case HairStyle::Pigtails: {
            for (int s : {-1, 1}) {
                // A tail falling from each tie, curling out at the end.
                cairo_new_sub_path(cr);
                // Both ends of the tail's root, (112, -60) and (100, -30), lie inside the head
                // ellipse painted after the tails, which hides the joint.
                cairo_move_to(cr, s * 112, -60);
                cairo_curve_to(cr, s * 190, -50, s * 190, 40, s * 168, 110);
                cairo_curve_to(cr, s * 156, 150, s * 170, 178, s * 186, 176);
                cairo_curve_to(cr, s * 160, 200, s * 124, 170, s * 132, 120);
                cairo_curve_to(cr, s * 140, 60, s * 120, 0, s * 100, -30);
                cairo_close_path(cr);
                outlinedGradient(cr, top, shade, ow);
                gloss(cr, s * 160, -10, 10, 28, 0.3);
            }
            // The back of the head.
            ellipsePath(cr, 0, -42, 124, 118);
            outlinedGradient(cr, top, shade, ow);
            break;
        }
        case HairStyle::Bob: {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 0, -160);
            cairo_curve_to(cr, 124, -160, 150, -60, 144, 30);
            cairo_curve_to(cr, 140, 80, 128, 100, 104, 96);
            cairo_line_to(cr, -104, 96);
            cairo_curve_to(cr, -128, 100, -140, 80, -144, 30);
            cairo_curve_to(cr, -150, -60, -124, -160, 0, -160);
            cairo_close_path(cr);
            outlinedGradient(cr, top, shade, ow);
            break;
        }
    }
}

namespace {

// Ears, the face with its shading and the cheeks, in the head's frame.
void faceSkin(cairo_t* cr, double ow) {
    // Used for the open face and again for closed lids, so a change to the skin here reaches both
    // and they keep matching.
    const FaceLayout& f = faceLayout();
    // Ears first, so the face's outline runs over their inner edge.
    for (int s : {-1, 1}) {
        earPath(cr, s);
        outlined(cr, pal::skin, ow);
        ellipsePath(cr, s * (f.earDx + 2), f.earY + 2, 8, 13);
        setColor(cr, pal::skinShadow);
        cairo_fill(cr);
    }
    faceOutlinePath(cr);
    outlinedWith(cr, pal::skin, outlineOf(pal::skinShadow), ow);
    // A soft shade under the fringe and along the jaw; one highlight on the forehead.
    cairo_save(cr);
    // Painting the outline consumed the path, so it is built again for the clip. The clip is
    // needed because the shading rectangle is wider than the face, 110 against 100 units each
    // side, and starts above its top.
    faceOutlinePath(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, -110, -130, 220, 110);
    // The shade fades from 0.9 alpha at y = -130 to nothing at y = -20, so it leaves no edge where
    // the rectangle ends.
    fillGradient(cr, pal::skinShadow, pal::skin, 0.9, 0.0);
    gloss(cr, -36, -14, 28, 16, 0.35);
    cairo_restore(cr);
    for (int s : {-1, 1}) glow(cr, s * f.cheekDx, f.cheekY, 26, pal::blushPink, 0.5);
}

void brows(cairo_t* cr, const GirlLook& look) {
    const FaceLayout& f = faceLayout();
    setColor(cr, times(look.hair, 0.9));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int s : {-1, 1}) {
        const double bx = s * f.eyeDx;
        // The brow starts at its inner end, 28 units from the centre line with the default layout,
        // and ends 64 units out, 2 units higher.
        cairo_move_to(cr, bx - s * f.browHalf, f.browY + 4);
        cairo_curve_to(cr, bx - s * 6, f.browY - 4, bx + s * 8, f.browY - 4, bx + s * f.browHalf,
                       f.browY + 2);
        cairo_set_line_width(cr, 4.5);
        cairo_stroke(cr);
    }
}

// The lid over each eye: it covers the open eye, its lashes and their flicks.
void lidPaths(cairo_t* cr) {
    const FaceLayout& f = faceLayout();
    // With the default layout the ellipses are centred 51 units out and are 36 wide each way,
    // leaving a 30 unit gap between them. They must stay apart: coverLashFlickTips cuts them out
    // with the even-odd rule. closedEyesBox repeats these offsets and has to change with them.
    for (int s : {-1, 1}) ellipsePath(cr, s * (f.eyeDx + 5), f.eyeY - 3, f.eyeRx + 15, f.eyeRy + 9);
}

}  // namespace

// Goes between the back hair and the fringe. Skin comes first because it is opaque and would hide
// the brows and eyes.
void drawFace(cairo_t* cr, const HeadPlacement& at, const GirlLook& look) {
    HeadFrame frame(cr, at);
    const double ow = frame.ow;
    const FaceLayout& f = faceLayout();
    faceSkin(cr, ow);
    brows(cr, look);
    for (int s : {-1, 1}) openEye(cr, s * f.eyeDx, f.eyeY, s, look, ow);
    // Nose: a small shaded curve and a dot of light.
    cairo_move_to(cr, -5, f.noseY + 2);
    cairo_curve_to(cr, -2, f.noseY + 6, 3, f.noseY + 6, 6, f.noseY + 1);
    setColor(cr, times(pal::skinShadow, 0.85));
    cairo_set_line_width(cr, 3);
    // No line cap is set for the nose; it keeps the round one left by openEye.
    cairo_stroke(cr);
    // An open smile with a little tongue.
    mouthPath(cr);
    outlined(cr, look.lips, ow * 0.8);
    cairo_save(cr);
    mouthPath(cr);
    cairo_clip(cr);
    // The tongue reaches 23 units below mouthY, past the lower lip at 18, so it is clipped to the
    // mouth, whose path has to be rebuilt after painting.
    ellipsePath(cr, 0, f.mouthY + 17, 10, 6);
    setColor(cr, pal::coral);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawHeadFront(cairo_t* cr, const HeadPlacement& at, const GirlLook& look) {
    HeadFrame frame(cr, at);
    const double ow = frame.ow;
    const Rgb top = hairTop(look), shade = times(look.hair, 0.9);
    cairo_save(cr);
    // The mirror flips the fringe, parting and shine together. It is undone before the ornaments,
    // which choose their side and tilt themselves, so a bow is not mirrored twice.
    if (!look.partLeft) cairo_scale(cr, -1, 1);
    fringePath(cr);
    outlinedGradient(cr, top, shade, ow);
    // The parting and one band of shine across the crown.
    setColor(cr, outlineOf(look.hair), 0.45);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, -34, -150);
    cairo_curve_to(cr, -30, -110, -10, -80, 4, -52);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // cairo_arc draws a line from any current point to the arc's start, so the path must be empty
    // here. Angles grow clockwise with y down: the band runs from about (-84, -86) up to (-24,
    // -133), left of the parting before any mirroring.
    cairo_arc(cr, 0, -40, 96, kPi * 1.16, kPi * 1.42);
    setColor(cr, pal::white, 0.32);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    cairo_restore(cr);
    switch (look.hairStyle) {
        case HairStyle::LongWavy:
            drawBow(cr, look.partLeft ? 78 : -78, -128, 1.0, look.ribbon, ow,
                    look.partLeft ? 20 : -20);
            break;
        case HairStyle::Pigtails:
            // The ties sit over the tops of the tails drawn by drawHeadBack, tilted outwards in
            // opposite directions.
            for (int s : {-1, 1}) drawBow(cr, s * 116, -70, 0.62, look.ribbon, ow, s * 25);
            break;
        case HairStyle::Bob: {
            // A flower clip.
            cairo_save(cr);
            flower(cr, look.partLeft ? 70 : -70, -118, 26, look.ribbon, pal::lemon);
            cairo_restore(cr);
            break;
        }
    }
}

void drawHead(cairo_t* cr, const HeadPlacement& at, const GirlLook& look) {
    drawHeadBack(cr, at, look);
    drawFace(cr, at, look);
    drawHeadFront(cr, at, look);
}

Box closedEyesBox(const HeadPlacement& at) {
    const FaceLayout& f = faceLayout();
    // Repeats the extents of lidPaths with one more unit on every side. With the default layout at
    // scale 1 and the face at (0, 0), the lids span x from -87 to 87 and y from -28 to 42, and the
    // box is (-88, -29) with size 176 by 72.
    const double halfW = f.eyeDx + 5 + f.eyeRx + 16, top = f.eyeY - 3 - f.eyeRy - 10,
                 bottom = f.eyeY - 3 + f.eyeRy + 10;
    return Box{at.x - halfW * at.scale, at.y + top * at.scale, 2 * halfW * at.scale,
               (bottom - top) * at.scale};
}

void drawClosedEyes(cairo_t* cr, const HeadPlacement& at, const GirlLook& look) {
    HeadFrame frame(cr, at);
    const FaceLayout& f = faceLayout();
    // The lids are the face itself, painted again inside the lid shapes, so their shading
    // matches the face exactly; the brows are painted again where a lid reaches them.
    cairo_save(cr);
    lidPaths(cr);
    // The whole skin and both brows are painted again, but the clip lets them through inside the
    // lids alone. It is lifted before the lashes are drawn.
    cairo_clip(cr);
    faceSkin(cr, frame.ow);
    brows(cr, look);
    cairo_restore(cr);
    for (int s : {-1, 1}) {
        const double cx = s * f.eyeDx, cy = f.eyeY;
        glow(cr, cx, cy - 2, f.eyeRx + 2, pal::skinShadow, 0.3);
        // The closed lash curve, smiling downwards, with three short lashes.
        const Rgb lash = times(look.iris, 0.5);
        setColor(cr, lash);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, cx - s * (f.eyeRx + 2), cy + 2);
        cairo_curve_to(cr, cx - s * 8, cy + 16, cx + s * 10, cy + 16, cx + s * (f.eyeRx + 4), cy);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        for (int k = 0; k < 3; ++k) {
            // t is 0.2, 0.5 and 0.8, and the sine follows the sag of the lash curve. For the right
            // eye the roots are 10.6 units inwards, 2 outwards and 14.6 outwards, at 8.5, 13 and
            // 8.5 below the eye's centre. The tips fan further outwards with each k.
            const double t = 0.2 + 0.3 * k;
            const double bx = cx + s * (-f.eyeRx + 2 * f.eyeRx * t + 2);
            const double by = cy + 2 + std::sin(t * kPi) * 11;
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + s * (2 + 3 * k), by + 7 - k);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    }
}

void coverLashFlickTips(cairo_t* cr, const HeadPlacement& at) {
    HeadFrame frame(cr, at);
    const FaceLayout& f = faceLayout();
    cairo_save(cr);
    // Only outside the lids: everything but the lid shapes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, -200, -200, 400, 400);
    lidPaths(cr);
    cairo_clip(cr);
    setColor(cr, pal::skin);
    // Wider than the 3.5 unit flick, so the skin covers it with 1.25 units to spare on each side.
    // The forehead shade has almost faded out at this height, which lets plain skin blend in.
    cairo_set_line_width(cr, 6);
    for (int s : {-1, 1}) {
        for (int k = 0; k < 2; ++k) {
            // Retraces the same flicks as openEye. With the default layout the t = 0 tip, about
            // (75, -22) on the right, falls outside the lid, while the t = 1 tip stays inside it.
            lashFlickPath(cr, s * f.eyeDx, f.eyeY, s, k);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

HeadPlacement figureHead(const FigurePlacement& at) {
    // Figure units: 660 from the hair's top to the soles; the face centre sits 170 below the top.
    const double u = at.height / 660.0;
    // Feet are the anchor, so the face centre is 490 units above them. At a height of 330, u is
    // 0.5 and the centre lies 245 points above feetY.
    return HeadPlacement{at.cx, at.feetY - (660 - 170) * u, u};
}

// The back hair is painted before the body so that it falls behind the shoulders, and the face and
// fringe after it so that the chin covers the top of the neck.
void drawFigure(cairo_t* cr, const FigurePlacement& at, const GirlLook& look) {
    const double u = at.height / 660.0;
    const double ow = kOutline / u;
    const HeadPlacement head = figureHead(at);
    drawHeadBack(cr, head, look);

    cairo_save(cr);
    // From here the origin is the figure's top centre and y runs down to 660 at the feet, so the
    // face centre is at y = 170 and the chin at 288.
    cairo_translate(cr, at.cx, at.feetY - 660 * u);
    cairo_scale(cr, u, u);
    const Rgb dressTop = mix(look.dress, pal::white, 0.3), dressBottom = look.dress;
    // Legs and shoes.
    for (int s : {-1, 1}) {
        // The legs start at y = 548, above the hem at 556, so the skirt painted later hides their
        // tops.
        roundRectPath(cr, s * 30 - 15, 548, 30, 92, 14);
        outlinedWith(cr, pal::skin, outlineOf(pal::skinShadow), ow);
        cairo_new_sub_path(cr);
        ellipsePath(cr, s * 34, 642, 28, 16);
        outlined(cr, look.shoes, ow);
        gloss(cr, s * 28, 636, 10, 5, 0.6);
    }
    // Neck.
    roundRectPath(cr, -16, 270, 32, 50, 10);
    outlinedWith(cr, pal::skin, outlineOf(pal::skinShadow), ow);
    roundRectPath(cr, -16, 280, 32, 18, 6);
    setColor(cr, pal::skinShadow);
    cairo_fill(cr);
    // The dress: a fitted top, a sash and a full skirt with a scalloped hem.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -46, 312);
    cairo_curve_to(cr, -20, 300, 20, 300, 46, 312);
    cairo_curve_to(cr, 58, 340, 52, 380, 46, 410);
    cairo_curve_to(cr, 90, 450, 124, 500, 128, 556);
    for (int i = 0; i < 6; ++i) {
        // Six scallops, each about 42.7 units wide, run from right to left: the first from 128 to
        // 85.3, the last ending at -128 where the left side of the skirt begins. Each hangs to
        // about y = 572.
        double x0 = 128 - i * (256.0 / 6), x1 = 128 - (i + 1) * (256.0 / 6);
        cairo_curve_to(cr, x0 - 8, 578, x1 + 8, 578, x1, 556);
    }
    cairo_curve_to(cr, -124, 500, -90, 450, -46, 410);
    cairo_curve_to(cr, -52, 380, -58, 340, -46, 312);
    cairo_close_path(cr);
    outlinedGradient(cr, dressTop, dressBottom, ow);
    // Arms, hanging a little outwards, over the skirt's sides.
    for (int s : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, s * 44, 322);
        cairo_curve_to(cr, s * 80, 340, s * 98, 400, s * 100, 466);
        cairo_line_to(cr, s * 80, 470);
        cairo_curve_to(cr, s * 78, 420, s * 64, 380, s * 40, 356);
        cairo_close_path(cr);
        outlinedWith(cr, pal::skin, outlineOf(pal::skinShadow), ow);
        circlePath(cr, s * 95, 478, 15);
        outlinedWith(cr, pal::skin, outlineOf(pal::skinShadow), ow);
    }
    // Puff sleeves.
    for (int s : {-1, 1}) {
        // The sleeves come after the arms and cover the shoulder ends where they meet the dress.
        ellipsePath(cr, s * 52, 330, 24, 20);
        outlinedGradient(cr, dressTop, mix(dressTop, dressBottom, 0.5), ow);
    }
    roundRectPath(cr, -50, 398, 100, 22, 10);
    outlined(cr, look.dressTrim, ow);
    drawBow(cr, 0, 408, 0.42, look.dressTrim, kOutline * 0.8, 0);
    // Little hearts on the skirt and one soft highlight.
    for (int i = 0; i < 5; ++i) {
        // The hearts stand at x = -80, -40, 0, 40 and 80, alternating between y = 500 and 526.
        const double hx = -80 + i * 40, hy = 500 + (i % 2) * 26;
        heartPath(cr, hx, hy, 16);
        setColor(cr, pal::white, 0.65);
        cairo_fill(cr);
    }
    gloss(cr, -40, 460, 26, 40, 0.3);
    // The figure's transform must be gone before the head is drawn, because `head` is already in
    // picture points and carries the scale; otherwise it would be applied twice.
    cairo_restore(cr);

    drawFace(cr, head, look);
    drawHeadFront(cr, head, look);
}

}  // namespace assetgen
