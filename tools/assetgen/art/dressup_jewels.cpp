// The dress-up room's ten pairs of earrings ("earring1_dressup.png" ...) and ten necklaces
// ("necklace1_dressup.png" ...), with their list pictures. Earrings hang from both ear lobes,
// necklaces lie round the base of the neck, so they show on the skin or on a dress's neckline.
#include <cmath>

#include "art/DressupFigure.h"
#include "draw/Draw.h"

namespace assetgen::dressup {

namespace {

// Where each ear lobe is, in figure units.
constexpr double kLobeX = 101, kLobeY = kFaceY + 38;

// The gradient runs from plain white to c tinted with a fifth of lilac, so c colours the shaded
// end alone. The highlight is offset up and to the left in proportion to r, which keeps it in
// place at any size.
void pearl(cairo_t* cr, double x, double y, double r, double ow, Rgb c = pal::white) {
    circlePath(cr, x, y, r);
    outlinedGradient(cr, pal::white, mix(c, pal::lilac, 0.2), ow);
    gloss(cr, x - r * 0.3, y - r * 0.35, r * 0.4, r * 0.25, 0.8);
}

// A teardrop centred on y: the tip is 1.3 r above, and the round part is a half circle about y +
// 0.3 r, so it ends 1.3 r below. With y = 22 and r = 9 it spans 10.3 to 33.7.
void gem(cairo_t* cr, double x, double y, double r, Rgb c, double ow) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, y - r * 1.3);
    cairo_curve_to(cr, x + r * 0.5, y - r * 0.6, x + r, y - r * 0.1, x + r, y + r * 0.3);
    cairo_arc(cr, x, y + r * 0.3, r, 0, kPi);
    cairo_curve_to(cr, x - r, y - r * 0.1, x - r * 0.5, y - r * 0.6, x, y - r * 1.3);
    cairo_close_path(cr);
    outlinedGradient(cr, mix(c, pal::white, 0.5), c, ow);
    gloss(cr, x - r * 0.3, y, r * 0.3, r * 0.45, 0.8);
}

// Strokes the caller's current path twice, a dark wider line and then a light one on top, so the
// outline shows ow / 2 on each side. The path is used up, and the round cap, colour and line width
// stay set on cr.
void goldLine(cairo_t* cr, double ow, double width = 3) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // cairo_stroke clears the current path, so a copy is kept for the second stroke. The copy
    // belongs to this function and has to be destroyed at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    setColor(cr, outlineOf(pal::gold));
    cairo_set_line_width(cr, width + ow);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    setColor(cr, mix(pal::gold, pal::white, 0.25));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_path_destroy(path);
}

void smallStar(cairo_t* cr, double x, double y, double r, double ow, double degrees = 0) {
    starPath(cr, x, y, r, r * 0.48, 5, degrees, 0.3);
    outlinedGradient(cr, mix(pal::lemon, pal::white, 0.4), pal::gold, ow);
}

