// The dress-up room's ten hairstyles ("hair1_dressup.png" ... "hair10_dressup.png") and their list
// pictures ("_hair1_dressup.png" ...).
//
// A hairstyle is one picture over the face, so it is drawn in three steps: the hair behind the
// head, then the face, ears, neck and body are cut out of it (the hair seems to fall behind
// them), then the pieces in front (fringe, locks over the shoulders, braids, bows).
#include <cmath>

#include "art/DressupFigure.h"
#include "draw/Draw.h"

namespace assetgen::dressup {

namespace {

// Paints ten hairstyles by number, each built from small shape functions that share one palette
// and one coordinate system: head units, with y growing downward and s = -1 or 1 mirroring a piece
// to either side. drawHair is the entry point. It moves the origin to kFaceY and runs backOf,
// cutOut and frontOf inside one cairo group, in that order, since the erasing step must reach the
// back hair but not the pieces in front. styleOf, backOf and frontOf switch on the same number, so
// a new style needs a case in each. The static initialiser near the end registers the full-size
// and list pictures, and both of those end in drawHair.
struct HairColours {
    // A style names just these two colours. The hair tones below all derive from base, while
    // accent goes to ornaments such as bands, bows and clips.
    Rgb base, accent;
    Rgb top() const { return mix(base, pal::white, 0.18); }
    Rgb shade() const { return times(base, 0.84); }
    Rgb line() const { return outlineOf(base); }
};

// Paints the path the caller has just built, so the shape must be complete before this call.
void hairFill(cairo_t* cr, const HairColours& h, double ow) {
    outlinedGradient(cr, h.top(), h.shade(), ow);
}

// Soft strand lines inside a lock.
void strands(cairo_t* cr, const HairColours& h, const std::vector<std::array<double, 8>>& curves) {
    setColor(cr, h.line(), 0.35);
    // Width, cap and colour are not restored afterwards. Code that strokes after calling this must
    // set its own width and colour, and inherits the round cap unless it changes it.
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Each row is one Bezier curve: start point, two control points, end point, as x, y pairs.
    // Coordinates are absolute, so a lock on the other side needs its x values negated by the
    // caller.
    for (const auto& k : curves) {
        cairo_move_to(cr, k[0], k[1]);
        cairo_curve_to(cr, k[2], k[3], k[4], k[5], k[6], k[7]);
        cairo_stroke(cr);
    }
}

// One band of shine across the crown.
void crownShine(cairo_t* cr, double r = 96, double cy = -40) {
    // cairo_arc draws a line from the current point to the start of the arc, so a leftover point
    // would add a stray stroke.
    cairo_new_path(cr);
    // With y downward, angles between pi and 1.5 pi lie at the upper left. With the default radius
    // and centre the band runs from about (-84, -86) to (-24, -133).
    cairo_arc(cr, 0, cy, r, kPi * 1.16, kPi * 1.42);
    setColor(cr, pal::white, 0.32);
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// ---- cutting the face and the body out of the hair behind them (head units) ----

void cutOut(cairo_t* cr, double ow) {
    cairo_save(cr);
    // CLEAR erases whatever the current target holds, so this relies on the group opened in
    // drawHair. Without it the hole would also go through anything painted earlier, such as the
    // bust in a list picture.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    faceOutlinePath(cr);
    for (int s : {-1, 1}) earPath(cr, s);
    // A stroke is centred on its path, so a width of 2 * ow widens the hole by ow all round. The
    // preserve variant keeps the path for the fill that removes the inside.
    cairo_set_line_width(cr, 2 * ow);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    // The neck, the torso and the arms, as the body picture draws them (figure units less the
    // face height), with room for puffed sleeves at the shoulders.
    cairo_translate(cr, 0, -kFaceY);
    // The neck in drawBody is 34 wide from y 262 to 320. This cut adds ow on each side and runs
    // down to 342, overlapping the torso cut that starts at 300, so no strip of hair is left
    // between them.
    roundRectPath(cr, -17 - ow, 262, 34 + 2 * ow, 80, 12);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -18, 300);
    // The neck-to-shoulder curve repeats the one in drawBody, so a change to the shoulders there
    // must be made here too. Below the shoulder the cut widens to 104 each side, well outside the
    // torso.
    cairo_curve_to(cr, -34, 312, -52, 314, -60, 330);
    cairo_line_to(cr, -92, 404);
    cairo_line_to(cr, -104, 520);
    cairo_line_to(cr, -104, 680);
    cairo_line_to(cr, 104, 680);
    cairo_line_to(cr, 104, 520);
    cairo_line_to(cr, 92, 404);
    cairo_line_to(cr, 60, 330);
    cairo_curve_to(cr, 52, 314, 34, 312, 18, 300);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 2 * ow);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    for (int s : {-1, 1}) {
        circlePath(cr, s * 56.0, 335, 23);
        cairo_fill(cr);
        // Shoulder (54, 330) and elbow (88, 404) are the points used by arm in the body drawing.
        // From the elbow the cut goes on almost straight down instead of bending in to the hands.
        cairo_move_to(cr, s * 54.0, 330);
        cairo_line_to(cr, s * 88.0, 404);
        cairo_line_to(cr, s * 90.0, 520);
        // The upper arm is 25 wide plus an outline of ow on each side; the last 2 gives one more
        // unit of clearance per side.
        cairo_set_line_width(cr, 25 + 2 * ow + 2);
        cairo_stroke(cr);
    }
    // Brings back the normal operator and the head origin. Without this the front pieces would
    // erase instead of paint, and would sit in the wrong place.
    cairo_restore(cr);
}

// ---- hair behind the head ----

void longStraightBack(cairo_t* cr, const HairColours& h, double ow, double bottom) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, -164);
    cairo_curve_to(cr, 122, -164, 152, -80, 150, 10);
    cairo_line_to(cr, 152, bottom - 16);
    // The sides stop 16 above bottom and the curve dips slightly below it to round the corner.
    // Style 1 passes 282, so the sides end at 266 and the strands at 262. The strands' second
    // control point is fixed at y 180, so a much smaller bottom would fold them back on
    // themselves.
    cairo_curve_to(cr, 152, bottom + 2, 136, bottom + 6, 120, bottom);
    cairo_line_to(cr, -120, bottom);
    cairo_curve_to(cr, -136, bottom + 6, -152, bottom + 2, -152, bottom - 16);
    cairo_line_to(cr, -150, 10);
    cairo_curve_to(cr, -152, -80, -122, -164, 0, -164);
    cairo_close_path(cr);
    hairFill(cr, h, ow);
    strands(cr, h,
            {{{128, 60, 134, 120, 132, 180, 136, bottom - 20}},
             {{-128, 60, -134, 120, -132, 180, -136, bottom - 20}}});
}

