// The make-up room's girl ("makeup.csb"): her face with its ears, the neck and shoulders in a
// salon cape, the ten looks of her eyes, her ten hairstyles and ten sets of earrings and
// necklaces. The make-up layers on the face are in makeup_paint.cpp.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/Makeup.h"
#include "core/Registry.h"
#include "core/Scene.h"
#include "draw/Draw.h"
#include "draw/Girl.h"

namespace assetgen {
namespace makeup {

// Draws the swappable layers of one girl and registers each as a picture. Three lookup functions
// turn a number counted from 1 into a style for eyes, hair or jewellery. The drawing functions
// paint that style in head units, or in a scaled local space for jewellery, and the picture
// wrappers join lookup and drawing inside the box of their layer. The layers share the placement
// kHead and the same face layout, so they line up when stacked. Registration runs during static
// initialisation and only hands over callbacks; the painting happens when those are called.
const EyeStyle& eyeStyle(int n) {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A row too many fails to compile, but a row too few leaves an entry initialised from
    // empty braces without an error.
    static const EyeStyle styles[kEyeCount] = {
        {pal::eye, Sparkle::Round, 2},        {hex(0x3F8ED8), Sparkle::Round, 3},
        {hex(0x2E9E6B), Sparkle::Twinkle, 2}, {hex(0x8A5AD6), Sparkle::Star, 3},
        {hex(0xC98A2E), Sparkle::Twinkle, 2}, {hex(0xD9487D), Sparkle::Heart, 3},
        {hex(0x8A6A3A), Sparkle::Round, 3},   {hex(0x1E9A9A), Sparkle::Star, 2},
        {hex(0x5A7898), Sparkle::Twinkle, 3}, {hex(0xA3245E), Sparkle::Heart, 2},
    };
    // Out-of-range numbers fall back to the nearest end: 0 and negatives give the first row,
    // anything above kEyeCount the last. The -1 turns the number counted from 1 into an array
    // index.
    return styles[std::clamp(n, 1, kEyeCount) - 1];
}

// The flag at the end of a row is partLeft. It goes to the fringe, and for a ponytail it also
// picks the side of the tail: look 6 (true) has it at positive x, look 10 (false) at negative x.
// Numbers are clamped as in eyeStyle.
const HairLook& hairLook(int n) {
    static const HairLook looks[kHairCount] = {
        {HairCut::LongWavy, pal::hair, pal::deepRose, false},
        {HairCut::Pigtails, mix(pal::hair, pal::coral, 0.28), pal::lilac, true},
        {HairCut::Bob, hex(0x3E2A38), pal::rose, true},
        {HairCut::Bun, hex(0xE3B56A), hex(0x3DBFB8), false},
        {HairCut::LongWavy, hex(0xA0522D), pal::coral, true},
        {HairCut::Ponytail, hex(0xF29CC0), pal::lemon, true},
        {HairCut::Bob, hex(0xF0C870), pal::sky, false},
        {HairCut::Pigtails, hex(0x4E3026), pal::rose, false},
        {HairCut::LongWavy, hex(0xB79BE0), pal::lemon, false},
        {HairCut::Ponytail, hex(0x8B4A2B), pal::mint, false},
    };
    return looks[std::clamp(n, 1, kHairCount) - 1];
}

// The second colour is the accent. It paints the earring's stud in each set but the pearl one, and
// some charms use it as well, such as the stems and leaf of the cherries.
const JewelSet& jewelSet(int n) {
    static const JewelSet sets[kJewelCount] = {
        {Motif::Pearl, mix(pal::white, pal::lilac, 0.3), pal::gold},
        {Motif::Heart, pal::deepRose, pal::gold},
        {Motif::Star, pal::lemon, pal::gold},
        {Motif::Flower, pal::rose, pal::lemon},
        {Motif::Drop, hex(0x3DBFB8), pal::gold},
        {Motif::Crystal, hex(0x9A6ADB), pal::white},
        {Motif::Hoop, pal::gold, pal::lemon},
        {Motif::Cherry, hex(0xE0304A), hex(0x5FB36B)},
        {Motif::Moon, pal::sky, pal::white},
        {Motif::Beads, pal::coral, pal::mint},
    };
    return sets[std::clamp(n, 1, kJewelCount) - 1];
}

namespace {

// Bun and ponytail have no hair style of their own in GirlLook, so they borrow the fringe of the
// bob and of the long wavy hair. That suits drawHairFront only; drawHairBack must draw the back of
// these two cuts itself and does not call this for them.
GirlLook girlLook(const HairLook& h) {
    GirlLook l;
    switch (h.cut) {
        case HairCut::LongWavy:
            l.hairStyle = HairStyle::LongWavy;
            break;
        case HairCut::Pigtails:
            l.hairStyle = HairStyle::Pigtails;
            break;
        case HairCut::Bob:
        case HairCut::Bun:
            l.hairStyle = HairStyle::Bob;
            break;
        case HairCut::Ponytail:
            l.hairStyle = HairStyle::LongWavy;
            break;
    }
    l.hair = h.hair;
    l.ribbon = h.ribbon;
    l.partLeft = h.partLeft;
    return l;
}

// The girl of this room: the title's girl with the plum-brown eyes and rose lips.
GirlLook faceLook() {
    // The look does not depend on the chosen hair. The face picture and the cut-out in
    // drawHairPicture both use it, so the hole in the back hair matches the face that shows
    // through it.
    return GirlLook{};
}

// Paints the path the caller has just built, running from a slightly lightened hair colour to a
// darkened one.
void hairFill(cairo_t* cr, const HairLook& h, double ow) {
    outlinedGradient(cr, mix(h.hair, pal::white, 0.14), times(h.hair, 0.85), ow);
}

// The round back of the head, for the cuts whose hair is gathered up.
void backOfHead(cairo_t* cr, const HairLook& h, double ow) {
    // Covers x from -124 to 124 and y from -160 to 76 in head units. Buns and tail are drawn
    // before this shape, so that it hides where they join the head.
    ellipsePath(cr, 0, -42, 124, 118);
    hairFill(cr, h, ow);
}

// A ribbon band wrapped round a lock of hair at (x, y), turned by `degrees`.
void hairTie(cairo_t* cr, double x, double y, double w, double degrees, Rgb c, double ow) {
    cairo_save(cr);
    // Moving comes before turning, so the band turns about its own centre and (x, y) stays that
    // centre whatever the angle.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, degrees * kPi / 180);
    roundRectPath(cr, -w / 2, -7, w, 14, 6);
    outlinedGradient(cr, mix(c, pal::white, 0.3), c, ow);
    gloss(cr, -w * 0.2, -2, w * 0.2, 3, 0.6);
    cairo_restore(cr);
}

}  // namespace

void drawHairBack(cairo_t* cr, const HeadPlacement& at, const HairLook& look) {
    switch (look.cut) {
        case HairCut::LongWavy:
        case HairCut::Pigtails:
        case HairCut::Bob:
            drawHeadBack(cr, at, girlLook(look));
            return;
        case HairCut::Bun: {
            HeadFrame frame(cr, at);
            // Two round buns high on the head, each with a ribbon band at its foot.
            for (int s : {-1, 1}) {
                circlePath(cr, s * 100, -118, 40);
                hairFill(cr, look, frame.ow);
                setColor(cr, outlineOf(look.hair), 0.35);
                cairo_set_line_width(cr, 3);
                // cairo_arc draws a line from the current point if there is one, so the bun's fill
                // has to leave an empty path behind. The arc runs from 198 to 306 degrees, which
                // is the upper side of the bun because y points down.
                cairo_arc(cr, s * 100, -118, 24, kPi * 1.1, kPi * 1.7);
                cairo_stroke(cr);
            }
            backOfHead(cr, look, frame.ow);
            // The ties come last and lie over both the buns and the head. Multiplying the angle by
            // s mirrors the tilt from one side to the other.
            for (int s : {-1, 1}) hairTie(cr, s * 80, -94, 34, s * -40, look.ribbon, frame.ow);
            return;
        }
        case HairCut::Ponytail: {
            HeadFrame frame(cr, at);
            // drawHairFront works out the side by the same rule. Change both together, or the tie
            // will sit on the side without a tail.
            const int s = look.partLeft ? 1 : -1;
            // One long tail from the tie above the ear, curling out at its end.
            cairo_new_sub_path(cr);
            // The outline goes down the outer edge to the tip at (196, 158) and back up the inner
            // edge. Its two ends, (96, -112) and (100, -70), both lie inside the ellipse of
            // backOfHead, so the open root is covered when the head is drawn afterwards.
            cairo_move_to(cr, s * 96, -112);
            cairo_curve_to(cr, s * 200, -120, s * 196, -10, s * 172, 70);
            cairo_curve_to(cr, s * 160, 120, s * 176, 160, s * 196, 158);
            cairo_curve_to(cr, s * 168, 190, s * 126, 160, s * 132, 100);
            cairo_curve_to(cr, s * 138, 40, s * 140, -40, s * 100, -70);
            cairo_close_path(cr);
            hairFill(cr, look, frame.ow);
            setColor(cr, outlineOf(look.hair), 0.35);
            cairo_set_line_width(cr, 3);
            cairo_move_to(cr, s * 150, -60);
            cairo_curve_to(cr, s * 170, 0, s * 150, 60, s * 156, 110);
            cairo_stroke(cr);
            gloss(cr, s * 164, -40, 10, 30, 0.3);
            backOfHead(cr, look, frame.ow);
            return;
        }
    }
}

void drawHairFront(cairo_t* cr, const HeadPlacement& at, const HairLook& look) {
    // The fringe sits higher than the girl's usual one, so the brows and the lids stay free
    // for make-up: it is pressed up towards the crown.
    constexpr double kCrown = -154, kLift = 0.8;
    cairo_save(cr);
    // The squeeze is applied outside the head's own placement, so the crown has to be converted to
    // the outer units first.
    const double crownY = at.y + kCrown * at.scale;
    cairo_translate(cr, 0, crownY);
    // The crown line stays fixed and everything else moves towards it. A point at head y 0 lies
    // 154 below the crown, shrinks to 123.2 below it and so ends up at -30.8.
    cairo_scale(cr, 1, kLift);
    cairo_translate(cr, 0, -crownY);
    drawHeadFront(cr, at, girlLook(look));
    cairo_restore(cr);
    // Drawn after the restore, so the tie is not squeezed with the fringe and still meets the
    // tail, which drawHairBack drew unsqueezed.
    if (look.cut == HairCut::Ponytail) {
        HeadFrame frame(cr, at);
        const int s = look.partLeft ? 1 : -1;
        hairTie(cr, s * 100, -100, 30, s * 70, look.ribbon, frame.ow);
    }
}

namespace {

// The radius is nominal and each shape scales it for itself: the star's points reach 1.3 r, while
// the twinkle pairs a dot of 0.8 r with a small sparkle to its right.
void catchLight(cairo_t* cr, double x, double y, double r, Sparkle sparkle) {
    switch (sparkle) {
        case Sparkle::Round:
            circlePath(cr, x, y, r);
            setColor(cr, pal::white);
            cairo_fill(cr);
            break;
        case Sparkle::Star:
            starPath(cr, x, y, r * 1.3, r * 0.6, 5, 0, 0.3);
            setColor(cr, pal::white);
            cairo_fill(cr);
            break;
        case Sparkle::Heart:
            heartPath(cr, x, y, r * 2.2);
            setColor(cr, pal::white);
            cairo_fill(cr);
            break;
        case Sparkle::Twinkle:
            circlePath(cr, x, y, r * 0.8);
            setColor(cr, pal::white);
            cairo_fill(cr);
            twinkle(cr, x + r * 1.5, y + r * 0.2, r * 0.9, pal::white);
            break;
    }
}

// One open eye over the girl's own: the iris a little larger than hers, the lash line and the
// flicks on her lines, so any of the looks covers the eye painted on the face.
void eye(cairo_t* cr, double cx, double cy, int side, const EyeStyle& st, double ow) {
    // The layout is the one the face uses, so the new eye lands on the painted one. The side, -1
    // or 1, mirrors only the lashes and the lower lid line; iris and lights are the same in both
    // eyes.
    const FaceLayout& f = faceLayout();
    const double rx = f.eyeRx + 1.6, ry = f.eyeRy + 1.6;
    ellipsePath(cr, cx, cy, rx, ry);
    outlinedGradient(cr, times(st.iris, 0.72), mix(st.iris, pal::lilac, 0.45), ow * 0.7);
    ellipsePath(cr, cx, cy + 2, rx * 0.5, ry * 0.55);
    setColor(cr, times(st.iris, 0.5));
    cairo_fill(cr);
    cairo_save(cr);
    ellipsePath(cr, cx, cy, rx, ry);
    // The lower glow is centred at 0.75 ry with a half height of 0.35 ry, so it reaches 1.1 ry and
    // would spill below the iris without this clip. The clip has to end before the lashes, which
    // lie outside the ellipse.
    cairo_clip(cr);
    ellipsePath(cr, cx, cy + ry * 0.75, rx * 0.8, ry * 0.35);
    setColor(cr, mix(st.iris, pal::white, 0.45), 0.6);
    cairo_fill(cr);
    // A thin bright ring inside the rim.
    ellipsePath(cr, cx, cy, rx * 0.8, ry * 0.82);
    setColor(cr, mix(st.iris, pal::white, 0.5), 0.35);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The offset is not multiplied by the side, so both eyes catch the light at their upper left,
    // as from one lamp.
    catchLight(cr, cx - rx * 0.32, cy - ry * 0.36, rx * 0.34, st.sparkle);
    circlePath(cr, cx + rx * 0.38, cy + ry * 0.38, rx * 0.15);
    setColor(cr, pal::white, 0.9);
    cairo_fill(cr);
    // The lash line and its flicks, on the girl's own lines and a little bolder.
    const Rgb lash = times(pal::eye, 0.5);
    setColor(cr, lash);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Drops any leftover path so that the lash stroke holds nothing but the lash line.
    cairo_new_path(cr);
    upperLashPath(cr, cx, cy, side);
    cairo_set_line_width(cr, 6.5);
    cairo_stroke(cr);
    // Flick positions run from 0 to 1: two flicks sit at 0 and 1, three at 0, 0.5 and 1. A count
    // above three would go past the end, as a fourth flick would land at 1.5.
    for (int k = 0; k < st.flicks; ++k) {
        // Three flicks spread over the span of the girl's two.
        lashFlickPath(cr, cx, cy, side, st.flicks == 2 ? k : k * 0.5);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // The lower lid line starts a little towards the nose and ends further out, since the side
    // points away from the middle of the face. It runs just under the iris, near 1.1 ry.
    cairo_move_to(cr, cx - side * rx * 0.35, cy + ry * 1.06);
    cairo_curve_to(cr, cx, cy + ry * 1.14, cx + side * rx * 0.45, cy + ry * 1.08,
                   cx + side * rx * 0.7, cy + ry * 0.96);
    setColor(cr, pal::skinShadow);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

}  // namespace

void drawEyes(cairo_t* cr, const HeadPlacement& at, const EyeStyle& style) {
    HeadFrame frame(cr, at);
    const FaceLayout& f = faceLayout();
    for (int s : {-1, 1}) eye(cr, s * f.eyeDx, f.eyeY, s, style, frame.ow);
}

// ---- jewellery ----

namespace {

void gem(cairo_t* cr, double x, double y, double r, Rgb c, double ow) {
    circlePath(cr, x, y, r);
    outlinedGradient(cr, mix(c, pal::white, 0.45), c, ow);
    gloss(cr, x - r * 0.3, y - r * 0.35, r * 0.4, r * 0.25, 0.8);
}

// (x, y) is the pointed tip, not the centre. The round end is a half circle of radius w / 2 about
// y + 0.7 h, so the full height is 0.7 h + 0.5 w rather than h.
void dropPath(cairo_t* cr, double x, double y, double w, double h) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + w * 0.2, y + h * 0.3, x + w * 0.5, y + h * 0.5, x + w * 0.5,
                   y + h * 0.7);
    cairo_arc(cr, x, y + h * 0.7, w * 0.5, 0, kPi);
    cairo_curve_to(cr, x - w * 0.5, y + h * 0.5, x - w * 0.2, y + h * 0.3, x, y);
    cairo_close_path(cr);
}

void moonPath(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, kPi * 0.3, kPi * 1.7);
    // Runs backwards along a smaller circle shifted to the right, which hollows out the disc and
    // leaves a crescent open to the right. At its thickest, on the left, it spans from -r to -0.27
    // r. Cairo joins the two arcs with short straight pieces at the horns.
    cairo_arc_negative(cr, x + r * 0.55, y - r * 0.1, r * 0.82, kPi * 1.55, kPi * 0.45);
    cairo_close_path(cr);
}

// The charm of a set, centred at (x, y) in units of `r` (about its radius).
void charm(cairo_t* cr, double x, double y, double r, const JewelSet& j, double ow) {
    // The radius is only a guide to the space a charm takes: the crystal reaches 1.2 r up and
    // down, and the hoop's coloured ring ends at 1.2 r + 0.275 r = 1.475 r.
    switch (j.motif) {
        case Motif::Pearl:
            gem(cr, x, y, r * 0.8, j.main, ow);
            break;
        case Motif::Heart:
            heartPath(cr, x, y, r * 2.1);
            outlinedGradient(cr, mix(j.main, pal::white, 0.4), j.main, ow);
            gloss(cr, x - r * 0.4, y - r * 0.35, r * 0.35, r * 0.22, 0.8);
            break;
        case Motif::Star:
            starPath(cr, x, y, r * 1.1, r * 0.5, 5, 0, 0.3);
            outlinedGradient(cr, mix(j.main, pal::white, 0.4), j.accent, ow);
            break;
        case Motif::Flower:
            flower(cr, x, y, r, j.main, j.accent);
            break;
        case Motif::Drop:
            // The tip is raised by r to centre the drop roughly on y: it runs from y - r down to y
            // + 1.24 r.
            dropPath(cr, x, y - r, r * 1.4, r * 2.2);
            outlinedGradient(cr, mix(j.main, pal::white, 0.45), j.main, ow);
            gloss(cr, x - r * 0.2, y + r * 0.1, r * 0.25, r * 0.4, 0.8);
            break;
        case Motif::Crystal: {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, x, y - r * 1.2);
            cairo_line_to(cr, x + r * 0.8, y - r * 0.2);
            cairo_line_to(cr, x, y + r * 1.2);
            cairo_line_to(cr, x - r * 0.8, y - r * 0.2);
            cairo_close_path(cr);
            outlinedGradient(cr, mix(j.main, pal::white, 0.5), j.main, ow);
            cairo_move_to(cr, x - r * 0.8, y - r * 0.2);
            cairo_line_to(cr, x + r * 0.8, y - r * 0.2);
            setColor(cr, pal::white, 0.6);
            cairo_set_line_width(cr, ow * 0.6);
            cairo_stroke(cr);
            break;
        }
        case Motif::Hoop:
            circlePath(cr, x, y, r * 1.2);
            setColor(cr, outlineOf(j.main));
            // The ring is stroked twice, first wider in the outline colour and then in its own.
            // The difference of 2 ow leaves a rim of ow on both the inside and the outside. The
            // circle is built again because cairo_stroke clears the path.
            cairo_set_line_width(cr, r * 0.55 + ow * 2);
            cairo_stroke(cr);
            circlePath(cr, x, y, r * 1.2);
            setColor(cr, j.main);
            cairo_set_line_width(cr, r * 0.55);
            cairo_stroke(cr);
            cairo_arc(cr, x, y, r * 1.2, kPi * 1.1, kPi * 1.4);
            setColor(cr, pal::white, 0.7);
            cairo_set_line_width(cr, r * 0.2);
            cairo_stroke(cr);
            break;
        case Motif::Cherry:
            setColor(cr, outlineOf(j.accent));
            cairo_set_line_width(cr, ow * 1.2);
            // Stems first, so the cherries cover their lower ends. Both stems meet at (x + 0.1 r,
            // y - 1.3 r), which is also where the leaf is attached.
            cairo_move_to(cr, x - r * 0.6, y + r * 0.2);
            cairo_curve_to(cr, x - r * 0.5, y - r * 0.6, x, y - r * 1.1, x + r * 0.1, y - r * 1.3);
            cairo_move_to(cr, x + r * 0.6, y + r * 0.3);
            cairo_curve_to(cr, x + r * 0.5, y - r * 0.5, x + r * 0.2, y - r * 1.0, x + r * 0.1,
                           y - r * 1.3);
            cairo_stroke(cr);
            petalPath(cr, x + r * 0.1, y - r * 1.3, r * 0.9, r * 0.45, 60);
            outlined(cr, j.accent, ow * 0.7);
            gem(cr, x - r * 0.6, y + r * 0.5, r * 0.55, j.main, ow);
            gem(cr, x + r * 0.6, y + r * 0.6, r * 0.55, j.main, ow);
            break;
        case Motif::Moon:
            moonPath(cr, x, y, r);
            outlinedGradient(cr, mix(j.main, pal::white, 0.5), j.main, ow);
            twinkle(cr, x + r * 0.7, y - r * 0.6, r * 0.4, pal::lemon);
            break;
        case Motif::Beads: {
            const Rgb beads[3] = {j.main, j.accent, pal::lemon};
            // The beads are 0.9 r apart with a radius of 0.45 r, so neighbours just touch; the
            // string spans 1.35 r above and below y.
            for (int i = 0; i < 3; ++i)
                gem(cr, x, y - r * 0.9 + i * r * 0.9, r * 0.45, beads[i], ow);
            break;
        }
    }
}

}  // namespace

