// The facial spa's girl ("mask.csb") and the room behind her ("bg_mask.csb"): her head and
// shoulders in a towel, the headband that holds her hair back, the closed eyes, and every layer
// the treatments work on: the mask canvas with its three colour pictures, the blemishes (six
// pimples over their red marks, stray brow hairs, freckles, blackheads, dirt in the ear, a smudge
// at the lips, dark circles), the sticker guides, the stickers, the double eyelid, the lemon
// slices and eye patches, the transparent layers the balm, the lotion and the eye essence paint
// into, and the steam veil.
#include <cmath>
#include <string>
#include <vector>

#include "art/SpaFace.h"
#include "core/Registry.h"
#include "core/Scene.h"
#include "draw/Draw.h"
#include "draw/Girl.h"

namespace assetgen {
namespace spa {

// Draws the girl and her treatment layers as separate pictures, then stacks them as sprites in one
// scene so that each can be shown, hidden or painted on alone. The boxes in screen points join the
// two halves: a face layer is drawn through inBox with the same box that maskScene hands to
// placed, so the art and its node line up. Within a box, code either opens a HeadFrame and works
// in head units, or converts with hx, hy and eyeX and stays in screen points. The REGISTER lines
// tie pictures to file names which the scene builders repeat as plain strings, so a rename has to
// touch both.
GirlLook spaLook() {
    GirlLook l;
    l.hairStyle = HairStyle::LongWavy;
    l.hair = pal::hair;
    l.ribbon = pal::deepRose;
    l.partLeft = false;
    return l;
}

// ---- items shared with the desk and the drag icons ----

namespace {

// The outlines of the nose strip and the eyelid sticker, which their dashed guides trace too.
void noseStripPath(cairo_t* cr, double cx, double cy, double w, double h) {
    // Starts a subpath without clearing the current path, so callers must come with an empty one.
    // The two lobes meet in a waist 0.44 h tall. The control points reach 0.56 h from the centre,
    // but the curve itself turns back near 0.43 h, so the strip stays inside its w by h box.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - h * 0.22);
    cairo_curve_to(cr, cx + w * 0.16, cy - h * 0.5, cx + w * 0.5, cy - h * 0.56, cx + w * 0.49, cy);
    cairo_curve_to(cr, cx + w * 0.5, cy + h * 0.56, cx + w * 0.16, cy + h * 0.5, cx, cy + h * 0.22);
    cairo_curve_to(cr, cx - w * 0.16, cy + h * 0.5, cx - w * 0.5, cy + h * 0.56, cx - w * 0.49, cy);
    cairo_curve_to(cr, cx - w * 0.5, cy - h * 0.56, cx - w * 0.16, cy - h * 0.5, cx, cy - h * 0.22);
    cairo_close_path(cr);
}

// Traces an arched band with pointed ends. At its middle the upper edge is 0.325 h above cy and
// the lower edge 0.05 h below it, while the ends drop to 0.35 h below. For h = 24 the tape is 9
// points thick in the middle, and its tips hang 8.4 points under cy.
void stickerPath(cairo_t* cr, double cx, double cy, double w, double h) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - w / 2, cy + h * 0.35);
    cairo_curve_to(cr, cx - w * 0.3, cy - h * 0.55, cx + w * 0.3, cy - h * 0.55, cx + w / 2,
                   cy + h * 0.35);
    cairo_curve_to(cr, cx + w * 0.3, cy - h * 0.05, cx - w * 0.3, cy - h * 0.05, cx - w / 2,
                   cy + h * 0.35);
    cairo_close_path(cr);
}

}  // namespace

void drawLemonSlice(cairo_t* cr, double cx, double cy, double r) {
    const double ow = std::max(1.5, r * 0.05);
    circlePath(cr, cx, cy, r);
    outlinedGradient(cr, mix(pal::lemon, pal::white, 0.1), mix(pal::lemon, pal::coral, 0.22), ow);
    circlePath(cr, cx, cy, r * 0.86);
    setColor(cr, mix(pal::lemon, pal::white, 0.75));
    cairo_fill(cr);
    // Eight juicy segments with a pale centre.
    for (int i = 0; i < 8; ++i) {
        // Each segment spans 45 degrees less 0.07 radians at either side, which leaves about 8
        // degrees of pith showing between neighbours. Its inner corner sits on the bisector at
        // 0.12 r, not at the centre, so the gaps stay open all the way in.
        const double a0 = i * kPi / 4 + 0.07, a1 = (i + 1) * kPi / 4 - 0.07;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r * 0.78, a0, a1);
        cairo_line_to(cr, cx + std::cos((a0 + a1) / 2) * r * 0.12,
                      cy + std::sin((a0 + a1) / 2) * r * 0.12);
        cairo_close_path(cr);
    }
    // The loop only gathers the eight outlines. Filling them together runs one gradient across the
    // whole slice instead of restarting it in each segment.
    fillGradient(cr, mix(pal::lemon, pal::white, 0.35), pal::lemon);
    circlePath(cr, cx, cy, r * 0.1);
    setColor(cr, mix(pal::lemon, pal::white, 0.8));
    cairo_fill(cr);
    // Pips and juice sparkle.
    for (int i = 0; i < 3; ++i) {
        // Steps of 2.1 radians are close to a third of a turn, so the three pips spread evenly
        // round the slice.
        const double a = 0.5 + i * 2.1;
        ellipsePath(cr, cx + std::cos(a) * r * 0.42, cy + std::sin(a) * r * 0.42, r * 0.05,
                    r * 0.08);
        setColor(cr, mix(pal::lemon, pal::white, 0.85));
        cairo_fill(cr);
    }
    gloss(cr, cx - r * 0.38, cy - r * 0.42, r * 0.3, r * 0.16, 0.7);
}

// Traces the outline from the upper left corner, under the eye to the right, and back over two
// raised corners with a dip between them. In the middle the gel reaches from 0.09 h above cy to
// 0.39 h below it; the corners rise to about 0.41 h above. The left and right patches differ only
// in the tint passed in.
void drawEyePatch(cairo_t* cr, double cx, double cy, double w, double h, Rgb tint) {
    const double ow = std::max(1.5, h * 0.045);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - w * 0.48, cy - h * 0.3);
    cairo_curve_to(cr, cx - w * 0.5, cy + h * 0.62, cx + w * 0.5, cy + h * 0.62, cx + w * 0.48,
                   cy - h * 0.3);
    cairo_curve_to(cr, cx + w * 0.42, cy - h * 0.46, cx + w * 0.34, cy - h * 0.44, cx + w * 0.28,
                   cy - h * 0.3);
    cairo_curve_to(cr, cx + w * 0.14, cy - h * 0.02, cx - w * 0.14, cy - h * 0.02, cx - w * 0.28,
                   cy - h * 0.3);
    cairo_curve_to(cr, cx - w * 0.34, cy - h * 0.44, cx - w * 0.42, cy - h * 0.46, cx - w * 0.48,
                   cy - h * 0.3);
    cairo_close_path(cr);
    outlinedGradient(cr, mix(tint, pal::white, 0.45), tint, ow);
    // Tiny bubbles in the gel and one highlight.
    for (int i = 0; i < 5; ++i) {
        // Five bubbles run from -0.3 w to 0.3 w in steps of 0.15 w. The remainders by 2 and by 3
        // vary height and radius out of step, so the row looks irregular without random numbers
        // and comes out the same on each build.
        circlePath(cr, cx - w * 0.3 + i * w * 0.15, cy + h * 0.12 + (i % 2) * h * 0.12,
                   h * (0.035 + 0.015 * (i % 3)));
        setColor(cr, pal::white, 0.7);
        cairo_fill(cr);
    }
    gloss(cr, cx - w * 0.18, cy + h * 0.02, w * 0.16, h * 0.1, 0.75);
}