// The outline goes down the right side and back up the left with the same points negated in
// reverse order. Edit the two halves as pairs to keep the hair symmetrical.
void longWavyBack(cairo_t* cr, const HairColours& h, double ow) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, -164);
    cairo_curve_to(cr, 124, -164, 154, -60, 148, 40);
    cairo_curve_to(cr, 144, 120, 178, 170, 160, 236);
    cairo_curve_to(cr, 150, 270, 118, 282, 100, 262);
    cairo_line_to(cr, -100, 262);
    cairo_curve_to(cr, -118, 282, -150, 270, -160, 236);
    cairo_curve_to(cr, -178, 170, -144, 120, -148, 40);
    cairo_curve_to(cr, -154, -60, -124, -164, 0, -164);
    cairo_close_path(cr);
    hairFill(cr, h, ow);
    strands(
        cr, h,
        {{{132, 70, 146, 130, 122, 176, 136, 232}}, {{-132, 70, -146, 130, -122, 176, -136, 232}}});
}

// Follows the same mirrored scheme, but the ends turn inward near y 106, leaving the shoulders
// free.
void bobBack(cairo_t* cr, const HairColours& h, double ow) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, -164);
    cairo_curve_to(cr, 128, -164, 154, -60, 148, 30);
    cairo_curve_to(cr, 146, 84, 136, 110, 108, 106);
    cairo_curve_to(cr, 60, 100, -60, 100, -108, 106);
    cairo_curve_to(cr, -136, 110, -146, 84, -148, 30);
    cairo_curve_to(cr, -154, -60, -128, -164, 0, -164);
    cairo_close_path(cr);
    hairFill(cr, h, ow);
}