// (x, y) is the point on the lobe where the stud sits; the rest hangs below it in local units
// multiplied by s.
void drawEarring(cairo_t* cr, double x, double y, double s, const JewelSet& j) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    // Dividing by s cancels the scaling, so the outline keeps its thickness at any size. This
    // needs s to be non-zero.
    const double ow = kOutline / s * 0.7;
    // A gold stud on the lobe, then the charm below it (the hoop and the pearl sit close).
    gem(cr, 0, 0, 4, j.motif == Motif::Pearl ? j.main : j.accent, ow);
    switch (j.motif) {
        case Motif::Pearl:
            gem(cr, 0, 14, 9, j.main, ow);
            break;
        case Motif::Hoop:
            // The hoop's radius is 1.2 * 11 = 13.2, so its top is at 16 - 13.2 = 2.8, within the
            // stud's radius of 4. That makes it hang from the stud without a wire.
            charm(cr, 0, 16, 11, j, ow);
            break;
        default:
            setColor(cr, outlineOf(pal::gold));
            cairo_set_line_width(cr, 1.6);
            cairo_move_to(cr, 0, 3);
            cairo_line_to(cr, 0, 10);
            cairo_stroke(cr);
            // The charm's nominal top, 20 - 10 = 10, is where the wire ends. Moving or resizing it
            // means changing the wire too.
            charm(cr, 0, 20, 10, j, ow);
            break;
    }
    cairo_restore(cr);
}