void drawNoseStrip(cairo_t* cr, double cx, double cy, double w, double h) {
    const double ow = std::max(1.5, h * 0.05);
    noseStripPath(cr, cx, cy, w, h);
    const Rgb strip = mix(pal::cream, pal::rose, 0.18);
    outlinedGradient(cr, mix(strip, pal::white, 0.5), strip, ow);
    // Pores of the strip and a highlight.
    for (int i = 0; i < 14; ++i) {
        // Indices 0 to 6 make the upper row and 7 to 13 the lower, with i % 7 as the column. Rows
        // at 0.14 h with dots of 0.03 h reach 0.17 h, still inside the strip's waist at 0.22 h, so
        // the middle column does not spill over the edge.
        const double x = cx - w * 0.36 + (i % 7) * w * 0.12, y = cy + (i < 7 ? -1 : 1) * h * 0.14;
        circlePath(cr, x, y, h * 0.03);
        setColor(cr, outlineOf(strip), 0.3);
        cairo_fill(cr);
    }
    gloss(cr, cx - w * 0.28, cy - h * 0.18, w * 0.1, h * 0.1, 0.7);
}

void drawEyelidSticker(cairo_t* cr, double cx, double cy, double w, double h) {
    const double ow = std::max(1.2, h * 0.08);
    stickerPath(cr, cx, cy, w, h);
    const Rgb tape = mix(pal::skin, pal::white, 0.45);
    outlinedWith(cr, tape, outlineOf(pal::skinShadow), ow);
    // The highlight starts a fresh path once the tape is painted. It reuses the outline width, so
    // it scales with the sticker: h = 24 gives a line of 1.92, and below h = 15 the floor of 1.2
    // holds.
    cairo_move_to(cr, cx - w * 0.28, cy - h * 0.12);
    cairo_curve_to(cr, cx - w * 0.12, cy - h * 0.3, cx + w * 0.02, cy - h * 0.3, cx + w * 0.12,
                   cy - h * 0.26);
    setColor(cr, pal::white, 0.9);
    cairo_set_line_width(cr, ow);
    cairo_stroke(cr);
}

namespace {

// ---- boxes of the face's layers (screen points) ----

// The girl reaches the layout's lower edge, so on a window taller than the layout her towel
// still meets the desk, which stands on the window's lower edge.
const ScreenRect kGirlBox{0, 0, 768, 1024};
// The fixed boxes are centred on the layout's middle, x 384, for example 112 + 544 / 2 and 176 +
// 416 / 2. A box is also the picture's size, so art that strays outside it is cut off; widen the
// box before enlarging what is drawn in it.
const ScreenRect kHeadbandBox{112, 20, 544, 310};
const ScreenRect kMaskBox{176, 94, 416, 484};
const ScreenRect kDarkCircleBox = around(384, hy(45), 300, 44);
const ScreenRect kFreckleBox = around(384, hy(44), 250, 60);
const ScreenRect kBlackheadBox = around(384, hy(44), 60, 40);
// Shared by the nose strip and its dashed guide, so the two nodes get the same place and size and
// the strip lands on its outline.
const ScreenRect kNoseStripBox = around(384, hy(40), 124, 60);
// Three pictures use this box: the stickers, their guide and the double eyelid. Its centre line is
// the same height that creaseY returns, so the two must be moved together.
const ScreenRect kStickerBox = around(384, hy(-23), 300, 40);
const ScreenRect kLipBox = around(384, hy(79), 96, 52);
const ScreenRect kEarBox = around(hx(-faceLayout().earDx), hy(faceLayout().earY), 76, 104);
const ScreenRect kEyeEssenceBox = around(384, hy(34), 330, 96);
const ScreenRect kSteamBox{104, 30, 560, 620};

// Rounds outwards to whole points, taking the width from the rounded edges. With x = 200.6 and
// width 100.6 the right edge is 301.2, so the result runs from 200 to 302; rounding the width
// alone would give 101 and cut the last 0.2. Drawing, registration and scene each call this, so
// they agree on the box.
ScreenRect closedEyesRect() {
    const Box b = closedEyesBox(kHead);
    const int x = static_cast<int>(std::floor(b.x)), y = static_cast<int>(std::floor(b.y));
    return ScreenRect{x, y, static_cast<int>(std::ceil(b.x + b.w)) - x,
                      static_cast<int>(std::ceil(b.y + b.h)) - y};
}

// ---- the girl ----

// Neck and shoulders wrapped in a soft towel with a rose stripe.
void shouldersInTowel(cairo_t* cr) {
    // The frame's scale must end with this function: drawGirl goes on to call drawFace with kHead
    // and then opens a frame of its own, and both would be scaled twice if this one stayed in
    // force.
    HeadFrame frame(cr, kHead);
    const double ow = frame.ow;
    drawNeckAndShoulders(cr,
                         {.neckSide = {{{32, 84}, {32, 116}, {36, 128}, {46, 140}}},
                          .chinShade = {118, 34, 9},
                          .shoulderLine = {{{44, 132}, {120, 134}, {170, 150}, {186, 200}}},
                          .bottom = {196, 350}},
                         ow);
    // The towel, wrapped across the chest with a rolled, rose-striped edge.
    const Rgb towel = mix(pal::white, pal::cream, 0.7);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -196, 158);
    cairo_curve_to(cr, -120, 144, -60, 146, 0, 160);
    cairo_curve_to(cr, 60, 146, 120, 144, 196, 158);
    cairo_line_to(cr, 204, 350);
    cairo_line_to(cr, -204, 350);
    cairo_close_path(cr);
    outlinedGradient(cr, pal::white, towel, ow);
    setColor(cr, pal::rose, 0.9);
    cairo_set_line_width(cr, 5);
    // The stripe repeats the towel's top curve 12 units lower (158 becomes 170, 160 becomes 172)
    // and stops 2 units short at each end. Change both curves together or the stripe drifts from
    // the edge.
    cairo_move_to(cr, -194, 170);
    cairo_curve_to(cr, -120, 156, -60, 158, 0, 172);
    cairo_curve_to(cr, 60, 158, 120, 156, 194, 170);
    cairo_stroke(cr);
    gloss(cr, -100, 166, 36, 6, 0.6);
}

