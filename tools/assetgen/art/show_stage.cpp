// The show stage: the curtained stage with spotlights and a runway behind the dressed girl
// ("bg_show_dressup.csb", with the three petal spawn points), and her partner, a boy in a suit
// ("banlang_show_banniang.csb"), who walks in to stand at her right.
//
// The partner's layout is placed and scaled like the girl's "dressup.csb", and the menu walks
// him to (500, 489) in it; his picture is anchored so his soles then stand where hers do.
#include <cmath>

#include "art/DressupFigure.h"
#include "draw/Draw.h"

namespace assetgen::show {

using dressup::FigBox;
using dressup::kU;

namespace {

// ---- the boy, in his own figure units: 700 from his hair to his soles, face centre (0, 170) ----

constexpr double kBoyFaceY = 170, kBoySoles = 700;
// The fields are left, top, right and bottom, with y growing downward. The box has to hold the
// whole drawing, outlines included: the hair tuft's highest control point is -196 about the face
// centre, which is 170 - 196 = -26 here, 4 inside the top. The shoes reach 690 + 14 = 704, 10
// inside the bottom. Raise the hair or lower the shoes and the picture cuts them off.
constexpr FigBox kBoyBox{-150, -30, 150, 714};
// Where the menu stands him in his layout, and where the girl's soles stand (scene points).
constexpr double kBoyX = 500, kBoyY = 489;
// Outline width in figure units. inBoyBox scales the drawing by kU, so dividing by it here brings
// the line out 3 wide on the canvas whatever kU is.
constexpr double kOw = 3.0 / kU;

const Rgb kSuit = mix(pal::eye, pal::sky, 0.5);
const Rgb kBoyHair = times(pal::hair, 0.78);
const Rgb kSkinLine = outlineOf(pal::skinShadow);

// Coordinates are about the face centre, so the caller must first translate to (0, kBoyFaceY). The
// ears go down before the face, whose fill then covers their inner edges.
void boyFace(cairo_t* cr, double ow) {
    const FaceLayout& f = faceLayout();
    for (int s : {-1, 1}) {
        earPath(cr, s);
        outlinedWith(cr, pal::skin, kSkinLine, ow);
        ellipsePath(cr, s * (f.earDx + 2), f.earY + 2, 8, 13);
        setColor(cr, pal::skinShadow);
        cairo_fill(cr);
    }
    faceOutlinePath(cr);
    outlinedWith(cr, pal::skin, kSkinLine, ow);
    gloss(cr, -36, -14, 28, 16, 0.3);
    for (int s : {-1, 1}) glow(cr, s * f.cheekDx, f.cheekY, 22, pal::blushPink, 0.3);
    // Brows: short and a little thicker.
    setColor(cr, times(kBoyHair, 0.9));
    // The cap is set once here, and the strokes further down set just their own colour and width.
    // The save and restore round the head in drawBoy keep it from leaking out.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int s : {-1, 1}) {
        cairo_move_to(cr, s * (f.eyeDx - 16), f.browY + 2);
        cairo_curve_to(cr, s * (f.eyeDx - 4), f.browY - 5, s * (f.eyeDx + 8), f.browY - 5,
                       s * (f.eyeDx + 18), f.browY);
        cairo_set_line_width(cr, 6.5);
        cairo_stroke(cr);
    }
    // Round eyes with two catch lights and a plain lid line.
    for (int s : {-1, 1}) {
        // The eye is a little smaller than the shared layout's, with its centre 2 lower.
        // drawBoyClosedEyes derives its lids from the same layout values, so a bigger or shifted
        // eye here needs a matching change there, or its rim will show round the closed lid.
        const double cx = s * f.eyeDx, cy = f.eyeY + 2, rx = f.eyeRx - 2, ry = f.eyeRy - 3;
        ellipsePath(cr, cx, cy, rx, ry);
        outlinedGradient(cr, times(pal::eye, 0.7), mix(pal::eye, pal::sky, 0.45), ow * 0.7);
        ellipsePath(cr, cx, cy + 2, rx * 0.5, ry * 0.55);
        setColor(cr, times(pal::eye, 0.5));
        cairo_fill(cr);
        // The offsets are not multiplied by s, so both eyes carry the large light at the upper
        // left and the small one at the lower right, as if lit from one side. Mirroring them would
        // make him look cross-eyed.
        circlePath(cr, cx - rx * 0.3, cy - ry * 0.36, rx * 0.34);
        setColor(cr, pal::white);
        cairo_fill(cr);
        circlePath(cr, cx + rx * 0.36, cy + ry * 0.36, rx * 0.15);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, cx - rx - 3, cy - ry * 0.2);
        cairo_curve_to(cr, cx - rx * 0.6, cy - ry * 1.2, cx + rx * 0.6, cy - ry * 1.2, cx + rx + 3,
                       cy - ry * 0.2);
        setColor(cr, times(pal::eye, 0.5));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    // Nose and a wide, friendly smile.
    cairo_move_to(cr, -5, f.noseY + 2);
    cairo_curve_to(cr, -2, f.noseY + 6, 3, f.noseY + 6, 6, f.noseY + 1);
    setColor(cr, times(pal::skinShadow, 0.85));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -20, f.mouthY - 2);
    // The two curves share their end points, and a curve's middle lies three quarters of the way
    // to its control points. The lower edge therefore reaches mouthY + 14.5 and the upper mouthY +
    // 2.5, which leaves the mouth 12 open in the middle and pointed at the corners.
    cairo_curve_to(cr, -12, f.mouthY + 20, 12, f.mouthY + 20, 20, f.mouthY - 2);
    cairo_curve_to(cr, 8, f.mouthY + 4, -8, f.mouthY + 4, -20, f.mouthY - 2);
    cairo_close_path(cr);
    outlined(cr, mix(pal::deepRose, pal::coral, 0.4), ow * 0.8);
}