// One earring hanging from the lobe at (0, 0), in figure units; side s mirrors asymmetric ones.
void earring(cairo_t* cr, int n, int s, double ow) {
    // Designs 1 to 9 have their own case and any other number draws the tenth, without an error. A
    // new design therefore needs a case here as well as a higher count. Designs 4 and 9 are the
    // ones that read s.
    switch (n) {
        case 1:
            pearl(cr, 0, 3, 8, ow);
            break;
        case 2:
            // Cairo joins an arc to an existing current point with a straight line, so the path is
            // emptied first. The hoop's centre at 16 and radius of 15 put its top at y = 1, just
            // under the lobe.
            cairo_new_path(cr);
            cairo_arc(cr, 0, 16, 15, 0, 2 * kPi);
            goldLine(cr, ow, 5);
            gloss(cr, -8, 8, 4, 3, 0.8);
            break;
        case 3:
            circlePath(cr, 0, 0, 4);
            outlined(cr, pal::gold, ow * 0.7);
            cairo_move_to(cr, 0, 2);
            cairo_line_to(cr, 0, 12);
            goldLine(cr, ow, 2);
            heartPath(cr, 0, 24, 24);
            outlinedGradient(cr, mix(pal::rose, pal::white, 0.3), pal::deepRose, ow);
            gloss(cr, -5, 19, 4, 3, 0.8);
            break;
        case 4:
            circlePath(cr, 0, 0, 4);
            outlined(cr, pal::gold, ow * 0.7);
            cairo_move_to(cr, 0, 2);
            cairo_line_to(cr, 0, 12);
            goldLine(cr, ow, 2);
            // The tilt follows the side, 8 degrees on one ear and -8 on the other, so the pair is
            // symmetrical.
            smallStar(cr, 0, 26, 15, ow, s * 8);
            break;
        case 5:
            flower(cr, 0, 4, 14, pal::lilac, pal::lemon, 0);
            break;
        case 6:
            circlePath(cr, 0, 0, 4);
            outlined(cr, pal::white, ow * 0.7);
            gem(cr, 0, 22, 9, pal::sky, ow);
            break;
        case 7:
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 0, 8, -6, 14, -8, 22);
            // Moving back to the lobe starts a second stalk in the same path, so one stroke paints
            // both.
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 2, 8, 8, 14, 9, 24);
            setColor(cr, times(pal::mint, 0.7));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            ellipsePath(cr, 4, 2, 7, 4);
            outlined(cr, pal::mint, ow * 0.6);
            // Drawn after the stalks to cover their ends: this ball's top is at 27 - 8 = 19 while
            // its stalk runs down to 22. The other ball covers its stalk from 21 to 24 in the same
            // way.
            circlePath(cr, -8, 27, 8);
            outlinedGradient(cr, pal::coral, pal::deepRose, ow);
            circlePath(cr, 9, 29, 8);
            outlinedGradient(cr, pal::coral, pal::deepRose, ow);
            gloss(cr, -10, 24, 3, 2, 0.9);
            gloss(cr, 7, 26, 3, 2, 0.9);
            break;
        case 8:
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 0, 34);
            goldLine(cr, ow, 2);
            circlePath(cr, 0, 17, 4);
            outlined(cr, pal::white, ow * 0.6);
            // The ball's top is at 32, so it hides the last 2 units of the wire, which ends at 34.
            circlePath(cr, 0, 40, 8);
            outlinedGradient(cr, mix(pal::mint, pal::white, 0.4), pal::mint, ow);
            gloss(cr, -2, 37, 3, 2, 0.9);
            break;
        case 9:
            circlePath(cr, 0, 0, 4);
            outlined(cr, pal::gold, ow * 0.7);
            // A crescent opening outwards, mirrored for the other ear.
            cairo_new_sub_path(cr);
            if (s > 0) {
                // The outer arc runs round the left side and the second arc returns inside it, the
                // opposite way round. Its centre is shifted 6 to the right, which leaves the body
                // thick on the left and the opening on the right.
                cairo_arc(cr, 0, 20, 14, kPi * 0.35, kPi * 1.65);
                cairo_arc_negative(cr, 6, 17, 11, kPi * 1.5, kPi * 0.5);
            } else {
                // The same shape with x negated: each angle a becomes pi - a, so 0.35 pi turns
                // into 0.65 pi, and each arc runs in the opposite direction. Changes to one branch
                // have to be mirrored in the other.
                cairo_arc_negative(cr, 0, 20, 14, kPi * 0.65, -kPi * 0.65);
                cairo_arc(cr, -6, 17, 11, -kPi * 0.5, kPi * 0.5);
            }
            cairo_close_path(cr);
            outlinedGradient(cr, mix(pal::lemon, pal::white, 0.4), pal::gold, ow);
            smallStar(cr, s * 10.0, 34, 6, ow * 0.7);
            break;
        default:
            flatBow(cr, 0, 0, 12, pal::deepRose, ow, 0.55, 0.3);
            cairo_move_to(cr, 0, 4);
            cairo_line_to(cr, 0, 16);
            goldLine(cr, ow, 2);
            pearl(cr, 0, 22, 7, ow);
            break;
    }
}

// ---- necklaces ----

// The chain's curve round the base of the neck.
void chainPath(cairo_t* cr, double dip = 0) {
    cairo_move_to(cr, -25, 294);
    // The dip moves the two inner control points while the ends stay fixed, so the lowest point
    // drops by three quarters of it: y = 312 with no dip, 322.5 with a dip of 14.
    cairo_curve_to(cr, -24, 318 + dip, 24, 318 + dip, 25, 294);
}