// Painted back to front: the hair behind the head, then neck and towel over it, then the face over
// the neck. The strands come last, as they lie on top of what drawFace paints.
void drawGirl(Canvas& c) {
    inBox(c.cr, kGirlBox, [](cairo_t* cr) {
        const GirlLook look = spaLook();
        drawHeadBack(cr, kHead, look);
        shouldersInTowel(cr);
        drawFace(cr, kHead, look);
        // Soft strands where the hair is drawn back from the forehead.
        HeadFrame frame(cr, kHead);
        setColor(cr, outlineOf(look.hair), 0.35);
        cairo_set_line_width(cr, 2.5);
        for (int s : {-1, 1}) {
            cairo_move_to(cr, s * 104, -40);
            cairo_curve_to(cr, s * 112, -80, s * 96, -120, s * 70, -140);
            cairo_stroke(cr);
        }
    });
}

// A terry headband over the crown, holding the hair back, with a knotted bow.
void drawHeadband(Canvas& c) {
    inBox(c.cr, kHeadbandBox, [](cairo_t* cr) {
        HeadFrame frame(cr, kHead);
        const double ow = frame.ow;
        // Radians trimmed from each end of the half ring, about 4.6 degrees, so the band stops
        // just above the line through its centre. With y pointing down, angles from pi to two pi
        // go over the top of the head.
        const double d = 0.08;
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, 0, -12);
        // The scale turns a unit circle into an ellipse and is undone before painting, so the
        // outline keeps an even width. Path points already added keep their place when the state
        // is restored.
        cairo_scale(cr, 128, 138);
        cairo_arc(cr, 0, 0, 1, kPi + d, 2 * kPi - d);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, 0, -12);
        cairo_scale(cr, 104, 102);
        // The inner edge runs backwards so that the two arcs form one closed ring; run forwards,
        // the joining lines would cross. The band is 24 units wide at the sides (128 - 104) and 36
        // at the crown (138 - 102).
        cairo_arc_negative(cr, 0, 0, 1, 2 * kPi - d, kPi + d);
        cairo_restore(cr);
        cairo_close_path(cr);
        const Rgb band = mix(pal::rose, pal::white, 0.3);
        // Painting uses up the current path, and the band's shape is needed again as a clip for
        // the loops, so a copy is kept. The copy belongs to this function and is destroyed below.
        cairo_path_t* path = cairo_copy_path(cr);
        outlinedGradient(cr, mix(band, pal::white, 0.3), band, ow);
        // Terry loops.
        cairo_save(cr);
        cairo_append_path(cr, path);
        cairo_clip(cr);
        for (int row = 0; row < 2; ++row) {
            for (int i = 0; i < 26; ++i) {
                // Places 26 loops evenly, with the first and last 0.12 radians in from the ends,
                // hence 25 gaps. The rows have radii 110 by 110 and 121 by 126, both between the
                // band's inner and outer edges.
                const double a = kPi + 0.12 + i * (kPi - 0.24) / 25;
                const double rx = 110 + row * 11, ry = 110 + row * 16;
                circlePath(cr, std::cos(a) * rx, -12 + std::sin(a) * ry, 2.2);
                setColor(cr, pal::white, 0.45);
                cairo_fill(cr);
            }
        }
        cairo_restore(cr);
        cairo_path_destroy(path);
        // cairo_arc draws a line from the current point if there is one, so the path is emptied
        // before the sheen. The clip is already lifted here, which lets the bow reach beyond the
        // band.
        cairo_new_path(cr);
        cairo_arc(cr, 0, -12, 118, kPi * 1.18, kPi * 1.4);
        setColor(cr, pal::white, 0.45);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        // The bow, on the left of the crown.
        cairo_save(cr);
        // This point lies within the band's width at the upper left. The bow is drawn round its
        // own origin and then turned about 32 degrees counter-clockwise to follow the curve. Both
        // loops are outlined in one go, and the knot painted afterwards covers the place where
        // they meet.
        cairo_translate(cr, -74, -104);
        cairo_rotate(cr, -0.55);
        for (int side : {-1, 1}) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, side * 12, -24, side * 42, -24, side * 40, 0);
            cairo_curve_to(cr, side * 42, 24, side * 12, 24, 0, 0);
            cairo_close_path(cr);
        }
        outlinedGradient(cr, mix(pal::deepRose, pal::white, 0.3), pal::deepRose, ow);
        for (int side : {-1, 1}) gloss(cr, side * 24, -8, 9, 5, 0.5);
        circlePath(cr, 0, 0, 9);
        outlined(cr, mix(pal::deepRose, pal::white, 0.12), ow);
        cairo_restore(cr);
    });
}

// The closed eyes, with the tips of the open eyes' lash flicks painted over.
void drawClosed(Canvas& c) {
    inBox(c.cr, closedEyesRect(), [](cairo_t* cr) {
        drawClosedEyes(cr, kHead, spaLook());
        coverLashFlickTips(cr, kHead);
    });
}

REGISTER_PICTURE("girl_mask.png", kGirlBox.w, kGirlBox.h, drawGirl);
REGISTER_PICTURE("toujin_mask.png", kHeadbandBox.w, kHeadbandBox.h, drawHeadband);
REGISTER_PICTURE("biyan_mask.png", closedEyesRect().w, closedEyesRect().h, drawClosed);

// ---- the face mask: a blank canvas and three finished masks in the same frame ----

// The mask's shape: the face, a little inside its outline, with holes for the eyes and brows
// and for the mouth.
void maskShape(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 0, 1);
    cairo_scale(cr, 0.97, 0.97);
    faceOutlinePath(cr);
    cairo_restore(cr);
    // These ellipses become holes only under the even-odd fill rule, which the caller must set
    // before filling or clipping; under the default rule they could be filled in. The eye holes
    // begin 8 units from the middle, so a bridge 16 units wide stays over the nose.
    for (int s : {-1, 1}) ellipsePath(cr, s * 50, 4, 42, 46);
    ellipsePath(cr, 0, faceLayout().mouthY + 8, 30, 19);
}

