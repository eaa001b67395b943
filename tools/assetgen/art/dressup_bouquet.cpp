// The eight bouquets ("penghua1_dressup.png" ...) the girl holds in both hands in front of her
// waist, with their list pictures ("_penghua1_dressup.png" ...).
#include <cmath>

#include "art/DressupFigure.h"
#include "draw/Draw.h"

namespace assetgen::dressup {

namespace {

// The bunch's centre and the hands' height, in figure units.
constexpr double kBunchX = 0, kBunchY = 396, kHandsY = 444;

// The petals are open arcs stroked over a filled disc, in the half-transparent outline colour of
// c. The stroke is 0.12 of r but at least 1.5 wide, so roses below r = 12.5 keep visible petal
// lines.
void rose(cairo_t* cr, double x, double y, double r, Rgb c, double ow) {
    circlePath(cr, x, y, r);
    outlinedGradient(cr, mix(c, pal::white, 0.35), c, ow);
    // The curled petals: a spiral of soft arcs.
    setColor(cr, outlineOf(c), 0.55);
    cairo_set_line_width(cr, std::max(1.5, r * 0.12));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 3; ++k) {
        // cairo_arc joins itself to an existing current point with a straight line, so the path is
        // emptied before each arc.
        cairo_new_path(cr);
        // Radii grow 0.28, 0.50, 0.72 of r, and each arc sweeps 0.9 pi from a start 0.55 pi
        // further round. For r = 20 that gives arcs of 5.6, 10 and 14.4, which read as one spiral.
        cairo_arc(cr, x, y, r * (0.28 + 0.22 * k), kPi * (0.2 + 0.55 * k), kPi * (1.1 + 0.55 * k));
        cairo_stroke(cr);
    }
    gloss(cr, x - r * 0.35, y - r * 0.4, r * 0.3, r * 0.18, 0.5);
}

// y grows downwards, so the crown's middle tip at y - 0.95r stands above the side tips at y -
// 0.7r, with notches at y - 0.2r between them. Two curves through the base at y + r lead back to
// the starting tip.
void tulip(cairo_t* cr, double x, double y, double r, Rgb c, double ow) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x - r, y - r * 0.7);
    cairo_line_to(cr, x - r * 0.45, y - r * 0.2);
    cairo_line_to(cr, x, y - r * 0.95);
    cairo_line_to(cr, x + r * 0.45, y - r * 0.2);
    cairo_line_to(cr, x + r, y - r * 0.7);
    cairo_curve_to(cr, x + r * 1.05, y + r * 0.4, x + r * 0.6, y + r, x, y + r);
    cairo_curve_to(cr, x - r * 0.6, y + r, x - r * 1.05, y + r * 0.4, x - r, y - r * 0.7);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    outlinedGradient(cr, mix(c, pal::white, 0.35), c, ow);
    gloss(cr, x - r * 0.35, y, r * 0.2, r * 0.4, 0.45);
}

// The sprig is built upright from (0, 0) towards negative y and turned about its foot, so negative
// degrees lean it to the left. The outline is painted before the restore, while the turned frame
// still applies.
void lavender(cairo_t* cr, double x, double y, double h, double degrees, double ow) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, degrees * kPi / 180);
    for (int i = 0; i < 6; ++i) {
        // Six pairs of grains climb in steps of h / 6 and narrow from 7 to 4. With h = 56 the top
        // pair sits 46.7 above the foot.
        const double yy = -i * h / 6, w = 7 - i * 0.6;
        for (int s : {-1, 1}) ellipsePath(cr, s * w * 0.5, yy, w * 0.7, 6);
    }
    outlinedGradient(cr, mix(pal::lilac, pal::white, 0.3), times(pal::lilac, 0.85), ow * 0.6);
    cairo_restore(cr);
}

// The six petals, 60 degrees apart, go into one path and are painted together. The degrees
// argument turns the petals alone; the gold dots keep their places.
void lily(cairo_t* cr, double x, double y, double r, Rgb c, double ow, double degrees) {
    for (int i = 0; i < 6; ++i) petalPath(cr, x, y, r, r * 0.55, degrees + i * 60);
    outlinedGradient(cr, pal::white, c, ow);
    for (int i = 0; i < 3; ++i) {
        // Steps of 2.1 radians are close to a third of a circle, so the three dots sit almost
        // evenly round the centre at 0.2r.
        circlePath(cr, x + std::cos(i * 2.1) * r * 0.2, y + std::sin(i * 2.1) * r * 0.2, 2.5);
    }
    setColor(cr, pal::gold);
    cairo_fill(cr);
}