void boyHair(cairo_t* cr, double ow) {
    const Rgb top = mix(kBoyHair, pal::white, 0.16), shade = times(kBoyHair, 0.86);
    // The hair is built in a group of its own because a hole is erased in it below. Without the
    // group, the clear operator would wipe out the face that boyFace has already painted. The
    // matching pop at the end lays the finished hair over the head.
    cairo_push_group(cr);
    ellipsePath(cr, 0, -44, 126, 120);
    outlinedGradient(cr, top, shade, ow);
    // The face and ears show through the hair behind them.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    faceOutlinePath(cr);
    for (int s : {-1, 1}) earPath(cr, s);
    // Half of this stroke falls outside the path, so the hole is ow larger than the face and ears,
    // and the outlines boyFace drew round them stay visible. The stroke must preserve the path,
    // since the fill after it clears the inside.
    cairo_set_line_width(cr, 2 * ow);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    // A swept fringe of short, rounded locks.
    cairo_new_sub_path(cr);
    // The fringe is drawn after the hole is cut, so it stays whole and falls over the forehead.
    // The path runs over the crown from the left temple to the right one, then back along the tips
    // of the locks to its start at (-116, 10).
    cairo_move_to(cr, -116, 10);
    cairo_curve_to(cr, -134, -70, -100, -160, 0, -162);
    cairo_curve_to(cr, 110, -164, 136, -70, 116, 10);
    cairo_curve_to(cr, 108, -8, 102, -24, 96, -36);
    cairo_curve_to(cr, 86, -30, 76, -34, 66, -52);
    cairo_curve_to(cr, 52, -40, 36, -44, 22, -66);
    cairo_curve_to(cr, 6, -50, -14, -52, -28, -76);
    cairo_curve_to(cr, -44, -58, -64, -58, -76, -70);
    cairo_curve_to(cr, -84, -52, -96, -44, -104, -34);
    cairo_curve_to(cr, -106, -18, -110, -4, -116, 10);
    cairo_close_path(cr);
    outlinedGradient(cr, top, times(kBoyHair, 0.92), ow);
    // A little tuft on the crown and one band of shine.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -10, -160);
    cairo_curve_to(cr, -4, -190, 24, -196, 34, -184);
    cairo_curve_to(cr, 20, -182, 12, -172, 14, -160);
    cairo_close_path(cr);
    outlinedGradient(cr, top, shade, ow);
    setColor(cr, outlineOf(kBoyHair), 0.4);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, -60 + i * 50, -140 + i * 4);
        cairo_curve_to(cr, -44 + i * 50, -110, -30 + i * 50, -90, -20 + i * 50, -70);
    }
    cairo_stroke(cr);
    // cairo_arc draws a line from the current point to the start of its arc if there is one, so
    // the path is emptied first. Angles run clockwise from the right with y down: 1.18 pi to 1.42
    // pi is about 212 to 256 degrees, the upper left of the crown.
    cairo_new_path(cr);
    cairo_arc(cr, 0, -40, 98, kPi * 1.18, kPi * 1.42);
    setColor(cr, pal::white, 0.3);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb fill, Rgb line,
          double ow) {
    // The same line is stroked twice, first 2 * ow wider in the line colour and then in the fill
    // colour. What remains of the first is an outline ow wide that also follows the round ends.
    // Those ends reach half the width past the given points: a 40 wide leg ending at 676 comes
    // down to 696.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, line);
    cairo_set_line_width(cr, width + 2 * ow);
    cairo_stroke(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void rosebud(cairo_t* cr, double x, double y, double r, double ow) {
    // The two leaves are painted before the bud so that it covers their inner ends. Sizes follow
    // r, but the swirl's line width below is fixed at 2.
    for (int s : {-1, 1}) {
        petalPath(cr, x, y + r * 0.6, r * 1.3, r * 0.7, s * 50.0 + 180);
        outlined(cr, pal::mint, ow * 0.6);
    }
    circlePath(cr, x, y, r);
    outlinedGradient(cr, mix(pal::rose, pal::white, 0.3), pal::deepRose, ow * 0.7);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r * 0.5, 0.3, kPi * 1.5);
    setColor(cr, outlineOf(pal::deepRose), 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void drawBoy(cairo_t* cr, double ow) {
    // The figure is painted from back to front, and the order does the joining: the jacket covers
    // the tops of the trousers, the shoulders and the base of the neck, and the head comes last,
    // over the top of the neck. Moving a part up or down this list exposes its raw ends.
    const Rgb suitTop = mix(kSuit, pal::white, 0.22);
    // Legs in suit trousers, and polished shoes.
    for (int s : {-1, 1}) {
        limb(cr, s * 30.0, 470, s * 32.0, 676, 40, mix(kSuit, pal::white, 0.1), outlineOf(kSuit),
             ow);
        ellipsePath(cr, s * 36.0, 690, 31, 14);
        outlinedGradient(cr, mix(pal::hair, pal::white, 0.15), times(pal::hair, 0.7), ow);
        gloss(cr, s * 30, 684, 10, 4, 0.6);
    }
    // Arms in the jacket's sleeves, white cuffs and hands.
    for (int s : {-1, 1}) {
        limb(cr, s * 62.0, 336, s * 86.0, 470, 32, suitTop, outlineOf(kSuit), ow);
        roundRectPath(cr, s * 88.0 - 15, 470, 30, 14, 6);
        outlined(cr, pal::white, ow);
        circlePath(cr, s * 89.0, 494, 15);
        outlinedWith(cr, pal::skin, kSkinLine, ow);
    }
    // Neck.
    roundRectPath(cr, -17, 262, 34, 60, 12);
    outlinedWith(cr, pal::skin, kSkinLine, ow);
    // A darker band across the neck, for the shadow under the chin.
    roundRectPath(cr, -17, 276, 34, 16, 7);
    setColor(cr, pal::skinShadow, 0.9);
    cairo_fill(cr);
    // The jacket: square shoulders, a V over the shirt, a hem that parts below the buttons.
    cairo_new_sub_path(cr);
    // The outline goes down his left side as we see it, along the hem and up the other side. The
    // two halves are mirrored by hand, so a change to a point at -x needs the same change at +x.
    // The notch at (0, 486) parts the hem, below the lower button at 460.
    cairo_move_to(cr, -20, 302);
    cairo_curve_to(cr, -46, 310, -70, 314, -76, 340);
    cairo_curve_to(cr, -74, 400, -66, 450, -64, 506);
    cairo_line_to(cr, -8, 512);
    cairo_line_to(cr, 0, 486);
    cairo_line_to(cr, 8, 512);
    cairo_line_to(cr, 64, 506);
    cairo_curve_to(cr, 66, 450, 74, 400, 76, 340);
    cairo_curve_to(cr, 70, 314, 46, 310, 20, 302);
    cairo_close_path(cr);
    outlinedGradient(cr, suitTop, kSuit, ow);
    // The shirt in the V, the lapels along it.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -20, 304);
    cairo_line_to(cr, 20, 304);
    cairo_line_to(cr, 0, 414);
    cairo_close_path(cr);
    outlined(cr, pal::white, ow);
    for (int s : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, s * 20.0, 304);
        cairo_line_to(cr, s * 36.0, 330);
        cairo_line_to(cr, s * 24.0, 344);
        // The lapels end 2 either side of the middle at 414, the tip of the shirt's V, so they
        // close over it. The first button follows at 432.
        cairo_line_to(cr, s * 2.0, 414);
        cairo_close_path(cr);
        outlinedGradient(cr, mix(kSuit, pal::white, 0.35), mix(kSuit, pal::white, 0.15), ow);
    }
    // Buttons, a pocket square and a rose in the buttonhole.
    for (int i = 0; i < 2; ++i) {
        circlePath(cr, 0, 432 + i * 28, 5);
        outlined(cr, pal::gold, ow * 0.6);
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 34, 380);
    cairo_line_to(cr, 62, 380);
    cairo_line_to(cr, 56, 366);
    cairo_line_to(cr, 48, 372);
    cairo_line_to(cr, 40, 364);
    cairo_close_path(cr);
    outlined(cr, pal::rose, ow * 0.7);
    rosebud(cr, -44, 354, 10, ow);
    // The bow tie.
    for (int s : {-1, 1}) {
        cairo_new_sub_path(cr);
        // Both wings are gathered into one path and painted together after the loop, so they share
        // a single gradient. They meet in a point at (0, 314), which the knot then covers.
        cairo_move_to(cr, 0, 314);
        cairo_line_to(cr, s * 22.0, 302);
        cairo_curve_to(cr, s * 26.0, 310, s * 26.0, 318, s * 22.0, 326);
        cairo_close_path(cr);
    }
    outlinedGradient(cr, mix(pal::deepRose, pal::white, 0.2), pal::deepRose, ow);
    circlePath(cr, 0, 314, 6);
    outlined(cr, pal::deepRose, ow);
    gloss(cr, -40, 400, 12, 36, 0.25);
    // The head.
    cairo_save(cr);
    // boyFace and boyHair draw about the face centre, so the origin moves there for both. The hair
    // must follow the face, because its cut-out shows what is already painted beneath.
    cairo_translate(cr, 0, kBoyFaceY);
    boyFace(cr, ow);
    boyHair(cr, ow);
    cairo_restore(cr);
}

// The closed eyes: skin lids over both eyes with a smiling lash curve.
void drawBoyClosedEyes(cairo_t* cr, double) {
    // The unnamed second parameter is the outline width, unused here but needed to fit the
    // function type inBoyBox takes. The lids are placed in the same figure coordinates as in
    // drawBoy, so the picture fits over his open eyes.
    const FaceLayout& f = faceLayout();
    cairo_save(cr);
    cairo_translate(cr, 0, kBoyFaceY);
    for (int s : {-1, 1}) {
        const double cx = s * f.eyeDx, cy = f.eyeY + 2;
        // The lid spans eyeRx + 6 to each side and eyeRy + 4 up and down from eyeY, enough to hide
        // the open eye and its lid line.
        ellipsePath(cr, cx, cy - 2, f.eyeRx + 6, f.eyeRy + 4);
        setColor(cr, pal::skin);
        cairo_fill(cr);
        glow(cr, cx, cy, f.eyeRx, pal::skinShadow, 0.3);
        cairo_move_to(cr, cx - f.eyeRx, cy + 2);
        cairo_curve_to(cr, cx - 8, cy + 15, cx + 8, cy + 15, cx + f.eyeRx, cy + 2);
        setColor(cr, times(pal::eye, 0.5));
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

FigBox boyEyesBox() {
    const FaceLayout& f = faceLayout();
    // The margins are 4 more than the lids need on each side: 10 against 6 across, 8 against 4 up
    // and down. The result is in figure units. It sets the picture's size, its drawing offset and
    // its place in the layout, so these three cannot drift apart.
    const double halfW = f.eyeDx + f.eyeRx + 10, top = f.eyeY - f.eyeRy - 8,
                 bottom = f.eyeY + f.eyeRy + 8;
    return FigBox{-halfW, kBoyFaceY + top, halfW, kBoyFaceY + bottom};
}

void inBoyBox(Canvas& c, const FigBox& b, void (*fn)(cairo_t*, double)) {
    cairo_save(c.cr);
    // The scale comes before the translation, so the shift is in figure units and the box's top
    // left corner lands on the canvas origin. With kBoyBox the face centre (0, 170) goes to (150 *
    // kU, 200 * kU).
    cairo_scale(c.cr, kU, kU);
    cairo_translate(c.cr, -b.x0, -b.y0);
    fn(c.cr, kOw);
    cairo_restore(c.cr);
}

REGISTER_PICTURE("boy_show_banniang.png", kBoyBox.pointsW(), kBoyBox.pointsH(),
                 [](Canvas& c) { inBoyBox(c, kBoyBox, drawBoy); });
REGISTER_PICTURE("yingzi_boy_banniang.png", 240, 44, [](Canvas& c) {
    softShadow(c.cr, c.width / 2, c.height / 2, c.width / 2 - 2, c.height / 2 - 2, 0.4);
});
REGISTER_PICTURE("biyan_boy_banniang.png", boyEyesBox().pointsW(), boyEyesBox().pointsH(),
                 [](Canvas& c) { inBoyBox(c, boyEyesBox(), drawBoyClosedEyes); });

// The menu walks him to (500, 489) of his layout, which the stage places by its middle at the
// window's centre; there he would stand behind the girl's hair. A layout narrower than the
// window by twice this step shows him this much further right, clear of every hair she can wear.
constexpr double kBoyStepRight = 132;

Bytes partnerScene(BuildContext&) {
    Scene scene("banlang_show_banniang.csb", 768 - 2 * kBoyStepRight, 1024);
    // Anchored so that at (500, 489) his soles stand on the girl's ground line.
    const double h = kBoyBox.pointsH();
    const double bottom = dressup::kSolesY - (kBoyBox.y0 + h / kU - kBoySoles) * kU;
    const double anchorY = (kBoyY - bottom) / h;
    Node& boy = scene.root().child(
        sprite("boy_show_banniang", "boy_show_banniang.png").anchor(0.5, anchorY).at(kBoyX, kBoyY));
    // His shadow on the floor, under his soles.
    boy.add(sprite("yingzi_boy_banniang", "yingzi_boy_banniang.png")
                .at((0 - kBoyBox.x0) * kU, h - (kBoySoles - kBoyBox.y0) * kU)
                .z(-1));
    const FigBox e = boyEyesBox();
    boy.add(sprite("biyan_boy_banniang", "biyan_boy_banniang.png")
                .at((e.cx() - kBoyBox.x0) * kU, h - (e.cy() - kBoyBox.y0) * kU)
                .hidden());
    return scene.bytes();
}

REGISTER_ASSET("banlang_show_banniang.csb", partnerScene);

// ---- the stage ----

void drapes(cairo_t* cr, double w, double h) {
    const Rgb top = mix(pal::deepRose, pal::rose, 0.45),
              bottom = mix(pal::deepRose, pal::rose, 0.1);
    for (int side : {-1, 1}) {
        cairo_save(cr);
        // Both curtains use the left one's coordinates. For the right one the x axis is flipped
        // about the far edge, so x = 70 comes out at w - 70.
        if (side > 0) {
            cairo_translate(cr, w, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -10, 0);
        cairo_line_to(cr, 170, 0);
        // The curtain narrows from 170 at the top to 70 at y = 560, where the gold tie sits, then
        // widens to 124 at the floor. The outer edge and the hem lie 10 beyond the canvas so that
        // their outlines do not show.
        cairo_curve_to(cr, 160, 220, 100, 430, 70, 560);
        cairo_curve_to(cr, 96, 720, 132, 900, 124, h + 10);
        cairo_line_to(cr, -10, h + 10);
        cairo_close_path(cr);
        outlinedGradient(cr, top, bottom);
        setColor(cr, outlineOf(pal::deepRose), 0.3);
        cairo_set_line_width(cr, 5);
        for (int k = 0; k < 3; ++k) {
            // The folds follow that shape: they start 40 apart, draw in to 12 apart under the tie
            // and open again to 30. If the curtain's waist moves, the 560 here and the tie's
            // position have to move with it.
            cairo_move_to(cr, 30 + k * 40, 0);
            cairo_curve_to(cr, 28 + k * 34, 260, 20 + k * 14, 440, 24 + k * 12, 560);
            cairo_curve_to(cr, 32 + k * 22, 720, 42 + k * 28, 880, 38 + k * 30, h);
            cairo_stroke(cr);
        }
        gloss(cr, 76, 260, 16, 130, 0.3);
        roundRectPath(cr, -20, 548, 100, 28, 14);
        outlinedGradient(cr, mix(pal::gold, pal::white, 0.4), pal::gold);
        circlePath(cr, 80, 562, 14);
        outlined(cr, pal::lemon);
        cairo_restore(cr);
    }
    // The valance, with a gold cord along its scallops.
    const int n = 7;
    valancePath(cr, w, n, 64, 122);
    outlinedGradient(cr, mix(pal::deepRose, pal::white, 0.15), times(pal::deepRose, 0.9));
    cairo_move_to(cr, 0, 60);
    for (int i = 0; i < n; ++i) {
        const double x0 = i * (w + 20) / n - 10, x1 = (i + 1) * (w + 20) / n - 10;
        cairo_move_to(cr, x0 + 8, 70);
        cairo_curve_to(cr, x0 + 20, 104, x1 - 20, 104, x1 - 8, 70);
    }
    setColor(cr, pal::gold);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    valanceBobbles(cr, w, n, 112, 8, pal::lemon);
}

void spotlight(cairo_t* cr, double lx, double ly, double tx, double ty, double spread) {
    // The beam: a soft cone of light from the lamp to a pool on the floor.
    const double dx = tx - lx, dy = ty - ly, len = std::sqrt(dx * dx + dy * dy);
    const double nx = -dy / len, ny = dx / len;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, lx + nx * 14, ly + ny * 14);
    cairo_line_to(cr, tx + nx * spread, ty + ny * spread * 0.3);
    cairo_line_to(cr, tx - nx * spread, ty - ny * spread * 0.3);
    cairo_line_to(cr, lx - nx * 14, ly - ny * 14);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(lx, ly, tx, ty);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.9, 0.2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this one is released here.
    cairo_pattern_destroy(g);
    cairo_save(cr);
    cairo_translate(cr, tx, ty);
    // Squashing y turns the round glow into a flat pool: for a spread of 140 it is 168 to each
    // side but about 37 up and down. The translation comes first, so the centre stays on the
    // target.
    cairo_scale(cr, 1, 0.22);
    glow(cr, 0, 0, spread * 1.2, pal::white, 0.6);
    cairo_restore(cr);
}

void lamp(cairo_t* cr, double x, double y, double degrees) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, degrees * kPi / 180);
    roundRectPath(cr, -24, -34, 48, 56, 16);
    outlinedGradient(cr, mix(pal::lilac, pal::white, 0.3), times(pal::lilac, 0.8));
    ellipsePath(cr, 0, 24, 26, 10);
    outlined(cr, pal::lemon);
    glow(cr, 0, 26, 40, pal::lemon, 0.7);
    cairo_restore(cr);
}

void drawStage(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    // The backdrop: a soft lilac evening with a glow behind the runway's end.
    cairo_rectangle(cr, 0, 0, w, h);
    fillGradient(cr, mix(pal::lilac, pal::sky, 0.3), mix(pal::lilac, pal::rose, 0.55));
    glow(cr, w / 2, 560, 420, pal::white, 0.55);
    sprinkle(cr, c.rng, 40, 100, w - 80, 600, 30, 3, 8, pal::white, 0.5, 0.9);
    for (int i = 0; i < 14; ++i) {
        // One draw per statement: g++ and clang order a call's arguments differently.
        const double r = c.rng.uniform(6, 12), y = c.rng.uniform(130, 640);
        const double x = c.rng.uniform(160, w - 160);
        twinkle(cr, x, y, r, mix(pal::lemon, pal::white, 0.4), 0.8);
    }
    // A marquee arch of bulbs framing the stage.
    const double ax = w / 2, ar = 250, ay = 430;
    cairo_new_path(cr);
    cairo_arc(cr, ax, ay, ar, kPi, 2 * kPi);
    cairo_line_to(cr, ax + ar, 820);
    cairo_move_to(cr, ax - ar, 820);
    cairo_line_to(cr, ax - ar, ay);
    setColor(cr, outlineOf(pal::rose));
    cairo_set_line_width(cr, 30);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, ax, ay, ar, kPi, 2 * kPi);
    cairo_line_to(cr, ax + ar, 820);
    cairo_move_to(cr, ax - ar, 820);
    cairo_line_to(cr, ax - ar, ay);
    setColor(cr, mix(pal::rose, pal::white, 0.25));
    cairo_set_line_width(cr, 24);
    cairo_stroke(cr);
    for (int i = 0; i <= 16; ++i) {
        const double a = kPi + kPi * i / 16;
        circlePath(cr, ax + std::cos(a) * ar, ay + std::sin(a) * ar, 7);
        outlined(cr, mix(pal::lemon, pal::white, 0.4), 2);
    }
    for (int s : {-1, 1}) {
        for (int i = 1; i <= 4; ++i) {
            circlePath(cr, ax + s * ar, ay + i * 92, 7);
            outlined(cr, mix(pal::lemon, pal::white, 0.4), 2);
        }
    }
    heartPath(cr, ax, ay - ar, 58);
    outlinedGradient(cr, mix(pal::rose, pal::white, 0.35), pal::deepRose);
    gloss(cr, ax - 10, ay - ar - 10, 10, 6, 0.7);
    // The stage floor and the runway coming towards us, lined with little lights.
    cairo_rectangle(cr, 0, 800, w, h - 800);
    fillGradient(cr, mix(pal::lilac, pal::white, 0.35), mix(pal::lilac, pal::rose, 0.4));
    cairo_move_to(cr, 0, 800);
    cairo_line_to(cr, w, 800);
    setColor(cr, mix(pal::white, pal::lilac, 0.3));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, ax - 90, 800);
    cairo_line_to(cr, ax + 90, 800);
    cairo_line_to(cr, ax + 230, h + 10);
    cairo_line_to(cr, ax - 230, h + 10);
    cairo_close_path(cr);
    outlinedGradient(cr, mix(pal::rose, pal::white, 0.45), mix(pal::rose, pal::white, 0.15));
    for (int s : {-1, 1}) {
        for (int i = 0; i < 6; ++i) {
            const double t = i / 5.0, y = 812 + t * (h - 812 - 10),
                         x = ax + s * (90 + 140 * t + 14);
            circlePath(cr, x, y, 5 + t * 4);
            outlined(cr, pal::lemon, 2);
            glow(cr, x, y, 14 + t * 8, pal::lemon, 0.5);
        }
    }
    // Spotlights from the top corners onto the runway where she stands.
    spotlight(cr, 196, 176, ax - 10, 975, 140);
    spotlight(cr, w - 196, 176, ax + 110, 975, 140);
    lamp(cr, 196, 176, 14);
    lamp(cr, w - 196, 176, -14);
    drapes(cr, w, h);
}

// A big soft background: one pixel per point is enough.
REGISTER_PICTURE_AT("bg_show_dressup.png", 768, 1024, 1.0, drawStage);

Bytes stageScene(BuildContext&) {
    Scene scene("bg_show_dressup.csb");
    Node& root = scene.root();
    root.add(sprite("bg_show_dressup", "bg_show_dressup.png").at(384, 512));
    // Petals start along the top edge, a little above it, from these three points.
    root.add(node("huaban1").at(70, 1050));
    // The scene is 1024 high with y upward, so this middle point starts 46 above the edge and its
    // two neighbours 26.
    root.add(node("huaban2").at(320, 1070));
    root.add(node("huaban3").at(570, 1050));
    return scene.bytes();
}

REGISTER_ASSET("bg_show_dressup.csb", stageScene);

}  // namespace

}  // namespace assetgen::show