// A finished mask: a creamy layer in `top` to `bottom`, speckles, a soft rim and a sheen.
void drawMask(Canvas& c, Rgb top, Rgb bottom, Rgb speckle) {
    inBox(c.cr, kMaskBox, [&](cairo_t* cr) {
        HeadFrame frame(cr, kHead);
        // Has to come before the clip, which takes the rule in force at that moment. The shape is
        // copied first because cairo_clip uses up the path, and the rim needs it again.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        maskShape(cr);
        cairo_path_t* shape = cairo_copy_path(cr);
        cairo_clip(cr);
        // The rectangle is larger than the face and the clip trims it to the mask. An opacity of
        // 0.95 lets a trace of the skin and its blemishes through.
        cairo_rectangle(cr, -110, -130, 220, 260);
        fillGradient(cr, top, bottom, 0.95, 0.95);
        for (int i = 0; i < 70; ++i) {
            // One draw per statement: g++ and clang order a call's arguments differently.
            const double r = c.rng.uniform(1.2, 3.2), y = c.rng.uniform(-116, 116);
            circlePath(cr, c.rng.uniform(-96, 96), y, r);
            setColor(cr, speckle, c.rng.uniform(0.35, 0.7));
            cairo_fill(cr);
        }
        // A darker rim inside the edge and round the holes, so the mask reads as a layer.
        cairo_append_path(cr, shape);
        // The clip is still active, so only the inner half of this line of 3 shows: a rim 1.5
        // units wide that never spills outside the mask or into its holes.
        setColor(cr, outlineOf(bottom), 0.45);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        gloss(cr, -42, -70, 30, 14, 0.5);
        gloss(cr, 58, 60, 18, 9, 0.4);
        cairo_path_destroy(shape);
    });
}

// A fully transparent picture with the same box and the same one pixel per point as the three
// finished masks, so a pixel in one matches the same spot on the face in the others. maskScene
// places this canvas and none of the finished masks.
REGISTER_PICTURE_AT("mianmo_kongbai.png", kMaskBox.w, kMaskBox.h, 1.0, [](Canvas&) {});
REGISTER_PICTURE_AT("mask1.png", kMaskBox.w, kMaskBox.h, 1.0, [](Canvas& c) {
    drawMask(c, mix(pal::mint, pal::white, 0.3), mix(pal::mint, pal::sky, 0.2), pal::white);
});
REGISTER_PICTURE_AT("mask2.png", kMaskBox.w, kMaskBox.h, 1.0, [](Canvas& c) {
    drawMask(c, mix(pal::rose, pal::white, 0.35), mix(pal::rose, pal::coral, 0.15), pal::white);
});
REGISTER_PICTURE_AT("mask3.png", kMaskBox.w, kMaskBox.h, 1.0, [](Canvas& c) {
    drawMask(c, mix(pal::lemon, pal::white, 0.35), mix(pal::lemon, pal::coral, 0.2), pal::white);
});

// ---- blemishes ----

void drawDarkCircles(Canvas& c) {
    inBox(c.cr, kDarkCircleBox, [](cairo_t* cr) {
        HeadFrame frame(cr, kHead);
        const FaceLayout& f = faceLayout();
        const Rgb shade = mix(pal::lilac, pal::eye, 0.35);
        for (int s : {-1, 1}) {
            cairo_save(cr);
            cairo_translate(cr, s * f.eyeDx, f.eyeY + f.eyeRy + 7);
            // Flattens the round glow: a radius of 26 becomes about 8 units high. The scale is
            // undone before the crease line is stroked, as it would squash that line's width too.
            cairo_scale(cr, 1, 0.32);
            glow(cr, 0, 0, 26, shade, 0.8);
            cairo_restore(cr);
            cairo_move_to(cr, s * f.eyeDx - 15, f.eyeY + f.eyeRy + 6);
            cairo_curve_to(cr, s * f.eyeDx - 6, f.eyeY + f.eyeRy + 11, s * f.eyeDx + 6,
                           f.eyeY + f.eyeRy + 11, s * f.eyeDx + 15, f.eyeY + f.eyeRy + 6);
            setColor(cr, shade, 0.5);
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
        }
    });
}

void drawFreckles(Canvas& c) {
    inBox(c.cr, kFreckleBox, [&](cairo_t* cr) {
        HeadFrame frame(cr, kHead);
        const Rgb dot = mix(pal::hair, pal::coral, 0.45);
        // Clusters on both cheeks and a few across the bridge of the nose.
        const double spots[][2] = {{-52, 46}, {-44, 52}, {-36, 45}, {-46, 58}, {-30, 53},
                                   {-56, 55}, {-38, 60}, {52, 46},  {44, 52},  {36, 45},
                                   {46, 58},  {30, 53},  {56, 55},  {38, 60},  {-8, 38},
                                   {0, 35},   {8, 38},   {-4, 42},  {5, 42}};
        // The seven cheek spots on each side are mirror images, so random size and opacity are
        // what keep the cheeks from looking copied. Two numbers are drawn per freckle in a fixed
        // order; an added spot changes the look of those after it.
        for (const auto& p : spots) {
            circlePath(cr, p[0], p[1], c.rng.uniform(1.3, 2.1));
            setColor(cr, dot, c.rng.uniform(0.6, 0.85));
            cairo_fill(cr);
        }
    });
}

void drawBlackheads(Canvas& c) {
    inBox(c.cr, kBlackheadBox, [&](cairo_t* cr) {
        HeadFrame frame(cr, kHead);
        const Rgb grey = mix(pal::eye, pal::white, 0.35);
        const double spots[][2] = {{-6, 41}, {-3, 38}, {2, 39},  {6, 42}, {-4, 45},
                                   {4, 45},  {0, 42},  {-8, 46}, {8, 46}, {1, 47}};
        for (const auto& p : spots) {
            circlePath(cr, p[0], p[1], c.rng.uniform(0.8, 1.2));
            setColor(cr, grey, 0.8);
            cairo_fill(cr);
        }
    });
}

// Six pimples (head units) with a pink mark under each.
struct Spot {
    // Offsets from the head's origin, u to the right and v downwards, so the forehead pimples have
    // a negative v. hx and hy turn them into screen points.
    double u, v;
};
// The index gives the node's name: entry 0 becomes "ance1" and entry 5 "ance6". Reordering the
// table moves the named pimples about, and its length is repeated as the loop limit in maskScene.
const Spot kPimples[6] = {{-34, -78}, {40, -90}, {-60, 76}, {74, 54}, {42, 94}, {-18, 104}};

// Sized from the canvas. At 28 points r is 10, the body's radius 7.2 and the glow's 13; as the
// glow sits one point low, it ends exactly on the bottom edge (14 + 1 + 13 = 28).
void drawPimple(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.width / 2, cy = c.height / 2, r = c.width / 2 - 4;
    glow(cr, cx, cy + 1, r + 3, pal::coral, 0.5);
    circlePath(cr, cx, cy, r * 0.72);
    outlinedGradient(cr, mix(pal::coral, pal::deepRose, 0.2), mix(pal::deepRose, pal::coral, 0.4),
                     1.5);
    circlePath(cr, cx - r * 0.12, cy - r * 0.16, r * 0.26);
    setColor(cr, mix(pal::lemon, pal::white, 0.6));
    cairo_fill(cr);
    gloss(cr, cx - r * 0.3, cy - r * 0.3, r * 0.2, r * 0.12, 0.8);
}