void leaf(cairo_t* cr, double x, double y, double len, double degrees, double ow) {
    petalPath(cr, x, y, len, len * 0.45, degrees);
    outlinedGradient(cr, mix(pal::mint, pal::white, 0.2), times(pal::mint, 0.8), ow);
}

// Each dot takes two numbers from rng, the angle first and then the distance. The distances keep
// to the rim, 48 to 65.3 for a radius of 64, and the height is squashed to 0.85. Flowers painted
// afterwards cover the dots they overlap.
void babysBreath(cairo_t* cr, Rng& rng, int count, double radius) {
    for (int i = 0; i < count; ++i) {
        const double a = rng.uniform(0, 2 * kPi), d = rng.uniform(radius * 0.75, radius * 1.02);
        circlePath(cr, kBunchX + std::cos(a) * d, kBunchY + std::sin(a) * d * 0.85, 4);
        setColor(cr, pal::white, 0.95);
        cairo_fill(cr);
    }
}

// Stems below the hands, the wrap round them and a ribbon bow over the hands.
void stemsAndWrap(cairo_t* cr, Rgb wrap, Rgb ribbon, double ow, bool cone) {
    const Rgb stem = times(pal::mint, 0.75);
    // The five stems are stroked twice: wide in the outline colour, then 6 wide in green, which
    // leaves a rim of ow / 2 on either side.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, i * 4.0, 430);
        cairo_line_to(cr, i * 7.0, 552);
    }
    setColor(cr, outlineOf(stem));
    cairo_set_line_width(cr, 6 + ow);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // cairo_stroke empties the path, so the same lines have to be laid again for the second pass.
    // Both loops must keep the same coordinates or the rim goes uneven.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, i * 4.0, 430);
        cairo_line_to(cr, i * 7.0, 552);
    }
    setColor(cr, stem);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    if (cone) {
        // A paper cone from under the flowers to a point below the hands.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -66, 410);
        cairo_curve_to(cr, -40, 426, 40, 426, 66, 410);
        cairo_line_to(cr, 12, 520);
        cairo_line_to(cr, -12, 520);
        cairo_close_path(cr);
        outlinedGradient(cr, mix(wrap, pal::white, 0.4), wrap, ow);
        setColor(cr, outlineOf(wrap), 0.3);
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, -30, 420);
        cairo_line_to(cr, -4, 516);
        cairo_stroke(cr);
    } else {
        // This short band ends at y = 468, where the cone reaches 520, so much more of the stems,
        // which end at 552, shows below it.
        roundRectPath(cr, -22, 428, 44, 40, 12);
        outlinedGradient(cr, mix(wrap, pal::white, 0.4), wrap, ow);
    }
    // The bow where the hands hold it.
    for (int s : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, kHandsY);
        cairo_curve_to(cr, s * 10.0, kHandsY - 22, s * 34.0, kHandsY - 20, s * 32.0, kHandsY);
        cairo_curve_to(cr, s * 34.0, kHandsY + 18, s * 10.0, kHandsY + 20, 0, kHandsY);
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, s * 2.0, kHandsY + 4);
        cairo_line_to(cr, s * 20.0, kHandsY + 44);
        cairo_line_to(cr, s * 10.0, kHandsY + 40);
        cairo_line_to(cr, s * 4.0, kHandsY + 48);
        cairo_close_path(cr);
    }
    outlinedGradient(cr, mix(ribbon, pal::white, 0.3), ribbon, ow);
    // The knot comes after the loops and tails to cover the point where they meet.
    circlePath(cr, 0, kHandsY, 8);
    outlined(cr, ribbon, ow);
    gloss(cr, -18, kHandsY - 8, 7, 4, 0.5);
}

// Positions in a dome of flowers round the bunch centre: a middle one and two rings.
std::vector<Vec> dome(double r, int inner, int outer) {
    // The result holds outer + inner + 1 points, in painting order: outer arc, inner ring, centre.
    // Callers draw in this order, so the middle flower lies on top. dome(62, 4, 6) gives 11
    // points.
    std::vector<Vec> pts;
    for (int i = 0; i < outer; ++i) {
        // The arc runs from 1.05 pi to 1.95 pi, which is the upper half because y grows downwards.
        // outer must be at least 2, as the step divides by outer - 1. For r = 62 the first point
        // is about (-61, 402).
        const double a = kPi * (1.05 + 0.9 * i / (outer - 1.0));
        pts.push_back({kBunchX + std::cos(a) * r, kBunchY + std::sin(a) * r * 0.8 + 14});
    }
    for (int i = 0; i < inner; ++i) {
        const double a = 2 * kPi * i / inner + 0.4;
        pts.push_back({kBunchX + std::cos(a) * r * 0.48, kBunchY + std::sin(a) * r * 0.4});
    }
    pts.push_back({kBunchX, kBunchY});
    return pts;
}