// A plain ellipse hugging the head, for the styles whose length comes from a separate piece:
// tails, buns, ponytail or braid.
void capBack(cairo_t* cr, const HairColours& h, double ow) {
    ellipsePath(cr, 0, -38, 130, 128);
    hairFill(cr, h, ow);
}

// ---- fringes (the crown and the hair over the forehead and temples) ----

enum class Fringe { Scallop, Blunt, Side, Curtain };

// The outer edge is common to all kinds: from the left temple (-117, 38) over the crown at y -156
// to the right temple (117, 38). Each case then draws the lower edge from right to left and must
// end at (-117, 38), or closing the path adds a straight edge across the temple.
void fringePath(cairo_t* cr, Fringe kind) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -117, 38);
    cairo_curve_to(cr, -133, -46, -104, -154, 0, -156);
    cairo_curve_to(cr, 104, -154, 133, -46, 117, 38);
    switch (kind) {
        case Fringe::Scallop:  // the girl's own locks
            // Continues from the right temple, and the curve after it starts wherever this edge
            // ends, so the two have to stay in this order.
            scallopedFringeEdge(cr);
            cairo_curve_to(cr, -98, -8, -104, 18, -117, 38);
            break;
        case Fringe::Blunt:
            cairo_curve_to(cr, 106, 16, 100, -14, 96, -40);
            cairo_curve_to(cr, 60, -32, -60, -32, -96, -40);
            cairo_curve_to(cr, -100, -14, -106, 16, -117, 38);
            break;
        // The edge starts low at the right temple and climbs to (-8, -72), so the hair reads as
        // parted on the left and swept to the right. Mirroring swaps the sides.
        case Fringe::Side:
            cairo_curve_to(cr, 106, 16, 100, -6, 95, -22);
            cairo_curve_to(cr, 70, -28, 30, -46, -8, -72);
            cairo_curve_to(cr, -40, -86, -70, -72, -92, -40);
            cairo_curve_to(cr, -100, -16, -106, 14, -117, 38);
            break;
        case Fringe::Curtain:
            cairo_curve_to(cr, 106, 16, 100, -8, 96, -24);
            // The two halves meet high at (4, -114), which opens the forehead in the middle and
            // leaves 42 units of hair up to the crown at -156.
            cairo_curve_to(cr, 70, -40, 30, -70, 4, -114);
            cairo_curve_to(cr, -30, -70, -70, -40, -96, -24);
            cairo_curve_to(cr, -100, -8, -106, 16, -117, 38);
            break;
    }
    cairo_close_path(cr);
}

void fringe(cairo_t* cr, Fringe kind, const HairColours& h, double ow, bool mirror = false) {
    cairo_save(cr);
    // Flipping the axis turns the strands and the shine along with the shape, so no second set of
    // coordinates is needed. The restore at the end keeps the flip from reaching the ornaments
    // drawn next.
    if (mirror) cairo_scale(cr, -1, 1);
    fringePath(cr, kind);
    outlinedGradient(cr, h.top(), times(h.base, 0.9), ow);
    // The strand ends are placed by hand to suit each lower edge. For Blunt the edge passes y -34
    // at the middle and the middle strand stops at -38, so moving an edge in fringePath means
    // moving its strands here.
    switch (kind) {
        case Fringe::Scallop:
            strands(cr, h, {{{-34, -150, -30, -110, -10, -80, 4, -52}}});
            break;
        case Fringe::Blunt:
            strands(cr, h,
                    {{{-50, -120, -52, -90, -54, -60, -56, -40}},
                     {{0, -130, 0, -100, 0, -70, 0, -38}},
                     {{50, -120, 52, -90, 54, -60, 56, -40}}});
            break;
        case Fringe::Side:
            strands(cr, h,
                    {{{-30, -148, 0, -110, 40, -70, 90, -30}},
                     {{-60, -130, -30, -100, 10, -70, 60, -40}}});
            break;
        case Fringe::Curtain:
            strands(cr, h,
                    {{{4, -150, 4, -140, 4, -128, 4, -116}},
                     {{10, -120, 40, -80, 70, -50, 94, -30}},
                     {{-10, -120, -40, -80, -70, -50, -94, -30}}});
            break;
    }
    crownShine(cr);
    cairo_restore(cr);
}