// Wider than the pimple, with a glow of radius 19 on a canvas of 40, so it shows as a pink ring
// round it. Being a picture of its own, it can stay on the face without the pimple.
void drawPimpleMark(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.width / 2, cy = c.height / 2;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, 0.85);
    glow(cr, 0, 0, c.width / 2 - 1, mix(pal::rose, pal::coral, 0.5), 0.75);
    cairo_restore(cr);
}

REGISTER_PICTURE("heiyanquan_mask.png", kDarkCircleBox.w, kDarkCircleBox.h, drawDarkCircles);
REGISTER_PICTURE("queban_mask.png", kFreckleBox.w, kFreckleBox.h, drawFreckles);
REGISTER_PICTURE("biziheitou_lxy.png", kBlackheadBox.w, kBlackheadBox.h, drawBlackheads);
REGISTER_PICTURE("acne_mask1.png", 28, 28, drawPimple);
REGISTER_PICTURE("acne_mask2.png", 40, 40, drawPimpleMark);

// Stray brow hairs (head units): a few under and above each brow and one between them.
struct Hair {
    double u, v;
    // From 0 to 3: selects the tilt and curl in drawHair, and variant + 1 is the number in the
    // picture's file name.
    int variant;
};
// The first row is the brow on the left of the screen, the second the one on the right. In each
// row two hairs lie below the brow, one above its outer part and one near the middle between the
// brows.
const Hair kStrayHairs[2][4] = {
    {{-60, -24, 0}, {-42, -23, 1}, {-66, -45, 2}, {-8, -38, 3}},
    {{40, -23, 1}, {58, -25, 0}, {62, -45, 3}, {8, -37, 2}},
};

// Four little hairs, curled differently.
void drawHair(Canvas& c, int variant) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    const double tilt[] = {-0.35, 0.3, 0.55, -0.6};
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // The variant indexes the table directly, so it must stay within 0 to 3. Below, odd variants
    // end to the right and even ones to the left, which gives each hair its own bend as well as
    // its own tilt.
    cairo_rotate(cr, tilt[variant]);
    cairo_move_to(cr, -1, h * 0.36);
    cairo_curve_to(cr, 3, h * 0.12, -3, -h * 0.12, variant % 2 ? 3 : -3, -h * 0.36);
    setColor(cr, times(pal::hair, 0.8));
    cairo_set_line_width(cr, 3.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

REGISTER_PICTURE("brow_zamei1.png", 16, 24, [](Canvas& c) { drawHair(c, 0); });
REGISTER_PICTURE("brow_zamei2.png", 16, 24, [](Canvas& c) { drawHair(c, 1); });
REGISTER_PICTURE("brow_zamei3.png", 16, 24, [](Canvas& c) { drawHair(c, 2); });
REGISTER_PICTURE("brow_zamei4.png", 16, 24, [](Canvas& c) { drawHair(c, 3); });

// Dirt in the ear on the left of the screen, and a smudge at the right corner of the lips.
const Spot kEarDirt[3] = {{-101, 7}, {-105, 19}, {-99, 31}};
const Spot kLipSmudge{27, 77};

// One picture serves all three specks in the ear. On the 20 by 16 canvas the main lump has radii
// 7.2 and about 5.1, and the crumb beside it ends near x 17.3, so both keep clear of the edge.
void drawEarDirt(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.width / 2, cy = c.height / 2;
    const Rgb dirt = mix(pal::hair, pal::lemon, 0.45);
    ellipsePath(cr, cx, cy, c.width * 0.36, c.height * 0.32);
    outlinedWith(cr, dirt, outlineOf(dirt), 1.2);
    circlePath(cr, cx + c.width * 0.22, cy + c.height * 0.12, c.height * 0.18);
    setColor(cr, dirt);
    cairo_fill(cr);
    gloss(cr, cx - c.width * 0.12, cy - c.height * 0.1, c.width * 0.1, c.height * 0.07, 0.5);
}

void drawLipSmudge(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.width / 2, cy = c.height / 2;
    const Rgb choc = mix(pal::hair, pal::coral, 0.2);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - c.width * 0.38, cy);
    cairo_curve_to(cr, cx - c.width * 0.3, cy - c.height * 0.42, cx + c.width * 0.2,
                   cy - c.height * 0.36, cx + c.width * 0.38, cy - c.height * 0.08);
    cairo_curve_to(cr, cx + c.width * 0.44, cy + c.height * 0.3, cx - c.width * 0.1,
                   cy + c.height * 0.42, cx - c.width * 0.38, cy);
    cairo_close_path(cr);
    outlinedWith(cr, mix(choc, pal::skin, 0.25), outlineOf(choc), 1.2);
    // A loose drop beside the smudge. On the 32 by 22 canvas its centre is at (25.6, 17.6) with
    // radius 2.2, so it ends 2.2 points above the lower edge.
    circlePath(cr, cx + c.width * 0.3, cy + c.height * 0.3, c.height * 0.1);
    setColor(cr, mix(choc, pal::skin, 0.25));
    cairo_fill(cr);
    gloss(cr, cx - c.width * 0.12, cy - c.height * 0.12, c.width * 0.12, c.height * 0.1, 0.55);
}

REGISTER_PICTURE("erbuwugou_lxy.png", 20, 16, drawEarDirt);
REGISTER_PICTURE("zhi_lxy.png", 32, 22, drawLipSmudge);

// ---- transparent layers and what paints into them ----

// Lip balm: a clear rosy gloss over the lips.
void drawLipBalm(Canvas& c) {
    inBox(c.cr, kLipBox, [](cairo_t* cr) {
        HeadFrame frame(cr, kHead);
        const FaceLayout& f = faceLayout();
        cairo_save(cr);
        // Enlarges the mouth about the point (0, mouthY + 8) instead of the head's origin, which
        // would push it down the face. The balm comes out 12 percent wider and 25 percent taller
        // than the lips, so it overlaps their edge.
        cairo_translate(cr, 0, f.mouthY + 8);
        cairo_scale(cr, 1.12, 1.25);
        cairo_translate(cr, 0, -(f.mouthY + 8));
        mouthPath(cr);
        cairo_restore(cr);
        setColor(cr, mix(pal::rose, pal::white, 0.3), 0.55);
        cairo_fill(cr);
        cairo_move_to(cr, -10, f.mouthY + 12);
        cairo_curve_to(cr, -4, f.mouthY + 15, 4, f.mouthY + 15, 10, f.mouthY + 12);
        setColor(cr, pal::white, 0.85);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        gloss(cr, -11, f.mouthY + 3, 5, 2.5, 0.9);
        gloss(cr, 12, f.mouthY + 4, 3, 2, 0.8);
    });
}