// Points evenly spaced along the chain curve.
std::vector<Vec> alongChain(int count, double dip = 0) {
    std::vector<Vec> pts;
    // These are chainPath's control points, repeated so that beads follow the same curve as a
    // drawn chain. Change both together.
    const Vec p0{-25, 294}, p1{-24, 318 + dip}, p2{24, 318 + dip}, p3{25, 294};
    for (int i = 0; i < count; ++i) {
        // The half step keeps beads off the very ends and centres the row: with 11 beads, i = 5
        // gives t = 0.5, the point (0, 312). Steps are even in t, not in length. With no dip the
        // gaps are nearly equal, but with a dip of 14 they widen towards the ends. A count of 0
        // returns an empty list.
        const double t = (i + 0.5) / count, u = 1 - t;
        pts.push_back(
            {u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
             u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
    }
    return pts;
}

// A band 8 units wide whose middle lies at y = 298, which is where the bow and the oval pendant
// are placed. The wider first stroke leaves ow of outline on each side, and the curve is built
// again because stroking clears it.
void choker(cairo_t* cr, Rgb c, double ow) {
    cairo_move_to(cr, -20, 292);
    cairo_curve_to(cr, -14, 300, 14, 300, 20, 292);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, outlineOf(c));
    cairo_set_line_width(cr, 8 + 2 * ow);
    cairo_stroke(cr);
    cairo_move_to(cr, -20, 292);
    cairo_curve_to(cr, -14, 300, 14, 300, 20, 292);
    setColor(cr, c);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
}

void necklace(cairo_t* cr, int n, double ow) {
    const double jw = ow;
    // As with the earrings, a number without its own case draws the last design. Everything is
    // placed in figure coordinates, so the caller needs no translation to the neck.
    switch (n) {
        case 1:
            // The pearls are 9.2 wide but only about 6 apart, so each one overlaps the one before
            // it.
            for (const Vec& p : alongChain(11)) pearl(cr, p.x, p.y, 4.6, jw * 0.6);
            break;
        case 2:
            chainPath(cr);
            goldLine(cr, jw, 2.5);
            heartPath(cr, 0, 328, 22);
            outlinedGradient(cr, mix(pal::rose, pal::white, 0.3), pal::deepRose, jw);
            gloss(cr, -5, 323, 4, 3, 0.8);
            break;
        case 3:
            choker(cr, pal::rose, jw);
            flatBow(cr, 0, 299, 11, pal::deepRose, jw * 0.8, 0.55, 0.3);
            break;
        case 4:
            chainPath(cr);
            goldLine(cr, jw, 2.5);
            smallStar(cr, 0, 330, 13, jw);
            break;
        case 5:
            for (const Vec& p : alongChain(7)) flower(cr, p.x, p.y, 8, pal::white, pal::lemon, 10);
            break;
        case 6:
            chainPath(cr);
            setColor(cr, outlineOf(pal::lilac));
            cairo_set_line_width(cr, 2.5 + jw);
            cairo_stroke(cr);
            // goldLine has fixed colours, so this chain does its own two strokes and has to
            // rebuild the path after the first.
            chainPath(cr);
            setColor(cr, mix(pal::lilac, pal::white, 0.6));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            gem(cr, 0, 330, 9, pal::sky, jw);
            break;
        case 7:
            for (const Vec& p : alongChain(11)) pearl(cr, p.x, p.y, 4.2, jw * 0.6);
            // The second row hangs 10.5 lower at the middle, enough to clear pearls 8.4 wide. Both
            // rows share the same end points, so they close up towards the sides, where this later
            // row lies on top.
            for (const Vec& p : alongChain(13, 14)) pearl(cr, p.x, p.y, 4.2, jw * 0.6);
            break;
        case 8:
            choker(cr, pal::lilac, jw);
            ellipsePath(cr, 0, 302, 9, 11);
            outlined(cr, pal::cream, jw);
            ellipsePath(cr, 0, 302, 5, 7);
            setColor(cr, pal::rose);
            cairo_fill(cr);
            break;
        case 9: {
            int i = 0;
            for (const Vec& p : alongChain(11)) {
                // Large mint beads fall on even i and small white ones on odd i. With 11 beads
                // both ends are large; an even count would make the two ends differ.
                circlePath(cr, p.x, p.y, i % 2 ? 3.8 : 5);
                outlinedGradient(cr, i % 2 ? pal::white : mix(pal::mint, pal::white, 0.3),
                                 i % 2 ? pal::cream : pal::mint, jw * 0.6);
                ++i;
            }
            break;
        }
        default: {
            chainPath(cr);
            goldLine(cr, jw, 2.5);
            // A little crown.
            cairo_new_sub_path(cr);
            // Runs from the lower left corner over three points, the middle one 4 units higher
            // than the others, to the lower right. Closing the path draws the base.
            cairo_move_to(cr, -12, 336);
            cairo_line_to(cr, -13, 320);
            cairo_line_to(cr, -6, 327);
            cairo_line_to(cr, 0, 316);
            cairo_line_to(cr, 6, 327);
            cairo_line_to(cr, 13, 320);
            cairo_line_to(cr, 12, 336);
            cairo_close_path(cr);
            outlinedGradient(cr, mix(pal::lemon, pal::white, 0.4), pal::gold, jw);
            circlePath(cr, 0, 330, 3);
            setColor(cr, pal::deepRose);
            cairo_fill(cr);
            break;
        }
    }
}

// ---- pictures ----

void drawEarringPicture(Canvas& c, int n) {
    inFigure(c, kEarringBox, [n](cairo_t* cr) { drawEarrings(cr, n, kOw * 0.6); });
}

// The pair hangs at x = -26 and 26 instead of at the lobes, 101 from the centre, so a narrow box
// can show it larger. Dividing the outline by the scale s keeps it 2 wide after scaling: at s = 2,
// ow is 1.
void drawEarringIcon(Canvas& c, int n) {
    fitted(c.cr, c.width, c.height, FigBox{-50, -14, 50, 46}, kIconBottom,
           [n](cairo_t* cr, double s) {
               for (int side : {-1, 1}) {
                   cairo_save(cr);
                   cairo_translate(cr, side * 26.0, 0);
                   earring(cr, n, side, 2.0 / s);
                   cairo_restore(cr);
               }
           });
}

void drawNecklacePicture(Canvas& c, int n) {
    inFigure(c, kNecklaceBox, [n](cairo_t* cr) { drawNecklace(cr, n, kOw * 0.55); });
}

// The box is given in figure coordinates around the neck, so drawNecklace can be used unshifted.
// The stand is painted first and the necklace goes over it.
void drawNecklaceIcon(Canvas& c, int n) {
    // Laid out on a little velvet neck stand.
    fitted(c.cr, c.width, c.height, FigBox{-40, 270, 40, 352}, kIconBottom,
           [n](cairo_t* cr, double s) {
               const Rgb velvet = mix(pal::lilac, pal::white, 0.45);
               cairo_new_sub_path(cr);
               cairo_move_to(cr, -16, 272);
               cairo_line_to(cr, 16, 272);
               cairo_curve_to(cr, 16, 300, 24, 300, 38, 310);
               cairo_line_to(cr, 38, 352);
               cairo_line_to(cr, -38, 352);
               cairo_line_to(cr, -38, 310);
               cairo_curve_to(cr, -24, 300, -16, 300, -16, 272);
               cairo_close_path(cr);
               outlinedGradient(cr, mix(velvet, pal::white, 0.3), velvet, 2.0 / s);
               drawNecklace(cr, n, 1.8 / s);
           });
}

// The initialiser runs the registrations during static initialisation; the value true only gives
// the constant something to hold.
const bool kRegistered = [] {
    // The canvas size comes from the same box that drawEarringPicture passes to inFigure, so the
    // two have to change together. The names with a leading underscore are the list pictures,
    // which use the common icon size.
    registerNumbered("earring%d_dressup.png", kEarringCount, kEarringBox.pointsW(),
                     kEarringBox.pointsH(), 1.0, drawEarringPicture);
    registerNumbered("_earring%d_dressup.png", kEarringCount, kIconW, kIconH, 1.0, drawEarringIcon);
    registerNumbered("necklace%d_dressup.png", kNecklaceCount, kNecklaceBox.pointsW(),
                     kNecklaceBox.pointsH(), 1.0, drawNecklacePicture);
    registerNumbered("_necklace%d_dressup.png", kNecklaceCount, kIconW, kIconH, 1.0,
                     drawNecklaceIcon);
    return true;
}();

}  // namespace

// Each ear starts from the caller's own transform because of the save and restore. Without them
// the second translation would add to the first, and line settings left by goldLine would leak
// out.
void drawEarrings(cairo_t* cr, int n, double ow) {
    for (int s : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, s * kLobeX, kLobeY);
        earring(cr, n, s, ow);
        cairo_restore(cr);
    }
}

// Draws with the lobe at the current origin, so the caller translates first. Drawing settings are
// not restored here, so a caller that needs them unchanged wraps the call in save and restore.
void drawOneEarring(cairo_t* cr, int n, int side, double ow) {
    earring(cr, n, side, ow);
}

void drawNecklace(cairo_t* cr, int n, double ow) {
    necklace(cr, n, ow);
}

}  // namespace assetgen::dressup