// ---- pieces in front ----

// A lock from behind the ear over the front of the shoulder, side s, ending at `length`.
void frontLock(cairo_t* cr, int s, const HairColours& h, double ow, double length, bool wavy) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, s * 92.0, 20);
    cairo_curve_to(cr, s * 110.0, 14, s * 128.0, 30, s * 126.0, 80);
    // The inner edge of the wavy lock has a fixed joint at y 196 and a control point at length -
    // 40. At 236, the shortest length used, both are at 196; a smaller length would push the
    // control point above the joint and kink the edge.
    if (wavy) {
        cairo_curve_to(cr, s * 124.0, 130, s * 104.0, 160, s * 114.0, 200);
        cairo_curve_to(cr, s * 122.0, length - 24, s * 112.0, length, s * 98.0, length + 4);
        cairo_curve_to(cr, s * 86.0, length - 12, s * 94.0, length - 40, s * 90.0, 196);
        cairo_curve_to(cr, s * 82.0, 150, s * 98.0, 110, s * 90.0, 60);
    } else {
        cairo_curve_to(cr, s * 124.0, 140, s * 120.0, length - 30, s * 118.0, length);
        cairo_curve_to(cr, s * 108.0, length + 6, s * 96.0, length + 6, s * 88.0, length);
        cairo_curve_to(cr, s * 90.0, length - 60, s * 94.0, 120, s * 90.0, 60);
    }
    cairo_close_path(cr);
    hairFill(cr, h, ow);
    strands(cr, h, {{{s * 108.0, 40, s * 116.0, 100, s * 102.0, 150, s * 106.0, length - 20}}});
}

// The ears show through every lock in front of them; only the fringe's sides go over their tops.
void clearEars(cairo_t* cr, double ow) {
    cairo_save(cr);
    // Erases from the same group as cutOut, including any lock already painted there. It must
    // therefore run after frontLock and before fringe, which would otherwise lose its sides over
    // the ears.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int s : {-1, 1}) earPath(cr, s);
    cairo_set_line_width(cr, 2 * ow);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void headband(cairo_t* cr, Rgb c, double ow) {
    cairo_new_path(cr);
    cairo_arc(cr, 0, -30, 128, kPi * 1.08, kPi * 1.92);
    setColor(cr, outlineOf(c));
    // The outline is a wider stroke of the same arc laid underneath, so ow shows on each side of
    // the 18-unit band. The arc ends near (-124, -62) and (124, -62) and peaks at y -158.
    cairo_set_line_width(cr, 18 + 2 * ow);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The arc has to be built again because cairo_stroke empties the path.
    cairo_arc(cr, 0, -30, 128, kPi * 1.08, kPi * 1.92);
    setColor(cr, c);
    cairo_set_line_width(cr, 18);
    cairo_stroke(cr);
    cairo_arc(cr, 0, -34, 128, kPi * 1.2, kPi * 1.45);
    setColor(cr, pal::white, 0.45);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void twinTail(cairo_t* cr, int s, const HairColours& h, double ow) {
    cairo_new_sub_path(cr);
    // The root lies at the side of the head, between y -70 and -30. The fringe and the bow in
    // frontOf are painted later and cover it.
    cairo_move_to(cr, s * 110.0, -70);
    cairo_curve_to(cr, s * 196.0, -60, s * 200.0, 40, s * 176.0, 118);
    cairo_curve_to(cr, s * 164.0, 160, s * 178.0, 192, s * 196.0, 190);
    cairo_curve_to(cr, s * 166.0, 218, s * 124.0, 184, s * 134.0, 126);
    cairo_curve_to(cr, s * 142.0, 64, s * 124.0, 4, s * 104.0, -30);
    cairo_close_path(cr);
    hairFill(cr, h, ow);
    strands(cr, h, {{{s * 140.0, -40, s * 176.0, 10, s * 170.0, 80, s * 156.0, 140}}});
    gloss(cr, s * 166, -10, 10, 28, 0.3);
}

// All the details scale with r except the stroke widths, so the same code serves the big top knot
// (58) and the side buns (46).
void bun(cairo_t* cr, double x, double y, double r, const HairColours& h, double ow) {
    circlePath(cr, x, y, r);
    hairFill(cr, h, ow);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r * 0.6, kPi * 0.9, kPi * 1.7);
    setColor(cr, h.line(), 0.35);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    gloss(cr, x - r * 0.3, y - r * 0.4, r * 0.3, r * 0.16, 0.45);
}

void scrunchie(cairo_t* cr, double x, double y, double w, Rgb c, double ow, double degrees) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, degrees * kPi / 180);
    // The centres are 0.26 w apart and the radius is 0.2 w, so neighbours overlap into one ruffle.
    // The whole is wider than w: for w = 52 the outer centres are at -20.3 and 20.3 and the radius
    // is 10.4, about 61 across.
    for (int i = 0; i < 4; ++i) circlePath(cr, (i - 1.5) * w * 0.26, 0, w * 0.2);
    outlined(cr, c, ow);
    gloss(cr, -w * 0.2, -w * 0.08, w * 0.14, w * 0.06, 0.5);
    cairo_restore(cr);
}