// Ear lotion: a milky mint sheen over the ear.
void drawEarLotion(Canvas& c) {
    inBox(c.cr, kEarBox, [](cairo_t* cr) {
        HeadFrame frame(cr, kHead);
        const FaceLayout& f = faceLayout();
        // The -1 picks the ear on the left of the screen, the side kEarBox is centred on. To move
        // the lotion to the other ear, change the box, this sign and the signs of the highlights
        // together.
        earPath(cr, -1);
        fillGradient(cr, mix(pal::mint, pal::white, 0.75), mix(pal::mint, pal::white, 0.45), 0.7,
                     0.6);
        gloss(cr, -f.earDx - 5, f.earY - 10, 6, 9, 0.9);
        twinkle(cr, -f.earDx + 6, f.earY + 14, 4, pal::white);
    });
}

// Eye essence: a pearly golden serum under both eyes, with glints.
void drawEyeEssence(Canvas& c) {
    inBox(c.cr, kEyeEssenceBox, [&](cairo_t* cr) {
        HeadFrame frame(cr, kHead);
        const FaceLayout& f = faceLayout();
        for (int s : {-1, 1}) {
            const double cx = s * f.eyeDx, cy = f.eyeY + f.eyeRy + 2;
            // A crescent with pointed ends 30 units either side of the eye's centre. In the middle
            // its edges lie 1.5 and 10.5 units below cy, so the serum is 9 units thick there.
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx - 30, cy - 6);
            cairo_curve_to(cr, cx - 22, cy + 16, cx + 22, cy + 16, cx + 30, cy - 6);
            cairo_curve_to(cr, cx + 18, cy + 4, cx - 18, cy + 4, cx - 30, cy - 6);
            cairo_close_path(cr);
            fillGradient(cr, mix(pal::lemon, pal::white, 0.7), mix(pal::gold, pal::rose, 0.3), 0.75,
                         0.6);
            cairo_save(cr);
            cairo_translate(cr, cx, cy + 4);
            cairo_scale(cr, 1, 0.4);
            glow(cr, 0, 0, 36, mix(pal::gold, pal::white, 0.5), 0.5);
            cairo_restore(cr);
            for (int i = 0; i < 4; ++i) {
                // i - 1.5 centres the four glints at -19.5, -6.5, 6.5 and 19.5. Even ones are
                // smaller and higher, odd ones larger and lower.
                twinkle(cr, cx + (i - 1.5) * 13, cy + 5 + ((i % 2) ? 2 : -1), 2.6 + (i % 2),
                        pal::white);
            }
        }
    });
}

// Each transparent picture is paired with its painted one through a shared box and scale, so a
// spot in one is the same spot in the other. maskScene places only the transparent half of these
// pairs.
REGISTER_PICTURE_AT("runchungao_touming.png", kLipBox.w, kLipBox.h, 1.0, [](Canvas&) {});
REGISTER_PICTURE_AT("runchungao_lxy.png", kLipBox.w, kLipBox.h, 1.0, drawLipBalm);
REGISTER_PICTURE_AT("erduorunfulu_touming.png", kEarBox.w, kEarBox.h, 1.0, [](Canvas&) {});
REGISTER_PICTURE_AT("erduorunfulu_lxy.png", kEarBox.w, kEarBox.h, 1.0, drawEarLotion);
REGISTER_PICTURE_AT("yanbujinghua_touming_lxy.png", kEyeEssenceBox.w, kEyeEssenceBox.h, 1.0,
                    [](Canvas&) {});
REGISTER_PICTURE_AT("yanbujinghua_lxy.png", kEyeEssenceBox.w, kEyeEssenceBox.h, 1.0,
                    drawEyeEssence);
// The drop zones over the eyes are stretched from this.
REGISTER_PICTURE_AT("spa_touming.png", 4, 4, 1.0, [](Canvas&) {});

// ---- stickers, guides, the double eyelid ----

double creaseY() {
    // In screen points, not head units: the sticker routines work inside inBox without a
    // HeadFrame. The box is 40 high and a sticker 24, which leaves 8 points above and below.
    return hy(-23);
}

// A dashed outline with a white under-line so it reads on skin and on a mask.
void dashedStroke(cairo_t* cr, Rgb c, double width, double dash) {
    // Takes the current path and leaves it empty. The first stroke uses the path up, so the copy
    // is put back for the dashes. The white line is 2.5 wider than the coloured one and shows 1.25
    // on each side.
    cairo_path_t* path = cairo_copy_path(cr);
    setColor(cr, pal::white, 0.9);
    cairo_set_line_width(cr, width + 2.5);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    // Gaps are 0.7 of a dash: a dash of 7 is followed by 4.9 of nothing, where the white line
    // shows through.
    const double dashes[] = {dash, dash * 0.7};
    cairo_set_dash(cr, dashes, 2, 0);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // Back to solid lines. Without this the white under-line of the second eye's guide would come
    // out dashed, since the guide strokes both eyes on one context.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_path_destroy(path);
}

// Used for the stickers and for their guide, so the dashes always trace the size of the sticker
// that covers them.
constexpr double kStickerW = 112, kStickerH = 24;

void drawStickers(Canvas& c) {
    inBox(c.cr, kStickerBox, [](cairo_t* cr) {
        for (int s : {-1, 1}) drawEyelidSticker(cr, eyeX(s), creaseY(), kStickerW, kStickerH);
    });
}

void drawStickerGuide(Canvas& c) {
    inBox(c.cr, kStickerBox, [](cairo_t* cr) {
        for (int s : {-1, 1}) {
            cairo_new_path(cr);
            stickerPath(cr, eyeX(s), creaseY(), kStickerW, kStickerH);
            dashedStroke(cr, pal::deepRose, 2.5, 7);
        }
    });
}

void drawDoubleEyelid(Canvas& c) {
    inBox(c.cr, kStickerBox, [](cairo_t* cr) {
        for (int s : {-1, 1}) {
            // The offsets multiplied by s mirror the fold: it reaches 34 points towards the nose
            // and 40 outwards, with the outer end higher. The inner end lies 17 below the crease,
            // at 37 in a box 40 high, and half the line's width brings it to 38.75, so there is
            // hardly any room to lower it.
            const double cx = eyeX(s), cy = creaseY() + 9;
            cairo_move_to(cr, cx - s * 34, cy + 8);
            cairo_curve_to(cr, cx - s * 20, cy - 8, cx + s * 20, cy - 10, cx + s * 40, cy + 4);
            setColor(cr, times(pal::skinShadow, 0.7));
            cairo_set_line_width(cr, 3.5);
            cairo_stroke(cr);
        }
    });
}