// (x, y) is the lowest point of the chain, in the middle; the charm hangs below it.
void drawNecklace(cairo_t* cr, double x, double y, double s, const JewelSet& j) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    const double ow = kOutline / s * 0.7;
    // The chain hangs from the sides of the neck in a soft curve down to the charm.
    auto chainAt = [](double t, double& px, double& py) {  // t from -1 to 1
        px = t * 30;
        // A parabola: -22 at both ends, 0 in the middle and -5.5 at t = 0.5.
        py = -22 + 22 * (1 - t * t);
    };
    if (j.motif == Motif::Pearl || j.motif == Motif::Beads) {
        const Rgb beads[3] = {j.main, j.accent, pal::lemon};
        // Fifteen beads, with the middle one at i = 0. They are about 4.3 apart across but more
        // than 8 wide, so each overlaps the one before it. Dividing by 7.0 matters, as
        // whole-number division would give 0 for all but the end beads.
        for (int i = -7; i <= 7; ++i) {
            double px, py;
            chainAt(i / 7.0, px, py);
            gem(cr, px, py, j.motif == Motif::Pearl ? 4.2 : 4.6,
                j.motif == Motif::Pearl ? j.main : beads[(i + 7) % 3], ow);
        }
        // Comes after the row, so the pendant lies on top of it. The bead necklace has no pendant.
        if (j.motif == Motif::Pearl) gem(cr, 0, 9, 7.5, j.main, ow);
    } else {
        cairo_new_path(cr);
        for (int i = -20; i <= 20; ++i) {
            double px, py;
            chainAt(i / 20.0, px, py);
            if (i == -20)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
        }
        // Stroking clears the path, so a copy is kept for the second, narrower stroke that turns
        // the first into a rim. The copy belongs to this function and is freed below.
        cairo_path_t* chain = cairo_copy_path(cr);
        setColor(cr, outlineOf(pal::gold));
        cairo_set_line_width(cr, 3.4);
        cairo_stroke(cr);
        cairo_append_path(cr, chain);
        setColor(cr, pal::gold);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        cairo_path_destroy(chain);
        if (j.motif == Motif::Hoop) {
            circlePath(cr, 0, 13, 10);
            setColor(cr, outlineOf(j.main));
            cairo_set_line_width(cr, 7);
            cairo_stroke(cr);
            circlePath(cr, 0, 13, 10);
            setColor(cr, j.main);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            // The ring's top is at 13 - 10 = 3, so this gem, reaching from -1 to 9, covers the
            // spot where the ring meets the chain.
            gem(cr, 0, 4, 5, pal::deepRose, ow);
        } else {
            charm(cr, 0, 13, 12, j, ow);
        }
    }
    cairo_restore(cr);
}