// Seven leaves fan out from -95 to 97 degrees. Callers draw them before the flowers, so that
// mainly the tips show round the bunch.
void leavesRound(cairo_t* cr, double r, double ow) {
    for (int i = 0; i < 7; ++i) {
        const double deg = -95 + i * 32;
        // Taking off 90 puts 0 degrees straight above the centre, so the middle leaf, at 1 degree,
        // stands almost upright.
        const double rad = (deg - 90) * kPi / 180;
        leaf(cr, kBunchX + std::cos(rad) * r * 0.55, kBunchY + 10 + std::sin(rad) * r * 0.45,
             r * 0.75, deg, ow);
    }
}

// Paints from back to front: stems and wrap, greenery, small dots, flowers. The seed depends on n
// alone, so the large picture and the list picture of one bouquet get the same dots. Numbers other
// than 1 to 7 fall to the rainbow.
void bouquet(cairo_t* cr, int n, double ow) {
    Rng rng(Rng::seedFor("penghua" + std::to_string(n)));
    switch (n) {
        case 1: {  // pink roses and baby's breath
            stemsAndWrap(cr, pal::rose, pal::deepRose, ow, true);
            leavesRound(cr, 78, ow);
            babysBreath(cr, rng, 22, 64);
            int i = 0;
            for (const Vec& p : dome(62, 4, 6)) {
                rose(cr, p.x, p.y, 20, i++ % 2 ? pal::rose : mix(pal::rose, pal::deepRose, 0.4),
                     ow);
            }
            break;
        }
        case 2: {  // tulips
            stemsAndWrap(cr, pal::cream, pal::lilac, ow, true);
            leavesRound(cr, 76, ow);
            const Rgb colours[] = {pal::coral, pal::lemon, pal::rose, pal::deepRose};
            int i = 0;
            for (const Vec& p : dome(60, 3, 6)) tulip(cr, p.x, p.y, 19, colours[i++ % 4], ow);
            break;
        }
        case 3: {  // daisies
            stemsAndWrap(cr, pal::sky, pal::sky, ow, false);
            leavesRound(cr, 74, ow);
            int i = 0;
            for (const Vec& p : dome(62, 5, 7)) {
                flower(cr, p.x, p.y, 22, pal::white, i % 3 ? pal::lemon : pal::coral, i * 17, 8);
                ++i;
            }
            break;
        }
        case 4: {  // lavender and lilac roses
            stemsAndWrap(cr, pal::white, pal::lilac, ow, true);
            for (int i = 0; i < 7; ++i) {
                // The sprigs stand 16 apart and lean outwards from -30 to 30 degrees. The foot of
                // the middle one is at y = 356 and those of the end ones at 380, which rounds the
                // top of the fan.
                lavender(cr, -48 + i * 16, 380 - (3 - std::abs(i - 3)) * 8, 56, -30 + i * 10, ow);
            }
            for (const Vec& p : dome(40, 2, 3)) {
                rose(cr, p.x, p.y + 14, 18, mix(pal::lilac, pal::white, 0.2), ow);
            }
            break;
        }
        case 5: {  // sunny yellow flowers and white daisies
            stemsAndWrap(cr, pal::mint, pal::mint, ow, false);
            leavesRound(cr, 76, ow);
            int i = 0;
            for (const Vec& p : dome(60, 4, 6)) {
                // i has already gone up when the branches use it. The first point takes the large
                // yellow flower with i = 1, the second the small white one with i = 2, and the
                // centre, the eleventh, is large again.
                if (i++ % 2) {
                    flower(cr, p.x, p.y, 18, pal::white, pal::lemon, i * 11, 8);
                } else {
                    flower(cr, p.x, p.y, 26, pal::lemon, mix(pal::hair, pal::coral, 0.3), i * 9,
                           10);
                }
            }
            break;
        }
        case 6: {  // white roses and lilies for a bride's maid
            stemsAndWrap(cr, pal::white, pal::cream, ow, false);
            leavesRound(cr, 80, ow);
            babysBreath(cr, rng, 18, 66);
            int i = 0;
            for (const Vec& p : dome(62, 4, 6)) {
                // Of the 11 points, those with index 0, 3, 6 and 9 become lilies, and the centre
                // is a rose. The lilies' angles use the raised i: 13, 52, 91 and 130.
                if (i++ % 3 == 0) {
                    lily(cr, p.x, p.y, 24, mix(pal::rose, pal::white, 0.6), ow, i * 13);
                } else {
                    rose(cr, p.x, p.y, 19, mix(pal::cream, pal::white, 0.5), ow);
                }
            }
            for (int k = 0; k < 5; ++k) {
                // The beads straddle the lower edge of the band at y = 468 and must follow
                // stemsAndWrap to lie over it.
                circlePath(cr, -16 + k * 8.0, 470, 3.5);
                outlined(cr, pal::white, ow * 0.4);
            }
            break;
        }
        case 7: {  // a heart of red roses
            stemsAndWrap(cr, pal::rose, pal::rose, ow, true);
            for (int i = 0; i < 5; ++i) leaf(cr, -56 + i * 28, 410, 34, -60 + i * 30, ow);
            // These points are plain figure coordinates and do not follow kBunchX or kBunchY. The
            // notch is at (0, 366), the widest row at y = 384 and the tip at (0, 438); later roses
            // overlap earlier ones.
            const Vec heart[] = {{-44, 360}, {-22, 350}, {22, 350},  {44, 360}, {-54, 384},
                                 {54, 384},  {0, 366},   {-28, 386}, {28, 386}, {-36, 410},
                                 {36, 410},  {0, 394},   {-14, 420}, {14, 420}, {0, 438}};
            for (const Vec& p : heart) rose(cr, p.x, p.y - 4, 15, pal::deepRose, ow);
            break;
        }
        default: {  // a pastel rainbow
            stemsAndWrap(cr, pal::lilac, pal::lemon, ow, true);
            leavesRound(cr, 78, ow);
            const Rgb colours[] = {pal::rose, pal::lemon, pal::mint,
                                   pal::sky,  pal::lilac, pal::coral};
            int i = 0;
            for (const Vec& p : dome(62, 4, 6)) {
                // The parity of i picks both shape and colour: even places become flowers in rose,
                // mint or lilac, odd ones roses in lemon, sky or coral.
                if (i % 2) {
                    rose(cr, p.x, p.y, 18, colours[i % 6], ow);
                } else {
                    flower(cr, p.x, p.y, 22, colours[i % 6], pal::white, i * 13);
                }
                ++i;
            }
            break;
        }
    }
}