void drawNoseStripOnFace(Canvas& c) {
    drawNoseStrip(c.cr, c.width / 2, c.height / 2, c.width - 4, c.height - 4);
}

void drawNoseGuide(Canvas& c) {
    cairo_t* cr = c.cr;
    // Inset 4 points on each side, against 2 for the strip itself, so the guide's outline runs
    // about 2 points inside the strip's edge. It also leaves room for the white under-line, which
    // is 5 wide.
    const double cx = c.width / 2, cy = c.height / 2, w = c.width - 8, h = c.height - 8;
    cairo_new_path(cr);
    noseStripPath(cr, cx, cy, w, h);
    dashedStroke(cr, pal::deepRose, 2.5, 8);
}

// The stickers lie on the face and follow the finger as their own drag icons, so they are drawn
// at one pixel per point like every picture the game turns into a sprite itself.
REGISTER_PICTURE_AT("_shuangyanpitie_sqj.png", kStickerBox.w, kStickerBox.h, 1.0, drawStickers);
REGISTER_PICTURE("_shuangyanpitie_xuxian_sqj.png", kStickerBox.w, kStickerBox.h, drawStickerGuide);
REGISTER_PICTURE("shuangyanpi_zb.png", kStickerBox.w, kStickerBox.h, drawDoubleEyelid);
REGISTER_PICTURE_AT("_bitie_sqj.png", kNoseStripBox.w, kNoseStripBox.h, 1.0, drawNoseStripOnFace);
REGISTER_PICTURE("_bitie_xuxian_sqj.png", kNoseStripBox.w, kNoseStripBox.h, drawNoseGuide);

// ---- lemon slices and eye patches on the eyes ----

REGISTER_PICTURE("lemon_yan_mask.png", kLemonSize, kLemonSize, [](Canvas& c) {
    // The 3 points taken off the radius leave room for the outer half of the rind's outline, which
    // would otherwise be cut flat at the picture's edges.
    drawLemonSlice(c.cr, c.width / 2, c.height / 2, c.width / 2 - 3);
});
REGISTER_PICTURE("yanmo_yan1_mask.png", kPatchW, kPatchH, [](Canvas& c) {
    drawEyePatch(c.cr, c.width / 2, c.height / 2, c.width - 6, c.height - 6, kPatchTint1);
});
REGISTER_PICTURE("yanmo_yan2_mask.png", kPatchW, kPatchH, [](Canvas& c) {
    drawEyePatch(c.cr, c.width / 2, c.height / 2, c.width - 6, c.height - 6, kPatchTint2);
});

// ---- steam ----

void drawSteamVeil(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    for (int i = 0; i < 26; ++i) {
        const double x = c.rng.uniform(w * 0.12, w * 0.88), y = c.rng.uniform(h * 0.1, h * 0.9);
        // Drawn into a variable of its own because the glow call draws a random radius as well;
        // with two draws inside one call the order would be up to the compiler.
        const double alpha = c.rng.uniform(0.18, 0.3);
        glow(cr, x, y, c.rng.uniform(70, 130), pal::white, alpha);
    }
    // Curling wisps.
    setColor(cr, pal::white, 0.35);
    cairo_set_line_width(cr, 10);
    for (int i = 0; i < 5; ++i) {
        // Five wisps at even steps of 0.17 w, starting alternately at 0.75 h and 0.55 h. Each
        // rises 160 points in an S, ending straight above its start.
        const double x = w * (0.16 + i * 0.17), y = h * (0.75 - (i % 2) * 0.2);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x - 30, y - 60, x + 30, y - 100, x, y - 160);
        cairo_stroke(cr);
    }
}

REGISTER_PICTURE_AT("mianmo3_mask.png", kSteamBox.w, kSteamBox.h, 1.0, drawSteamVeil);

// ---- the room behind her ----

void drawRoom(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    cairo_rectangle(cr, 0, 0, w, h);
    fillGradient(cr, mix(pal::mint, pal::white, 0.72), mix(pal::cream, pal::mint, 0.25));
    // Soft wall tiles.
    setColor(cr, pal::white, 0.35);
    cairo_set_line_width(cr, 2);
    for (double y = 80; y < h; y += 80) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    // Columns start at 64 and step by 128, so on a room 768 wide the last is at 704 and the
    // pattern is symmetrical.
    for (double x = 64; x < w; x += 128) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, h);
    }
    // One stroke for the whole grid: stroked line by line, the half-clear white would add up to
    // brighter dots at the crossings.
    cairo_stroke(cr);
    // Bubbles and a glow behind her head.
    glow(cr, w / 2, 330, 430, pal::white, 0.7);
    sprinkle(cr, c.rng, 0, 0, w, h * 0.7, 30, 6, 22, pal::white, 0.3, 0.7);
    // Shelves in the top corners with rolled towels and a plant.
    for (int s : {0, 1}) {
        // Both shelves run 10 points past the picture's side (from -10, or to w + 10), so their
        // outer ends are hidden and they seem to go on.
        const double x0 = s ? w - 130 : -10;
        roundRectPath(cr, x0, 250, 140, 16, 6);
        outlinedGradient(cr, mix(pal::cream, pal::white, 0.2), mix(pal::cream, pal::rose, 0.2));
        const Rgb rolls[] = {pal::rose, pal::lilac, pal::sky};
        for (int i = 0; i < 3; ++i) {
            // The rolls are 34 apart with a radius of 17, so they just touch. Their lowest point
            // is 232 + 17 = 249, resting on the shelf's top at 250. Adding s to the colour index
            // starts the right shelf on a different colour.
            const double cx = (s ? w - 108 : 22) + i * 34, cy = 232;
            circlePath(cr, cx, cy, 17);
            outlinedGradient(cr, mix(rolls[(i + s) % 3], pal::white, 0.45), rolls[(i + s) % 3]);
            circlePath(cr, cx, cy, 6);
            setColor(cr, outlineOf(rolls[(i + s) % 3]), 0.3);
            cairo_fill(cr);
        }
    }
    for (int s : {-1, 1}) {
        const double cx = s < 0 ? 46 : w - 46;
        for (int i = 0; i < 5; ++i) {
            petalPath(cr, cx, 150, 60, 24, -60 + i * 30);
        }
        outlinedGradient(cr, mix(pal::mint, pal::white, 0.2), mix(pal::mint, pal::sky, 0.3));
        // Painted after the leaves so that the pot hides where they join.
        roundRectPath(cr, cx - 26, 148, 52, 44, 10);
        outlinedGradient(cr, mix(pal::coral, pal::white, 0.4), pal::coral);
    }
}

REGISTER_PICTURE_AT("bg_mask.png", 768, 1024, 1.0, drawRoom);

// ---- scene files ----