namespace {

// ---- the girl's pictures ----

// Neck and shoulders under a salon cape with a frilled white collar, in head units.
void body(cairo_t* cr) {
    // The pieces are painted from back to front: neck and shoulders, the cape over them, then
    // collar, bow and hearts.
    HeadFrame frame(cr, kHead);
    const double ow = frame.ow;
    drawNeckAndShoulders(cr,
                         {.neckSide = {{{30, 80}, {30, 120}, {34, 140}, {40, 156}}},
                          .chinShade = {120, 32, 10},
                          .shoulderLine = {{{40, 146}, {100, 150}, {150, 164}, {164, 226}}},
                          .bottom = {172, 330}},
                         ow);
    // The cape, with a round neckline a little below the collarbones.
    const Rgb cape = mix(pal::rose, pal::white, 0.35);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -170, 196);
    cairo_curve_to(cr, -140, 170, -90, 162, -56, 168);
    cairo_curve_to(cr, -30, 190, 30, 190, 56, 168);
    cairo_curve_to(cr, 90, 162, 140, 170, 170, 196);
    cairo_line_to(cr, 182, 334);
    cairo_line_to(cr, -182, 334);
    cairo_close_path(cr);
    outlinedGradient(cr, mix(cape, pal::white, 0.3), cape, ow);
    // A round white collar: two flaps meeting under the chin, with a little bow.
    for (int sd : {-1, 1}) {
        // Starts a separate outline for each flap, so no line joins the two. They meet at (0,
        // 188), where the bow is placed to cover the joint.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, sd * 58, 168);
        cairo_curve_to(cr, sd * 70, 186, sd * 56, 208, sd * 30, 206);
        cairo_curve_to(cr, sd * 14, 205, sd * 4, 198, 0, 188);
        cairo_curve_to(cr, sd * 24, 186, sd * 44, 180, sd * 58, 168);
        cairo_close_path(cr);
    }
    outlinedWith(cr, pal::white, outlineOf(pal::rose), ow * 0.8);
    heartPath(cr, 0, 192, 16);
    outlined(cr, pal::deepRose, ow * 0.7);
    // Little hearts on the cape and one highlight.
    for (int i = 0; i < 4; ++i) {
        // The hearts fall at x -105, -35, 35 and 105, at heights alternating between 250 and 274.
        heartPath(cr, -105 + i * 70, 250 + (i % 2) * 24, 16);
        setColor(cr, pal::white, 0.7);
        cairo_fill(cr);
    }
    gloss(cr, -100, 210, 34, 12, 0.35);
}