void drawBouquetPicture(Canvas& c, int n) {
    inFigure(c, kBouquetBox, [n](cairo_t* cr) { drawBouquet(cr, n, kOw * 0.8); });
}

void drawBouquetIcon(Canvas& c, int n) {
    // Dividing by the scale s cancels it, so the outline comes out 2 wide however much the figure
    // shrinks.
    fitted(c.cr, c.width, c.height, FigBox{-100, 320, 100, 556}, kIconBottom,
           [n](cairo_t* cr, double s) { drawBouquet(cr, n, 2.0 / s); });
}

// The constant exists for its initialiser: running the lambda at start-up registers both sets of
// pictures without a call from elsewhere.
const bool kRegistered = [] {
    registerNumbered("penghua%d_dressup.png", kBouquetCount, kBouquetBox.pointsW(),
                     kBouquetBox.pointsH(), 1.0, drawBouquetPicture);
    registerNumbered("_penghua%d_dressup.png", kBouquetCount, kIconW, kIconH, 1.0, drawBouquetIcon);
    return true;
}();

}  // namespace

void drawBouquet(cairo_t* cr, int n, double ow) {
    // Drawn a little smaller round the hands, so the dress still shows round the flowers.
    constexpr double k = 0.84;
    cairo_save(cr);
    cairo_translate(cr, 0, kHandsY);
    cairo_scale(cr, k, k);
    // The two translations keep y = 444 fixed while everything else shrinks towards it: the bunch
    // centre moves from 396 to about 403.7. The line width is divided by k so that the scaling
    // brings it back to ow.
    cairo_translate(cr, 0, -kHandsY);
    bouquet(cr, n, ow / k);
    cairo_restore(cr);
}

}  // namespace assetgen::dressup