Bytes bgMaskScene(BuildContext&) {
    Scene scene("bg_mask.csb");
    scene.root().add(sprite("bg_mask", "bg_mask.png").at(384, 512));
    return scene.bytes();
}

// A plain group at the layout's origin: its children's positions are layout positions, so the
// bursts the game adds to the layout at a child's position land on the child.
Node group(const std::string& name) {
    return node(name).at(0, 0);
}

Node spotSprite(const std::string& name, const std::string& picture, double u, double v) {
    // The tables are in head units, so the point goes first to screen points and then to scene
    // coordinates. The result is a layout position, which is right only under a parent at the
    // origin, such as one made by group.
    const Vec p = scenePoint(hx(u), hy(v));
    return sprite(name, picture).at(p.x, p.y);
}

// The order of the adds is the stacking order, later nodes lying over earlier ones: blemishes on
// the skin, the mask canvas over them, then headband, closed eyes, stickers, patches and steam.
// Moving a line changes what covers what. Nodes marked hidden are part of the scene from the start
// but not visible.
Bytes maskScene(BuildContext&) {
    Scene scene("mask.csb");
    Node& root = scene.root();
    root.add(placed(sprite("girl_mask", "girl_mask.png"), kGirlBox));
    root.add(placed(sprite("heiyanquan_mask", "heiyanquan_mask.png"), kDarkCircleBox));
    root.add(placed(sprite("queban_mask", "queban_mask.png"), kFreckleBox));
    root.add(placed(sprite("biziheitou_lxy", "biziheitou_lxy.png"), kBlackheadBox));
    for (int i = 0; i < 6; ++i) {
        const Vec p = scenePoint(hx(kPimples[i].u), hy(kPimples[i].v));
        // The node carries the position and its two sprites sit at its origin, the mark first so
        // that it lies under the pimple. The sprites have the same names in all six nodes, so they
        // have to be looked up through their parent.
        root.child(node("ance" + std::to_string(i + 1)).at(p.x, p.y))
            .add(sprite("acne_mask2", "acne_mask2.png").at(0, 0))
            .add(sprite("acne_mask1", "acne_mask1.png").at(0, 0));
    }
    Node& ear = root.child(group("erduo"));
    for (int i = 0; i < 3; ++i) {
        ear.add(spotSprite("erbuwugou" + std::to_string(i + 1) + "_lxy", "erbuwugou_lxy.png",
                           kEarDirt[i].u, kEarDirt[i].v));
    }
    // Added after the dirt, so what is painted on this layer lies over it. The lips below follow
    // the same order, smudge first and balm layer second.
    ear.add(placed(sprite("erduorunfulu_touming", "erduorunfulu_touming.png"), kEarBox));
    root.child(group("zuichun"))
        .add(spotSprite("zhi_lxy", "zhi_lxy.png", kLipSmudge.u, kLipSmudge.v))
        .add(placed(sprite("runchungao_touming", "runchungao_touming.png"), kLipBox));
    root.add(
        placed(sprite("yanbujinghua_touming_lxy", "yanbujinghua_touming_lxy.png"), kEyeEssenceBox));
    // Above the blemishes, so a mask covers them, and below the headband, which overlaps the
    // mask's upper edge.
    root.add(placed(sprite("mianmo_kongbai", "mianmo_kongbai.png"), kMaskBox));
    root.add(placed(sprite("toujin_mask", "toujin_mask.png"), kHeadbandBox));
    root.add(placed(sprite("shuangyanpi_zb", "shuangyanpi_zb.png"), kStickerBox).hidden());
    // Lies over the open eyes painted in girl_mask; showing or hiding this one sprite closes or
    // opens her eyes, and the girl's picture stays as it is.
    root.add(placed(sprite("biyan_mask", "biyan_mask.png"), closedEyesRect()).hidden());
    // Stray hairs above the closed eyes, so they can be plucked whatever the eyes do.
    for (int g = 0; g < 2; ++g) {
        Node& hairs = root.child(group("zamei" + std::to_string(g + 1) + "_mask"));
        for (int i = 0; i < 4; ++i) {
            const Hair& hair = kStrayHairs[g][i];
            // The node's number is the hair's place in the row, while the picture's number comes
            // from its variant, so they can differ: the first hair of the second group is
            // brow1_zamei but shows brow_zamei2.png.
            hairs.add(spotSprite("brow" + std::to_string(i + 1) + "_zamei",
                                 "brow_zamei" + std::to_string(hair.variant + 1) + ".png", hair.u,
                                 hair.v));
        }
    }
    // Each guide is added before its sticker, so the sticker covers the dashes when both are
    // visible.
    root.add(placed(sprite("_bitie_xuxian_sqj", "_bitie_xuxian_sqj.png"), kNoseStripBox).hidden());
    root.add(placed(sprite("_bitie_sqj", "_bitie_sqj.png"), kNoseStripBox).hidden());
    root.add(
        placed(sprite("_shuangyanpitie_xuxian_sqj", "_shuangyanpitie_xuxian_sqj.png"), kStickerBox)
            .hidden());
    root.add(
        placed(sprite("_shuangyanpitie_sqj", "_shuangyanpitie_sqj.png"), kStickerBox).hidden());
    for (int s : {-1, 1}) {
        // Number 1 goes with s = -1 and number 2 with s = 1. The patches, lemon slices and drop
        // zones all use this pairing, so equal numbers mean the same eye.
        const std::string n = s < 0 ? "1" : "2";
        root.add(placed(sprite("yanmo" + n + "_mask", "yanmo_yan" + n + "_mask.png"),
                        around(eyeX(s), patchY(), kPatchW, kPatchH))
                     .hidden());
    }
    for (int s : {-1, 1}) {
        const std::string n = s < 0 ? "1" : "2";
        root.add(placed(sprite("lemon" + n + "_mask", "lemon_yan_mask.png"),
                        around(eyeX(s), eyeY(), kLemonSize, kLemonSize))
                     .hidden());
    }
    // Unlike the patches and slices these are not hidden; their picture is simply clear. It
    // measures 4 by 4, so the size has to be set explicitly to fill the box of 110.
    for (int s : {-1, 1}) {
        const std::string n = s < 0 ? "1" : "2";
        root.add(placed(sprite("yanjing" + n + "_touming", "spa_touming.png"),
                        around(eyeX(s), eyeY(), 110, 110))
                     .size(110, 110));
    }
    // Added last so that the steam drifts over everything else on the face.
    root.add(placed(sprite("mianmo3_mask", "mianmo3_mask.png"), kSteamBox).hidden());
    return scene.bytes();
}

REGISTER_ASSET("bg_mask.csb", bgMaskScene);
REGISTER_ASSET("mask.csb", maskScene);

}  // namespace
}  // namespace spa
}  // namespace assetgen