void drawBody(Canvas& c) {
    // The same body function also cuts the back hair in drawHairPicture, so a change to its
    // outline changes the hair pictures too.
    inBox(c.cr, bodyBox(), body);
}

void drawFacePicture(Canvas& c) {
    inBox(c.cr, faceBox(), [](cairo_t* cr) { drawFace(cr, kHead, faceLook()); });
}

void drawEyesPicture(Canvas& c, int n) {
    inBox(c.cr, eyesBox(), [n](cairo_t* cr) { drawEyes(cr, kHead, eyeStyle(n)); });
}

// The hair over the face: the back hair with the face and the shoulders cut out of it (it
// lies behind them), and the fringe in front.
void drawHairPicture(Canvas& c, int n) {
    const HairLook& look = hairLook(n);
    // Capturing by reference is fine here because the look lives in a static table.
    inBox(c.cr, hairBox(), [&look](cairo_t* cr) {
        // The outer group collects the hair on an empty layer, so the erasing below touches only
        // the hair and not what the canvas already holds.
        cairo_push_group(cr);
        drawHairBack(cr, kHead, look);
        // The inner group holds the face and body purely as a stencil; they never appear in the
        // picture themselves.
        cairo_push_group(cr);
        drawFace(cr, kHead, faceLook());
        body(cr);
        cairo_pattern_t* cut = cairo_pop_group(cr);
        // This operator removes what is already there in proportion to the source's alpha: a
        // stencil alpha of 1 clears the hair, 0.5 leaves half of it. The colour set next does not
        // matter, only that it is opaque.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        setColor(cr, pal::white);
        cairo_mask(cr, cut);
        cairo_pattern_destroy(cut);
        // Has to be reset before the fringe is drawn, or the fringe would erase instead of paint.
        // Drawn after the cut, the fringe stays whole over the forehead.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        drawHairFront(cr, kHead, look);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    });
}

// Both earrings, hanging from the ear lobes.
void drawEarringPicture(Canvas& c, int n) {
    inBox(c.cr, earringBox(), [n](cairo_t* cr) {
        const FaceLayout& f = faceLayout();
        for (int s : {-1, 1}) {
            // drawEarring scales itself and opens no HeadFrame, so the lobe point is converted
            // from head units first. Only its position is mirrored; the charm faces the same way
            // on both sides.
            drawEarring(cr, hx(s * (f.earDx + 2)), hy(f.earY + 22), kHead.scale, jewelSet(n));
        }
    });
}

void drawNecklacePicture(Canvas& c, int n) {
    // At this scale the chain's ends come to (-30, 126) and (30, 126) in head units, at the sides
    // of the neck that body draws from x = 30.
    inBox(c.cr, necklaceBox(),
          [n](cairo_t* cr) { drawNecklace(cr, hx(0), hy(148), kHead.scale, jewelSet(n)); });
}

REGISTER_PICTURE_AT("face_makeup.png", faceBox().w, faceBox().h, 1.0, drawFacePicture);
REGISTER_PICTURE_AT("body_makeup.png", bodyBox().w, bodyBox().h, 1.0, drawBody);
// The empty picture that takes off the earrings or the necklace.
REGISTER_PICTURE_AT("touming.png", 4, 4, 1.0, [](Canvas&) {});

// Ten of each, registered in a loop at start-up.
[[maybe_unused]] const bool kRegistered = [] {
    Registry& r = Registry::instance();
    // Counts from 1 because the number serves both as the picture's file name and as the argument
    // of the lookup function.
    for (int n = 1; n <= kEyeCount; ++n) {
        r.addPicture(
            "eye" + std::to_string(n) + ".png", eyesBox().w, eyesBox().h, 1.0,
            [n](Canvas& c) { drawEyesPicture(c, n); }, __FILE__);
    }
    for (int n = 1; n <= kHairCount; ++n) {
        // The layout in makeup_paint.cpp refers to "eye1.png" and "hair5_makeup.png" by name, so a
        // new naming scheme has to be carried over there.
        r.addPicture(
            "hair" + std::to_string(n) + "_makeup.png", hairBox().w, hairBox().h, 1.0,
            [n](Canvas& c) { drawHairPicture(c, n); }, __FILE__);
    }
    for (int n = 1; n <= kJewelCount; ++n) {
        r.addPicture(
            "earring" + std::to_string(n) + "_makeup.png", earringBox().w, earringBox().h, 1.0,
            [n](Canvas& c) { drawEarringPicture(c, n); }, __FILE__);
        r.addPicture(
            "necklace" + std::to_string(n) + "_makeup.png", necklaceBox().w, necklaceBox().h, 1.0,
            [n](Canvas& c) { drawNecklacePicture(c, n); }, __FILE__);
    }
    // The value only gives the constant something to be initialised with; the registering is the
    // side effect that counts.
    return true;
}();

}  // namespace
}  // namespace makeup
}  // namespace assetgen