void tiara(cairo_t* cr, double ow) {
    const Rgb gold = pal::gold;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -70, -112);
    cairo_curve_to(cr, -40, -124, 40, -124, 70, -112);
    cairo_line_to(cr, 62, -136);
    cairo_line_to(cr, 36, -126);
    // The points at x 18 and -18 lie on the straight edges up to the peak, so they add no corner.
    // The peak at -174 stands 18 above the top of the fringe.
    cairo_line_to(cr, 18, -150);
    cairo_line_to(cr, 0, -174);
    cairo_line_to(cr, -18, -150);
    cairo_line_to(cr, -36, -126);
    cairo_line_to(cr, -62, -136);
    cairo_close_path(cr);
    outlinedGradient(cr, mix(gold, pal::white, 0.45), gold, ow);
    circlePath(cr, 0, -136, 11);
    // Outlines on the stones are thinner than ow, which would take up too much of such small
    // circles.
    outlined(cr, pal::deepRose, ow * 0.7);
    for (int s : {-1, 1}) {
        circlePath(cr, s * 34.0, -124, 7);
        outlined(cr, pal::sky, ow * 0.6);
    }
    gloss(cr, -4, -140, 5, 3, 0.8);
}

void starClip(cairo_t* cr, double x, double y, double r, double ow, double degrees) {
    starPath(cr, x, y, r, r * 0.5, 5, degrees, 0.3);
    outlinedGradient(cr, mix(pal::lemon, pal::white, 0.4), pal::gold, ow * 0.8);
    gloss(cr, x - r * 0.2, y - r * 0.25, r * 0.3, r * 0.15, 0.6);
}

// Takes no ow, so unlike the other ornaments it does not follow the outline width given to
// drawHair.
void flowerClip(cairo_t* cr, double x, double y, double r, Rgb c) {
    flower(cr, x, y, r, c, pal::lemon);
}

// A braid over the front of the shoulder on side s, from behind the ear to its ribbon.
void braid(cairo_t* cr, int s, const HairColours& h, double ow, Rgb ribbon) {
    struct Knot {
        double x, y, r;
    };
    // Listed from the ear down. Radii shrink by 1 and the vertical steps by 2 (34, 32, 30 and so
    // on to 24), so the braid tapers while neighbouring knots still overlap.
    const Knot knots[] = {{94, 50, 26},  {92, 84, 25},  {88, 116, 24}, {84, 146, 23},
                          {80, 174, 22}, {76, 200, 21}, {72, 224, 20}};
    // Each knot is finished before the next is painted, so the lower one lies over the upper one,
    // outline included.
    for (const Knot& k : knots) {
        ellipsePath(cr, s * k.x, k.y, k.r * 0.95, k.r * 0.8);
        hairFill(cr, h, ow);
        cairo_move_to(cr, s * (k.x - k.r * 0.7), k.y - k.r * 0.2);
        cairo_curve_to(cr, s * (k.x - k.r * 0.2), k.y + k.r * 0.3, s * (k.x + k.r * 0.3),
                       k.y + k.r * 0.2, s * (k.x + k.r * 0.7), k.y - k.r * 0.3);
        setColor(cr, h.line(), 0.4);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // The tuft below the tie.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, s * 62.0, 240);
    cairo_curve_to(cr, s * 50.0, 270, s * 60.0, 290, s * 72.0, 296);
    cairo_curve_to(cr, s * 84.0, 290, s * 92.0, 270, s * 80.0, 240);
    cairo_close_path(cr);
    hairFill(cr, h, ow);
    // Painted last and centred on the tuft's top edge, which runs from x 62 to 80 at y 240, so the
    // bow hides the join with the braid.
    drawBow(cr, s * 71, 240, 0.42, ribbon, ow, s * 10);
}

// A cloud of curls round the head, radius r each.
void curls(cairo_t* cr, const HairColours& h, double ow) {
    const double pts[][3] = {{-134, 40, 34},  {-146, -10, 36}, {-140, -64, 38}, {-114, -114, 40},
                             {-66, -150, 42}, {0, -164, 44},   {66, -150, 42},  {114, -114, 40},
                             {140, -64, 38},  {146, -10, 36},  {134, 40, 34},   {120, 80, 28},
                             {-120, 80, 28}};
    for (const auto& p : pts) circlePath(cr, p[0], p[1], p[2]);
    // Fills the middle of the ring, and being in the same path it is painted with the curls by one
    // hairFill. The arcs inside the curls have to wait for a second loop, or that fill would cover
    // them.
    ellipsePath(cr, 0, -40, 130, 124);
    hairFill(cr, h, ow);
    for (const auto& p : pts) {
        cairo_new_path(cr);
        cairo_arc(cr, p[0], p[1], p[2] * 0.55, kPi * 0.8, kPi * 1.6);
        setColor(cr, h.line(), 0.3);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

// Stands apart from fringePath, so it has no mirroring and no crown shine; each curl gets its own
// gloss instead.
void curlyFringe(cairo_t* cr, const HairColours& h, double ow) {
    const double pts[][3] = {{-92, -60, 26}, {-58, -78, 28}, {-20, -86, 28},  {20, -86, 28},
                             {58, -78, 28},  {92, -60, 26},  {-110, -20, 22}, {110, -20, 22}};
    cairo_new_sub_path(cr);
    ellipsePath(cr, 0, -110, 110, 50);
    for (const auto& p : pts) circlePath(cr, p[0], p[1], p[2]);
    hairFill(cr, h, ow);
    for (const auto& p : pts)
        gloss(cr, p[0] - p[2] * 0.3, p[1] - p[2] * 0.35, p[2] * 0.3, p[2] * 0.15, 0.35);
}

// A high ponytail behind the head, rising from the crown and falling to side s.
void ponytail(cairo_t* cr, int s, const HairColours& h, double ow) {
    cairo_new_sub_path(cr);
    // Both ends of the outline lie inside the ellipse of capBack, which is painted afterwards and
    // hides the root.
    cairo_move_to(cr, s * 40.0, -150);
    cairo_curve_to(cr, s * 90.0, -230, s * 200.0, -200, s * 196.0, -80);
    cairo_curve_to(cr, s * 194.0, 0, s * 170.0, 80, s * 186.0, 150);
    cairo_curve_to(cr, s * 150.0, 120, s * 150.0, 40, s * 150.0, -40);
    cairo_curve_to(cr, s * 150.0, -120, s * 110.0, -150, s * 70.0, -120);
    cairo_close_path(cr);
    hairFill(cr, h, ow);
    strands(cr, h, {{{s * 100.0, -190, s * 170.0, -170, s * 176.0, -60, s * 170.0, 60}}});
}

// ---- the styles ----

struct Style {
    HairColours colours;
};

Style styleOf(int n) {
    switch (n) {
        case 1:
            return {{mix(pal::eye, pal::hair, 0.35), pal::lilac}};
        case 2:
            return {{mix(pal::hair, pal::coral, 0.32), pal::rose}};
        case 3:
            return {{mix(pal::lemon, pal::hair, 0.42), pal::sky}};
        case 4:
            return {{mix(pal::coral, pal::hair, 0.45), pal::mint}};
        case 5:
            return {{pal::hair, pal::deepRose}};
        case 6:
            return {{mix(pal::gold, pal::hair, 0.3), pal::lilac}};
        case 7:
            return {{mix(pal::hair, pal::coral, 0.55), pal::lemon}};
        case 8:
            return {{times(pal::hair, 0.8), pal::sky}};
        case 9:
            return {{mix(pal::lemon, pal::cream, 0.35), pal::rose}};
        // Serves number 10, but also any number without a case of its own. Raising kHairCount
        // alone would give more copies of this style.
        default:
            return {{mix(pal::rose, pal::lilac, 0.35), pal::lemon}};
    }
}

void backOf(cairo_t* cr, int n, const HairColours& h, double ow) {
    switch (n) {
        case 1:
            // The front locks of this style end at 250, so the back hair shows 32 units below
            // them.
            longStraightBack(cr, h, ow, 282);
            break;
        case 2:
            bobBack(cr, h, ow);
            break;
        case 3:
            capBack(cr, h, ow);
            break;
        case 4:
            capBack(cr, h, ow);
            break;
        case 5:
            longWavyBack(cr, h, ow);
            break;
        case 6:
            // The ponytail comes before the cap so that it seems to grow from behind the head.
            ponytail(cr, 1, h, ow);
            capBack(cr, h, ow);
            break;
        case 7:
            capBack(cr, h, ow);
            break;
        case 8:
            curls(cr, h, ow);
            break;
        case 9:
            // The bun spans y -236 to -120 and the cap painted over it starts near -166, so only
            // the upper part stands out.
            bun(cr, 0, -178, 58, h, ow);
            capBack(cr, h, ow);
            break;
        default:
            longWavyBack(cr, h, ow);
            break;
    }
}

// Call order is stacking order. Tails, side buns and loose locks come before the fringe, which
// covers their roots, and ornaments follow the fringe. The braid of style 7 is the exception: it
// comes after the fringe and lies over its tip.
void frontOf(cairo_t* cr, int n, const HairColours& h, double ow) {
    switch (n) {
        case 1:
            for (int s : {-1, 1}) frontLock(cr, s, h, ow, 250, false);
            clearEars(cr, ow);
            fringe(cr, Fringe::Blunt, h, ow);
            headband(cr, h.accent, ow);
            break;
        case 2:
            fringe(cr, Fringe::Side, h, ow);
            flowerClip(cr, -84, -96, 30, h.accent);
            break;
        case 3:
            for (int s : {-1, 1}) twinTail(cr, s, h, ow);
            fringe(cr, Fringe::Scallop, h, ow);
            for (int s : {-1, 1}) drawBow(cr, s * 114, -74, 0.6, h.accent, ow, s * 25);
            break;
        case 4:
            for (int s : {-1, 1}) bun(cr, s * 96, -132, 46, h, ow);
            fringe(cr, Fringe::Blunt, h, ow);
            // The bands sit nearer the head's centre than the buns at (96, -132), covering the
            // place where each bun meets the head. Multiplying the angle by s tilts the pair
            // symmetrically.
            for (int s : {-1, 1}) scrunchie(cr, s * 74, -106, 52, h.accent, ow, s * -40);
            break;
        case 5:
            for (int s : {-1, 1}) frontLock(cr, s, h, ow, 236, true);
            clearEars(cr, ow);
            fringe(cr, Fringe::Scallop, h, ow, true);
            drawBow(cr, -78, -128, 1.0, h.accent, ow, -20);
            break;
        case 6:
            // Mirrored so the parting is on the right, the side where the ponytail rises and the
            // scrunchie holds it.
            fringe(cr, Fringe::Side, h, ow, true);
            scrunchie(cr, 58, -150, 56, h.accent, ow, 35);
            break;
        case 7:
            fringe(cr, Fringe::Side, h, ow);
            braid(cr, 1, h, ow, pal::rose);
            flowerClip(cr, -92, -92, 26, h.accent);
            flowerClip(cr, -64, -118, 18, pal::white);
            break;
        case 8:
            curlyFringe(cr, h, ow);
            headband(cr, h.accent, ow);
            // About 123 units from the headband's centre at (0, -30), close to its radius of 128,
            // so the bow appears tied to the band. Move one and the other has to follow.
            drawBow(cr, 84, -120, 0.62, h.accent, ow, 20);
            break;
        case 9:
            for (int s : {-1, 1}) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, s * 104.0, 0);
                cairo_curve_to(cr, s * 124.0, 40, s * 100.0, 80, s * 116.0, 120);
                cairo_curve_to(cr, s * 96.0, 100, s * 98.0, 50, s * 92.0, 10);
                cairo_close_path(cr);
                hairFill(cr, h, ow);
            }
            fringe(cr, Fringe::Curtain, h, ow);
            tiara(cr, ow);
            break;
        default:
            for (int s : {-1, 1}) frontLock(cr, s, h, ow, 246, true);
            clearEars(cr, ow);
            fringe(cr, Fringe::Curtain, h, ow);
            starClip(cr, -96, -86, 20, ow, -12);
            starClip(cr, -70, -116, 14, ow, 10);
            starClip(cr, 100, -70, 16, ow, 20);
            break;
    }
}

// The list picture shows the hairstyle on her head and shoulders: the body in its slip, the
// face, then the hair, cut at the picture's bottom where it stands on the plate.
void iconBust(cairo_t* cr, double ow, double s) {
    drawBody(cr, ow);
    drawSmallFace(cr, s);
}

void drawHairPicture(Canvas& c, int n) {
    inFigure(c, kHairBox, [n](cairo_t* cr) { drawHair(cr, n, kOw); });
}

void drawHairIcon(Canvas& c, int n) {
    fitted(c.cr, c.width, c.height, hairIconBounds(n), kIconBottom, [n](cairo_t* cr, double s) {
        // Drawing is scaled by s, so dividing by it keeps outlines 2.2 canvas units wide at any
        // size. With s = 0.5, ow becomes 4.4 and shrinks back to 2.2.
        const double ow = 2.2 / s;
        const FigBox b = hairIconBounds(n);
        // Bust and hair are finished in this group and clipped once as a whole. drawHair opens its
        // own group inside it, so its erasing leaves the bust intact and the face shows through
        // the hole.
        cairo_push_group(cr);
        iconBust(cr, ow, s);
        drawHair(cr, n, ow);
        cairo_pop_group_to_source(cr);
        cairo_save(cr);
        // Leaves 20 spare units at the top and sides for outlines, but ends exactly at the lower
        // bound: from -65, a height of 427 reaches 362. That gives the straight cut at the bottom.
        cairo_rectangle(cr, b.x0 - 20, b.y0 - 20, b.w() + 40, b.h() + 20);
        cairo_clip(cr);
        cairo_paint(cr);
        cairo_restore(cr);
    });
}

// The value is unused in itself; initialising it runs the registration at program start.
// registerNumbered counts from 1 to kHairCount, and those are the numbers the drawing functions
// receive.
const bool kRegistered = [] {
    registerNumbered("hair%d_dressup.png", kHairCount, kHairBox.pointsW(), kHairBox.pointsH(), 1.0,
                     drawHairPicture);
    registerNumbered("_hair%d_dressup.png", kHairCount, kIconW, kIconH, 1.0, drawHairIcon);
    return true;
}();

}  // namespace

// Ignores the style number, so every list picture shares one frame and the heads come out the same
// size and in the same place. The 400 units of width hold the widest tails, which reach about 196
// to each side.
FigBox hairIconBounds(int) {
    return FigBox{-200, -45, 200, 362};
}

// Expects a context already in figure units, as inFigure and fitted provide. The outline width is
// a parameter because the list pictures need a different one at their scale.
void drawHair(cairo_t* cr, int n, double ow) {
    const Style st = styleOf(n);
    cairo_save(cr);
    cairo_translate(cr, 0, kFaceY);
    // Collects the hair on a transparent layer, so cutOut makes real holes in it and the result is
    // then laid over whatever the caller has already painted.
    cairo_push_group(cr);
    backOf(cr, n, st.colours, ow);
    cutOut(cr, ow);
    frontOf(cr, n, st.colours, ow);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace assetgen::dressup
