// The dress-up room's twelve dresses ("dress1_dressup.png" ...) and twelve pairs of shoes
// ("shoes1_dressup.png" ...), with their list pictures ("_dress%d_dressup.png",
// "_shose%d_dressup.png"). Dresses keep their sleeves above kArmSplitY and their bodice within
// the arms there, so the forearms drawn over them meet the upper arms without a seam.
#include <cmath>

#include "art/DressupFigure.h"
#include "draw/Draw.h"

namespace assetgen::dressup {

namespace {

// Compares the three components exactly, without tolerance. That works for a look that stores a
// palette constant unchanged, which is how the callers use it: they ask whether a trim is
// pal::white or pal::sky. A trim that went through mix() would normally fail the test.
bool same(Rgb a, Rgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// ---- dress parts (figure units) ----

enum class Neck { Round, Square, Sweetheart, Collar, Vee };
// None and Straps draw nothing in the per-side loop of sleeves(). Straps get two passes of their
// own after that loop.
enum class Sleeve { None, Puff, Cap, Straps, Frill };
// The shapes are cut in hemEdge. Tiered skirts use the chosen hem on the lowest tier only and
// Ruffle on the tiers above it.
enum class Hem { Straight, Scallop, Zigzag, Ruffle, Wave };
// Most prints take DressLook::printColour, but Sparkles is always white and Roses has fixed rose
// colours. Roses also puts three blossoms on the waist, outside printOn.
enum class Print { None, Dots, Hearts, Stars, Daisies, Sparkles, Stripes, Roses };

// One dress as data: dressOf fills it and drawDressIn turns it into shapes. The three colours have
// no default here, so each case of dressOf sets them. The other fields describe a plain
// round-necked, puff-sleeved dress, and a case names only what differs.
struct DressLook {
    Rgb body;    // the main colour
    Rgb bodice;  // the top
    Rgb trim;    // sash, collar, bows
    Neck neck = Neck::Round;
    Sleeve sleeve = Sleeve::Puff;
    Hem hem = Hem::Scallop;
    Print print = Print::None;
    // Measured in figure units with y down, so a larger value is a longer dress. It is the line on
    // which the hem pieces meet, and the cloth hangs a little below it: a scallop's control points
    // lie 22 lower, which puts its lowest point 16.5 below hemY.
    double hemY = 560;     // where the skirt ends
    double hemHalf = 124;  // half its width there
    // One means a plain skirt. Five switches drawDressIn to its rainbow colours, and other counts
    // shade the body colour by 0.12 * (2 - k), which stays at zero or above for up to three tiers.
    int tiers = 1;         // ruffled tiers of the skirt
    // Tested before tiers in drawDressIn, so a tutu ignores the tier count.
    bool tutu = false;     // layered tulle
    bool mermaid = false;  // fitted to the knee, flared below
    bool sash = true;
    // Read only when sash is set. The sailor dress leaves it true but has no sash, so no bow
    // appears at its waist.
    bool bow = true;
    Rgb printColour = pal::white;
};

// Maps a dress number to its look. Number 12 has no case of its own: it is the default, which also
// takes any number outside 1 to 11.
DressLook dressOf(int n) {
    DressLook d;
    switch (n) {
        case 1:  // a sky-blue ball gown with a lemon sash and sparkles
            d.body = mix(pal::sky, pal::white, 0.15);
            d.bodice = mix(pal::sky, pal::white, 0.35);
            d.trim = pal::lemon;
            d.neck = Neck::Sweetheart;
            d.sleeve = Sleeve::Puff;
            d.hem = Hem::Wave;
            d.print = Print::Sparkles;
            d.hemY = 622;
            d.hemHalf = 164;
            break;
        case 2:  // the rose party dress with hearts
            // Neck, sleeves, hem and size are left at the DressLook defaults, so changing a
            // default there changes this dress too.
            d.body = pal::rose;
            d.bodice = mix(pal::rose, pal::white, 0.3);
            d.trim = pal::deepRose;
            d.print = Print::Hearts;
            break;
        case 3:  // a mint sundress with daisies
            d.body = pal::mint;
            d.bodice = mix(pal::mint, pal::white, 0.3);
            d.trim = pal::white;
            d.neck = Neck::Square;
            d.sleeve = Sleeve::Straps;
            d.hem = Hem::Straight;
            d.print = Print::Daisies;
            d.hemY = 552;
            d.hemHalf = 112;
            d.bow = false;
            break;
        case 4:  // a lilac ballerina tutu
            d.body = mix(pal::lilac, pal::white, 0.25);
            d.bodice = pal::lilac;
            d.trim = mix(pal::lilac, pal::deepRose, 0.3);
            d.neck = Neck::Sweetheart;
            d.sleeve = Sleeve::None;
            d.tutu = true;
            d.hemY = 540;
            d.hemHalf = 150;
            d.print = Print::Sparkles;
            break;
        case 5:  // a lemon dress of three ruffled tiers
            d.body = mix(pal::lemon, pal::white, 0.1);
            d.bodice = mix(pal::lemon, pal::white, 0.35);
            d.trim = pal::coral;
            d.sleeve = Sleeve::Frill;
            d.hem = Hem::Ruffle;
            d.tiers = 3;
            d.hemY = 566;
            d.hemHalf = 132;
            break;
        case 6:  // a coral polka-dot dress with a white collar
            d.body = pal::coral;
            d.bodice = mix(pal::coral, pal::white, 0.2);
            d.trim = pal::white;
            d.neck = Neck::Collar;
            d.sleeve = Sleeve::Cap;
            d.hem = Hem::Straight;
            d.print = Print::Dots;
            d.hemY = 556;
            d.bow = false;
            break;
        case 7:  // a deep-rose mermaid gown
            d.body = mix(pal::deepRose, pal::rose, 0.3);
            d.bodice = mix(pal::deepRose, pal::rose, 0.45);
            d.trim = pal::lemon;
            d.neck = Neck::Sweetheart;
            d.sleeve = Sleeve::None;
            d.hem = Hem::Wave;
            d.print = Print::Sparkles;
            d.mermaid = true;
            d.hemY = 632;
            d.hemHalf = 118;
            d.sash = false;
            d.bow = false;
            break;
        case 8:  // a sailor dress
            d.body = pal::white;
            d.bodice = pal::white;
            // This trim must stay exactly pal::sky together with the Vee neck. drawDressIn
            // recognises the sailor collar by that pair and has no separate flag for it, so
            // another blue would lose the collar and its knot.
            d.trim = pal::sky;
            d.neck = Neck::Vee;
            d.sleeve = Sleeve::Cap;
            d.hem = Hem::Zigzag;
            d.print = Print::Stripes;
            d.printColour = pal::sky;
            d.hemY = 552;
            d.hemHalf = 118;
            d.sash = false;
            break;
        case 9:  // a starry evening gown
            d.body = mix(pal::lilac, pal::sky, 0.35);
            d.bodice = mix(mix(pal::lilac, pal::sky, 0.35), pal::white, 0.25);
            d.trim = pal::lemon;
            d.neck = Neck::Round;
            d.sleeve = Sleeve::Puff;
            d.hem = Hem::Scallop;
            d.print = Print::Stars;
            d.printColour = pal::lemon;
            d.hemY = 616;
            d.hemHalf = 150;
            break;
        case 10:  // a rainbow of tiers under a white top
            d.body = pal::rose;
            d.bodice = pal::white;
            d.trim = pal::lilac;
            d.neck = Neck::Square;
            d.sleeve = Sleeve::Puff;
            d.hem = Hem::Scallop;
            // Five tiers take their colours from the rainbow array in drawDressIn, so the rose
            // body colour set above does not show on the skirt.
            d.tiers = 5;
            d.hemY = 580;
            d.hemHalf = 140;
            break;
        case 11:  // a cream flower-girl dress with roses at the waist
            d.body = mix(pal::cream, pal::white, 0.3);
            d.bodice = pal::white;
            d.trim = pal::rose;
            d.neck = Neck::Round;
            d.sleeve = Sleeve::Frill;
            d.hem = Hem::Scallop;
            d.print = Print::Roses;
            d.hemY = 600;
            d.hemHalf = 146;
            d.bow = false;
            break;
        default:  // a peach dress with little flowers and cap sleeves
            d.body = mix(pal::coral, pal::cream, 0.45);
            d.bodice = mix(pal::coral, pal::cream, 0.6);
            d.trim = pal::mint;
            d.neck = Neck::Vee;
            d.sleeve = Sleeve::Cap;
            d.hem = Hem::Wave;
            d.print = Print::Daisies;
            d.printColour = pal::white;
            d.hemY = 566;
            d.hemHalf = 128;
            break;
    }
    return d;
}

// Appends the lower edge to a path that is already open. The current point must be (half, y), and
// the edge ends at (-half, y), where skirtPath goes on up the left side. Only the middle of each
// piece leaves the line y.
void hemEdge(cairo_t* cr, Hem hem, double half, double y) {
    // From (half, y) to (-half, y), right to left.
    const int n = hem == Hem::Zigzag ? 9 : 6;
    // The pieces share the whole width, so a wider skirt gets wider pieces and not more of them.
    // With half = 118 a zigzag tooth is 236 / 9, about 26 units; with half = 124 a scallop is 248
    // / 6, about 41.
    const double step = 2 * half / n;
    for (int i = 0; i < n; ++i) {
        const double x0 = half - i * step, x1 = half - (i + 1) * step;
        switch (hem) {
            case Hem::Straight:
                cairo_curve_to(cr, x0 - step * 0.3, y + 6, x1 + step * 0.3, y + 6, x1, y);
                break;
            case Hem::Scallop:
                cairo_curve_to(cr, x0 - step * 0.1, y + 22, x1 + step * 0.1, y + 22, x1, y);
                break;
            case Hem::Zigzag:
                cairo_line_to(cr, (x0 + x1) / 2, y + 12);
                cairo_line_to(cr, x1, y);
                break;
            case Hem::Ruffle:
                cairo_curve_to(cr, x0 - step * 0.05, y + 16, x1 + step * 0.3, y + 12, x1, y);
                break;
            case Hem::Wave:
                // Even pieces sag and odd ones lift. The control offsets of 16 and -6 give a curve
                // that reaches 12 below and 4.5 above the line.
                cairo_curve_to(cr, x0 - step * 0.3, y + (i % 2 ? -6 : 16), x1 + step * 0.3,
                               y + (i % 2 ? -6 : 16), x1, y);
                break;
        }
    }
}

// The skirt from the waist to (hemHalf, hemY).
void skirtPath(cairo_t* cr, const DressLook& d, double top, double topHalf, double hemY,
               double hemHalf) {
    // The outline runs along the waist to the right, down the right side, back along the hem and
    // up the left side. It only builds the path and paints nothing, so drawDressIn can use the
    // same shape both to fill the skirt and to clip the print.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -topHalf, top);
    cairo_line_to(cr, topHalf, top);
    if (d.mermaid) {
        // The fitted part ends 56 above the hem, slightly narrower than the waist. For dress 7,
        // with topHalf 46 and hemY 632, that is a half width of 42 at y = 576, from where the
        // second curve flares out to 118.
        cairo_curve_to(cr, topHalf + 12, top + 60, topHalf + 4, hemY - 80, topHalf - 4, hemY - 56);
        cairo_curve_to(cr, topHalf + 20, hemY - 30, hemHalf - 10, hemY - 10, hemHalf, hemY);
    } else {
        cairo_curve_to(cr, topHalf + 24, top + 30, hemHalf - 10, hemY - 70, hemHalf, hemY);
    }
    hemEdge(cr, d.hem, hemHalf, hemY);
    if (d.mermaid) {
        // The left side is the right side mirrored and walked upwards, so the control points come
        // in reverse order. A change to one side needs the same change here, or the skirt turns
        // lopsided.
        cairo_curve_to(cr, -hemHalf + 10, hemY - 10, -topHalf - 20, hemY - 30, -topHalf + 4,
                       hemY - 56);
        cairo_curve_to(cr, -topHalf - 4, hemY - 80, -topHalf - 12, top + 60, -topHalf, top);
    } else {
        cairo_curve_to(cr, -hemHalf + 10, hemY - 70, -topHalf - 24, top + 30, -topHalf, top);
    }
    cairo_close_path(cr);
}

// Each case draws the neckline from the left shoulder to the right one, and the shared code below
// adds the sides and the waist. A new neckline therefore has to start near x = -46 and end near x
// = 46.
void bodicePath(cairo_t* cr, Neck neck) {
    cairo_new_sub_path(cr);
    switch (neck) {
        case Neck::Sweetheart:
            cairo_move_to(cr, -46, 338);
            cairo_curve_to(cr, -38, 326, -14, 326, 0, 342);
            cairo_curve_to(cr, 14, 326, 38, 326, 46, 338);
            break;
        case Neck::Square:
            cairo_move_to(cr, -46, 318);
            cairo_line_to(cr, -30, 316);
            cairo_line_to(cr, -28, 334);
            cairo_line_to(cr, 28, 334);
            cairo_line_to(cr, 30, 316);
            cairo_line_to(cr, 46, 318);
            break;
        case Neck::Vee:
            cairo_move_to(cr, -46, 316);
            cairo_line_to(cr, -20, 308);
            cairo_line_to(cr, 0, 344);
            cairo_line_to(cr, 20, 308);
            cairo_line_to(cr, 46, 316);
            break;
        case Neck::Round:
        case Neck::Collar:
            cairo_move_to(cr, -46, 316);
            cairo_line_to(cr, -22, 308);
            cairo_curve_to(cr, -16, 328, 16, 328, 22, 308);
            cairo_line_to(cr, 46, 316);
            break;
    }
    // The waist lies at y = 414 while the skirts start at 408. Since the bodice is painted later,
    // these 6 units of overlap hide the top edge of the skirt.
    cairo_curve_to(cr, 54, 340, 50, 378, 45, 414);
    cairo_line_to(cr, -45, 414);
    // The left side has to come back to the height where the neckline began. The sweetheart neck
    // starts lower, at 338; for the square neck, which starts at 318, closing the path bridges the
    // last 2 units.
    cairo_curve_to(cr, -50, 378, -54, 340, -46, neck == Neck::Sweetheart ? 338 : 316);
    cairo_close_path(cr);
}

// Relies on the caller's clip to the skirt outline: the patterns are laid out wider and longer
// than many skirts, and whatever falls outside is cut off. Only Stars and Sparkles take numbers
// from rng.
void printOn(cairo_t* cr, const DressLook& d, Rng& rng, double ow) {
    const Rgb c = d.printColour;
    switch (d.print) {
        case Print::None:
            break;
        case Print::Dots:
            for (int row = 0; row < 6; ++row) {
                for (int col = -5; col <= 5; ++col) {
                    // Odd rows move by 14, half the spacing of 28, which staggers the dots: row 0
                    // has one at x = 0 and row 1 has its neighbour at x = 14. All dots go into one
                    // path and are filled together below.
                    circlePath(cr, col * 28 + (row % 2) * 14, 430 + row * 26, 6);
                }
            }
            setColor(cr, c, 0.9);
            cairo_fill(cr);
            break;
        case Print::Hearts:
            for (int i = 0; i < 7; ++i) {
                heartPath(cr, -96 + i * 32, 486 + (i % 2) * 30, 17);
                setColor(cr, c, 0.7);
                cairo_fill(cr);
            }
            break;
        case Print::Stars:
            for (int i = 0; i < 16; ++i) {
                // One draw per statement: g++ and clang order a call's arguments differently.
                const double turn = rng.uniform(0, 72), r = rng.uniform(6, 10);
                // Declarators in one declaration are evaluated from left to right, so y is drawn
                // before x. Swapping them, or adding another draw, would move the stars.
                const double y = rng.uniform(430, 600), x = rng.uniform(-140, 140);
                starPath(cr, x, y, r, 3.5, 5, turn, 0.3);
                setColor(cr, c, 0.95);
                cairo_fill(cr);
            }
            break;
        case Print::Daisies:
            for (int i = 0; i < 9; ++i) {
                flower(cr, -104 + i * 26, 470 + (i % 3) * 30, 12, c, pal::lemon, i * 20);
            }
            break;
        case Print::Sparkles:
            for (int i = 0; i < 14; ++i) {
                // The range down to 610 suits the long gowns. On the tutu, whose hem is at 540,
                // the lower sparkles are clipped away but still use up their random numbers.
                const double r = rng.uniform(5, 9), y = rng.uniform(440, 610);
                const double x = rng.uniform(-140, 140);
                twinkle(cr, x, y, r, pal::white, 0.9);
            }
            break;
        case Print::Stripes:
            for (int k = 0; k < 2; ++k) {
                // Two bands at y = 520 and 532, each 5 high. They are 400 wide so that they reach
                // past both edges of the skirt, and the clip trims them to its shape.
                cairo_rectangle(cr, -200, 520 + k * 12, 400, 5);
            }
            setColor(cr, c);
            cairo_fill(cr);
            break;
        case Print::Roses:
            for (int i = 0; i < 6; ++i) {
                const double x = -110 + i * 44, y = 560 + (i % 2) * 14;
                circlePath(cr, x, y, 10);
                outlined(cr, pal::rose, ow * 0.5);
                // cairo_arc draws a line from the current point if there is one. Clearing the path
                // first makes sure the petal curl starts on its own.
                cairo_new_path(cr);
                cairo_arc(cr, x, y, 5, 0, kPi * 1.5);
                setColor(cr, pal::deepRose, 0.7);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
            break;
    }
}

// Runs after the bodice is painted, so the sleeves lie over its shoulders. Shapes are written for
// the right side, and s = -1 mirrors them by changing the sign of x.
void sleeves(cairo_t* cr, const DressLook& d, double ow) {
    const Rgb top = mix(d.bodice, pal::white, 0.25);
    for (int s : {-1, 1}) {
        switch (d.sleeve) {
            case Sleeve::None:
            case Sleeve::Straps:
                break;
            case Sleeve::Puff:
                ellipsePath(cr, s * 56.0, 334, 25, 22);
                outlinedGradient(cr, top, d.bodice, ow);
                cairo_move_to(cr, s * 44.0, 346);
                cairo_curve_to(cr, s * 54.0, 352, s * 66.0, 352, s * 76.0, 342);
                setColor(cr, outlineOf(d.bodice), 0.4);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
                gloss(cr, s * 52, 326, 10, 6, 0.5);
                break;
            case Sleeve::Cap:
                cairo_new_sub_path(cr);
                cairo_move_to(cr, s * 40.0, 316);
                cairo_curve_to(cr, s * 62.0, 312, s * 76.0, 326, s * 76.0, 352);
                cairo_curve_to(cr, s * 66.0, 358, s * 52.0, 356, s * 46.0, 350);
                cairo_close_path(cr);
                outlinedGradient(cr, top, d.bodice, ow);
                break;
            case Sleeve::Frill:
                // The centres step outwards and down, at (48, 338), (59, 344) and (70, 350). With
                // a radius of 13 the circles overlap into one frill.
                for (int k = 0; k < 3; ++k) circlePath(cr, s * (48.0 + k * 11), 338 + k * 6, 13);
                outlined(cr, same(d.trim, pal::white) ? d.bodice : mix(d.bodice, pal::white, 0.4),
                         ow);
                break;
        }
    }
    // Each strap is stroked twice, first in the outline colour at 8 + 2 * ow and then in the
    // bodice colour at 8, which leaves a rim of ow on both sides. The lower ends at y = 336 reach
    // just over the square neckline at 334.
    if (d.sleeve == Sleeve::Straps) {
        setColor(cr, outlineOf(d.bodice));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int s : {-1, 1}) {
            cairo_move_to(cr, s * 30.0, 336);
            cairo_line_to(cr, s * 40.0, 312);
            cairo_set_line_width(cr, 8 + 2 * ow);
            cairo_stroke(cr);
        }
        setColor(cr, d.bodice);
        for (int s : {-1, 1}) {
            cairo_move_to(cr, s * 30.0, 336);
            cairo_line_to(cr, s * 40.0, 312);
            cairo_set_line_width(cr, 8);
            cairo_stroke(cr);
        }
    }
}

// Paints from back to front: skirt, print, bodice, collar, sleeves, sash, then the waist roses or
// the mermaid band. Later parts hide the joints of earlier ones, so the order matters. The line
// width ow comes from the caller, because the list icons need a different one from the figure.
void drawDressIn(cairo_t* cr, const DressLook& d, double ow, Rng& rng) {
    const Rgb skirtTop = mix(d.body, pal::white, 0.3), skirtBottom = d.body;
    // The skirt: tulle layers, tiers, or one piece.
    if (d.tutu) {
        // The longest and widest layer comes first and the shorter, paler ones go over it. For
        // dress 4 the half widths are 150, 134 and 118, with hems at 540, 526 and 512, so a strip
        // of each lower layer stays visible.
        for (int k = 0; k < 3; ++k) {
            const double half = d.hemHalf - k * 16, y = d.hemY - k * 14;
            skirtPath(cr, d, 408, 46, y, half);
            const Rgb c = mix(d.body, pal::white, 0.15 * k);
            outlinedGradient(cr, mix(c, pal::white, 0.2), c, ow);
        }
    } else if (d.tiers > 1) {
        const Rgb rainbow[] = {pal::rose, pal::lemon, pal::mint, pal::sky, pal::lilac};
        // Counts down so that the lowest tier is painted first. Every tier starts at the waist,
        // and the shorter ones then cover all but the bottom band of the one below. Counting up
        // would leave only the longest tier visible.
        for (int k = d.tiers - 1; k >= 0; --k) {
            const double t = (k + 1.0) / d.tiers;
            // Length and width grow evenly from the waist, which is at y = 408 with half width 46.
            // Dress 5 (hemY 566, hemHalf 132, three tiers) gets hems at about 461, 513 and 566,
            // with half widths of about 75, 103 and 132.
            const double y = 408 + (d.hemY - 408) * t, half = 46 + (d.hemHalf - 46) * t;
            DressLook tier = d;
            tier.hem = k == d.tiers - 1 ? d.hem : Hem::Ruffle;
            skirtPath(cr, tier, 408, 46, y, half);
            // The array has exactly five entries, one for each tier of a five-tier skirt. With
            // three tiers the body colour is lightened by 0.24, 0.12 and 0 from top to bottom.
            const Rgb c = d.tiers == 5 ? rainbow[k] : mix(d.body, pal::white, 0.12 * (2 - k));
            outlinedGradient(cr, mix(c, pal::white, 0.3), c, ow);
        }
    } else {
        skirtPath(cr, d, 408, 46, d.hemY, d.hemHalf);
        outlinedGradient(cr, skirtTop, skirtBottom, ow);
        // Soft folds.
        setColor(cr, outlineOf(d.body), 0.22);
        cairo_set_line_width(cr, 3);
        for (int s : {-1, 1}) {
            cairo_move_to(cr, s * 20.0, 430);
            cairo_curve_to(cr, s * 30.0, 480, s * d.hemHalf * 0.4, d.hemY - 40,
                           s * d.hemHalf * 0.45, d.hemY + 4);
            cairo_stroke(cr);
        }
    }
    // The print lies on the skirt only.
    cairo_save(cr);
    // For tutus and tiers too, this is the outline of the largest layer, so the print may spread
    // over the whole skirt. The save and restore around it are needed because a cairo clip can
    // only shrink: without them the bodice and sleeves would be cut to the skirt as well.
    skirtPath(cr, d, 408, 46, d.hemY, d.hemHalf);
    cairo_clip(cr);
    printOn(cr, d, rng, ow);
    cairo_restore(cr);
    gloss(cr, -d.hemHalf * 0.35, 470, 22, 40, 0.28);

    // The bodice.
    bodicePath(cr, d.neck);
    outlinedGradient(cr, mix(d.bodice, pal::white, 0.25), d.bodice, ow);
    if (d.neck == Neck::Sweetheart) {
        cairo_move_to(cr, -44, 346);
        cairo_curve_to(cr, -30, 336, -12, 338, 0, 350);
        cairo_curve_to(cr, 12, 338, 30, 336, 44, 346);
        setColor(cr, pal::white, 0.5);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // The collar uses the round neckline of bodicePath and adds two mirrored leaves on top. Both
    // leaves are in one path, so they are painted together.
    if (d.neck == Neck::Collar) {
        for (int s : {-1, 1}) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, s * 2.0, 324);
            cairo_curve_to(cr, s * 10.0, 312, s * 20.0, 306, s * 30.0, 310);
            cairo_curve_to(cr, s * 40.0, 326, s * 30.0, 346, s * 6.0, 336);
            cairo_close_path(cr);
        }
        outlined(cr, d.trim, ow);
    }
    if (d.neck == Neck::Vee && same(d.trim, pal::sky)) {
        // The sailor collar with its stripe and knot.
        for (int s : {-1, 1}) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, s * 20.0, 308);
            cairo_line_to(cr, s * 48.0, 318);
            cairo_line_to(cr, s * 40.0, 350);
            cairo_line_to(cr, 0, 352);
            cairo_close_path(cr);
        }
        outlined(cr, d.trim, ow);
        flatBow(cr, 0, 354, 16, pal::deepRose, ow);
    }
    gloss(cr, -20, 350, 10, 16, 0.35);
    sleeves(cr, d, ow);
    if (d.sash) {
        // The band covers y = 400 to 420 and so hides the joint where the bodice, ending at 414,
        // overlaps the skirt, starting at 408.
        roundRectPath(cr, -48, 400, 96, 20, 9);
        outlined(cr, d.trim, ow);
        if (d.bow) flatBow(cr, 0, 410, 20, d.trim, ow);
    }
    if (d.print == Print::Roses) {
        // The middle rose sits 4 units higher and is darker than its neighbours. With centres 18
        // apart and a radius of 11 they overlap a little and read as one cluster.
        for (int i = -1; i <= 1; ++i) {
            circlePath(cr, i * 18.0, 410 - (i == 0 ? 4 : 0), 11);
            outlined(cr, i == 0 ? pal::deepRose : pal::rose, ow * 0.6);
        }
    }
    if (d.mermaid) {
        // A sparkly band at the neckline and a soft flare line.
        for (int i = 0; i < 5; ++i) twinkle(cr, -34 + i * 17, 344 - (i % 2) * 3, 6, pal::white);
        setColor(cr, pal::white, 0.35);
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, -50, d.hemY - 60);
        cairo_curve_to(cr, -20, d.hemY - 50, 20, d.hemY - 50, 50, d.hemY - 60);
        cairo_stroke(cr);
    }
}

// ---- shoes (front view on the figure, side view in the list) ----

enum class ShoeKind { Flat, MaryJane, Sneaker, Sandal, Boot, Heel, TallBoot, Ribbon };
// Socks and Fluff need care with the drawing order: socks are painted before the shoe so that it
// covers their lower end, while the others go on top or along a boot's edge.
enum class ShoeDeco { None, Bow, Flower, Pearl, Fluff, Socks, Glitter };

// shoesOf fills this by position in brace lists, so the order of the fields is part of its use.
// Swapping colour and trim would compile and silently recolour the shoes.
struct ShoeLook {
    ShoeKind kind;
    Rgb colour;
    Rgb trim;
    ShoeDeco deco = ShoeDeco::None;
};

// As with the dresses, the last number, 12, is the default, and any number outside 1 to 11 gets
// the same shoes.
ShoeLook shoesOf(int n) {
    switch (n) {
        case 1:
            return {ShoeKind::Flat, pal::rose, pal::deepRose, ShoeDeco::Bow};
        case 2:
            return {ShoeKind::MaryJane, pal::lilac, pal::white, ShoeDeco::None};
        case 3:
            return {ShoeKind::Sneaker, pal::white, pal::sky, ShoeDeco::None};
        case 4:
            return {ShoeKind::Sandal, pal::gold, pal::lemon, ShoeDeco::Flower};
        case 5:
            return {ShoeKind::Boot, pal::mint, pal::cream, ShoeDeco::Fluff};
        case 6:
            return {ShoeKind::Heel, pal::coral, pal::white, ShoeDeco::Pearl};
        case 7:
            return {ShoeKind::Flat, pal::lemon, pal::white, ShoeDeco::Flower};
        case 8:
            return {ShoeKind::TallBoot, pal::white, pal::lilac, ShoeDeco::None};
        case 9:
            return {ShoeKind::Heel, pal::lilac, pal::deepRose, ShoeDeco::Glitter};
        case 10:
            return {ShoeKind::Sandal, pal::sky, pal::white, ShoeDeco::None};
        case 11:
            return {ShoeKind::Ribbon, mix(pal::cream, pal::rose, 0.3), pal::rose, ShoeDeco::Bow};
        default:
            return {ShoeKind::MaryJane, pal::deepRose, pal::white, ShoeDeco::Socks};
    }
}

// One shoe seen from the front on the foot centred at x (figure units).
void shoeFront(cairo_t* cr, double x, int s, const ShoeLook& k, double ow) {
    // The side s is -1 or 1. It shifts soles and toes 2 units outwards and puts buckles on the
    // outer side, so the two shoes are mirror images and not copies.
    const Rgb top = mix(k.colour, pal::white, 0.35);
    const double footY = 646;
    if (k.deco == ShoeDeco::Socks) {
        roundRectPath(cr, x - 17, 610, 34, 30, 8);
        outlined(cr, pal::white, ow);
        for (int i = 0; i < 4; ++i) circlePath(cr, x - 13 + i * 8.7, 612, 5);
        outlined(cr, pal::white, ow * 0.6);
    }
    if (k.kind == ShoeKind::Boot || k.kind == ShoeKind::TallBoot) {
        const double topY = k.kind == ShoeKind::Boot ? 604 : 572;
        // The height is worked out from topY so that both boots end at y = 650, behind the toe box
        // painted later: 46 units for the short boot and 78 for the tall one.
        roundRectPath(cr, x - 19, topY, 38, 650 - topY, 12);
        outlinedGradient(cr, top, k.colour, ow);
        if (k.kind == ShoeKind::TallBoot) {
            setColor(cr, k.trim);
            cairo_set_line_width(cr, 3);
            for (int i = 0; i < 4; ++i) {
                cairo_move_to(cr, x - 8, topY + 14 + i * 12);
                cairo_line_to(cr, x + 8, topY + 20 + i * 12);
                cairo_move_to(cr, x + 8, topY + 14 + i * 12);
                cairo_line_to(cr, x - 8, topY + 20 + i * 12);
            }
            cairo_stroke(cr);
        }
    }
    // The sole, then the toe box over the foot.
    if (k.kind == ShoeKind::Heel) {
        ellipsePath(cr, x + s * 2, footY + 12, 25, 7);
        outlined(cr, times(k.colour, 0.8), ow);
    }
    if (k.kind == ShoeKind::Sneaker) {
        ellipsePath(cr, x + s * 2, footY + 10, 29, 9);
        outlined(cr, k.trim, ow);
    }
    if (k.kind == ShoeKind::Sandal) {
        // Bare toes under thin straps.
        ellipsePath(cr, x + s * 2, footY + 2, 24, 13);
        outlinedWith(cr, pal::skin, outlineOf(pal::skinShadow), ow);
        ellipsePath(cr, x + s * 2, footY + 12, 27, 6);
        outlined(cr, k.colour, ow);
        for (int i = 0; i < 2; ++i) {
            cairo_move_to(cr, x - 20, footY - 8 + i * 12);
            cairo_curve_to(cr, x - 8, footY - 2 + i * 12, x + 8, footY - 2 + i * 12, x + 22,
                           footY - 8 + i * 12);
        }
        cairo_move_to(cr, x - 16, 626);
        cairo_line_to(cr, x + 16, 626);
        setColor(cr, outlineOf(k.colour));
        cairo_set_line_width(cr, 7 + 2 * ow * 0.6);
        // Keeps the path so that the same three straps can be stroked again, narrower and in the
        // shoe's colour. What remains of the first stroke is a rim of 0.6 * ow on each side.
        cairo_stroke_preserve(cr);
        setColor(cr, k.colour);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    } else {
        cairo_new_sub_path(cr);
        // The height of the shoe's opening. Since y points down, 636 gives flats and ribbon shoes
        // a lower cut than the 630 of the others.
        const double vamp = k.kind == ShoeKind::Flat || k.kind == ShoeKind::Ribbon ? 636 : 630;
        cairo_move_to(cr, x - 26, footY + 6);
        cairo_curve_to(cr, x - 28, footY - 8, x - 20, vamp, x - 10, vamp);
        cairo_curve_to(cr, x - 4, vamp + 5, x + 4, vamp + 5, x + 10, vamp);
        cairo_curve_to(cr, x + 20, vamp, x + 28, footY - 8, x + 26, footY + 6);
        cairo_curve_to(cr, x + 20, footY + 16, x - 20, footY + 16, x - 26, footY + 6);
        cairo_close_path(cr);
        outlinedGradient(cr, top, k.colour, ow);
        gloss(cr, x - s * 6, footY - 2, 8, 4, 0.6);
    }
    if (k.kind == ShoeKind::Sneaker) {
        setColor(cr, k.trim);
        cairo_set_line_width(cr, 3);
        for (int i = 0; i < 2; ++i) {
            cairo_move_to(cr, x - 7, 634 + i * 6);
            cairo_line_to(cr, x + 7, 638 + i * 6);
            cairo_move_to(cr, x + 7, 634 + i * 6);
            cairo_line_to(cr, x - 7, 638 + i * 6);
        }
        cairo_stroke(cr);
        ellipsePath(cr, x + s * 2, footY + 4, 16, 6);
        setColor(cr, k.trim, 0.6);
        cairo_fill(cr);
    }
    if (k.kind == ShoeKind::MaryJane) {
        roundRectPath(cr, x - 18, 620, 36, 8, 4);
        outlined(cr, k.colour, ow * 0.7);
        circlePath(cr, x + s * 11, 624, 4);
        outlined(cr, k.trim, ow * 0.5);
    }
    if (k.kind == ShoeKind::Ribbon) {
        setColor(cr, k.trim);
        cairo_set_line_width(cr, 4);
        // The slanted bands climb the leg in steps of 14: the first runs from y = 632 to 622, the
        // last from 604 to 594.
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, x - 16, 632 - i * 14);
            cairo_line_to(cr, x + 16, 622 - i * 14);
        }
        cairo_stroke(cr);
    }
    switch (k.deco) {
        case ShoeDeco::Bow:
            flatBow(cr, x, 636, 9, k.trim, ow * 0.6);
            break;
        case ShoeDeco::Flower:
            // The petals are white only if the trim is exactly pal::white, and rose otherwise. So
            // shoes 7 get white flowers, and shoes 4, with a lemon trim, get rose ones.
            flower(cr, x, 636, 10, same(k.trim, pal::white) ? pal::white : pal::rose, pal::coral);
            break;
        case ShoeDeco::Pearl:
            circlePath(cr, x, 636, 6);
            outlined(cr, pal::white, ow * 0.5);
            break;
        case ShoeDeco::Fluff:
            // The height of 604 is the top edge of the short boot. A tall boot, which starts at
            // 572, would get its fluff halfway down the shaft.
            for (int i = 0; i < 4; ++i) circlePath(cr, x - 15 + i * 10, 604, 8);
            outlined(cr, k.trim, ow * 0.7);
            break;
        case ShoeDeco::Glitter:
            twinkle(cr, x - 8, 642, 5, pal::white);
            twinkle(cr, x + 9, 648, 4, pal::white);
            flatBow(cr, x, 634, 8, k.trim, ow * 0.6);
            break;
        case ShoeDeco::Socks:
        case ShoeDeco::None:
            break;
    }
}

// One shoe seen from the side, toe to the right, sole on y = 0, about 120 wide.
void shoeSide(cairo_t* cr, const ShoeLook& k, double ow) {
    const Rgb top = mix(k.colour, pal::white, 0.35);
    const bool heel = k.kind == ShoeKind::Heel;
    // Raises only the back of the shoe; the toe stays where it is. With 26 the upper edge of the
    // sole slopes from y = -26 at the back to -4 at the toe, and with 0 it is nearly level.
    const double heelH = heel ? 26 : 0;
    if (k.deco == ShoeDeco::Socks) {
        roundRectPath(cr, -52, -92, 40, 60, 10);
        outlined(cr, pal::white, ow);
    }
    if (k.kind == ShoeKind::Boot || k.kind == ShoeKind::TallBoot) {
        const double h = k.kind == ShoeKind::Boot ? 70 : 100;
        // The shaft stands on y = 0 and is painted before the sole and the upper, which then cover
        // its lower end.
        roundRectPath(cr, -58, -h, 50, h, 14);
        outlinedGradient(cr, top, k.colour, ow);
        if (k.deco == ShoeDeco::Fluff) {
            for (int i = 0; i < 4; ++i) circlePath(cr, -54 + i * 14, -h + 2, 11);
            outlined(cr, k.trim, ow);
        }
    }
    // The sole and heel.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -58, -heelH);
    cairo_line_to(cr, 58, -4);
    cairo_curve_to(cr, 66, -2, 66, 6, 58, 6);
    cairo_line_to(cr, 0, 6);
    if (heel) {
        // Cuts the arch out from under the foot and then goes down and up again to form the heel,
        // which is 10 units wide at the ground, from x = -54 to -44.
        cairo_curve_to(cr, -20, 4, -34, -10, -40, -16);
        cairo_line_to(cr, -44, 6);
        cairo_line_to(cr, -54, 6);
        cairo_line_to(cr, -58, -heelH);
    } else {
        cairo_line_to(cr, -52, 6);
        cairo_curve_to(cr, -60, 6, -62, 0, -58, -heelH);
    }
    cairo_close_path(cr);
    outlined(cr, k.kind == ShoeKind::Sneaker ? k.trim : times(k.colour, 0.78), ow);
    // The upper.
    cairo_new_sub_path(cr);
    if (k.kind == ShoeKind::Sandal) {
        cairo_move_to(cr, -56, -heelH - 4);
        cairo_curve_to(cr, -56, -heelH - 30, -40, -44, -34, -44);
        cairo_line_to(cr, -24, -44);
        cairo_line_to(cr, -24, -heelH - 6);
        cairo_close_path(cr);
        outlined(cr, k.colour, ow);
        for (int i = 0; i < 2; ++i) {
            // Top and height change together so that both straps end at y = -2 on the sole: the
            // first covers -24 to -2, the second, nearer the toe, -18 to -2.
            roundRectPath(cr, 4 + i * 26, -24 + i * 6, 12, 22 - i * 6, 6);
            outlined(cr, k.colour, ow);
        }
    } else {
        // The height of the back edge, more negative being higher. Heeled shoes need -52 because
        // their sole already starts at -26 there; flat shoes make do with -34.
        const double back = k.kind == ShoeKind::Sneaker ? -44 : (heel ? -52 : -34);
        cairo_move_to(cr, -58, -heelH);
        cairo_curve_to(cr, -62, back, -50, back - 4, -40, back - 2);
        cairo_curve_to(cr, -20, back + (k.kind == ShoeKind::Sneaker ? 0 : 14), 10,
                       k.kind == ShoeKind::Sneaker ? -40 : -30, 40, -24);
        cairo_curve_to(cr, 62, -20, 64, -8, 58, -4);
        cairo_close_path(cr);
        outlinedGradient(cr, top, k.colour, ow);
        gloss(cr, 30, -18, 14, 5, 0.55);
    }
    switch (k.kind) {
        case ShoeKind::MaryJane:
            roundRectPath(cr, -34, -46, 12, 36, 5);
            outlined(cr, k.colour, ow * 0.8);
            circlePath(cr, -28, -18, 4);
            outlined(cr, k.trim, ow * 0.5);
            break;
        case ShoeKind::Sneaker:
            setColor(cr, k.trim);
            cairo_set_line_width(cr, 4);
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, -14 + i * 12, -34 + i * 3);
                cairo_line_to(cr, -6 + i * 12, -24 + i * 3);
            }
            cairo_stroke(cr);
            ellipsePath(cr, 46, -10, 14, 8);
            setColor(cr, k.trim, 0.7);
            cairo_fill(cr);
            break;
        case ShoeKind::Ribbon:
            setColor(cr, k.trim);
            cairo_set_line_width(cr, 5);
            cairo_move_to(cr, -30, -30);
            cairo_curve_to(cr, -50, -50, -20, -70, -40, -96);
            cairo_stroke(cr);
            break;
        default:
            break;
    }
    switch (k.deco) {
        case ShoeDeco::Bow:
            flatBow(cr, 22, -28, 12, k.trim, ow * 0.7);
            break;
        case ShoeDeco::Flower:
            flower(cr, 18, -30, 13, same(k.trim, pal::white) ? pal::white : pal::rose, pal::coral);
            break;
        case ShoeDeco::Pearl:
            circlePath(cr, 20, -26, 8);
            outlined(cr, pal::white, ow * 0.6);
            break;
        case ShoeDeco::Glitter:
            twinkle(cr, 4, -20, 7, pal::white);
            twinkle(cr, 34, -14, 6, pal::white);
            flatBow(cr, 22, -30, 11, k.trim, ow * 0.7);
            break;
        // Socks and fluff were already painted with the leg part above, so nothing is left to add
        // for them here.
        default:
            break;
    }
}

// ---- pictures ----

void drawDressPicture(Canvas& c, int n) {
    inFigure(c, kDressBox, [&](cairo_t* cr) { drawDress(cr, n, kOw); });
}

void drawDressIcon(Canvas& c, int n) {
    // All dresses share one box, so the list shows them at the same scale and a long gown looks
    // longer than a sundress. Its half width of 170 leaves room for the widest hem, 164. Dividing
    // by s cancels the scaling, so the outline comes out 2.2 wide at any icon size.
    fitted(c.cr, c.width, c.height, FigBox{-170, 300, 170, 640}, kIconBottom,
           [n](cairo_t* cr, double s) { drawDress(cr, n, 2.2 / s); });
}

void drawShoesPicture(Canvas& c, int n) {
    inFigure(c, kShoesBox, [n](cairo_t* cr) { drawShoes(cr, n, kOw * 0.8); });
}

void drawShoesIcon(Canvas& c, int n) {
    fitted(c.cr, c.width, c.height, shoesIconBounds(), kIconBottom,
           [n](cairo_t* cr, double s) { drawShoesSide(cr, n, 2.2 / s); });
}

// The constant exists for its initialiser, which runs during static initialisation and registers
// the four sets of pictures. The name patterns, including the spelling "_shose", are the file
// names the pictures are asked for by, so they must not be tidied.
const bool kRegistered = [] {
    registerNumbered("dress%d_dressup.png", kDressCount, kDressBox.pointsW(), kDressBox.pointsH(),
                     1.0, drawDressPicture);
    registerNumbered("_dress%d_dressup.png", kDressCount, kIconW, kIconH, 1.0, drawDressIcon);
    registerNumbered("shoes%d_dressup.png", kShoesCount, kShoesBox.pointsW(), kShoesBox.pointsH(),
                     1.0, drawShoesPicture);
    registerNumbered("_shose%d_dressup.png", kShoesCount, kIconW, kIconH, 1.0, drawShoesIcon);
    return true;
}();

}  // namespace

void drawDress(cairo_t* cr, int n, double ow) {
    // The generator is created afresh from the dress number at each call. So the worn dress and
    // its list icon get the same stars and sparkles, and drawing one dress cannot disturb another.
    Rng rng(Rng::seedFor("dress" + std::to_string(n)));
    drawDressIn(cr, dressOf(n), ow, rng);
}

void drawShoes(cairo_t* cr, int n, double ow) {
    const ShoeLook k = shoesOf(n);
    // The feet stand 32 units to either side of the figure's middle line, and s also tells
    // shoeFront which side it is drawing.
    for (int s : {-1, 1}) shoeFront(cr, s * 32.0, s, k, ow);
}

void drawShoesSide(cairo_t* cr, int n, double ow, bool pair) {
    const ShoeLook k = shoesOf(n);
    if (!pair) {
        shoeSide(cr, k, ow);
        return;
    }
    // The far shoe a little behind and higher, the near one in front.
    cairo_save(cr);
    // The far shoe has to be painted first so that the near one overlaps it. Both are the same
    // drawing, moved by (-26, -14) and (22, 0); a new offset also affects shoesIconBounds.
    cairo_translate(cr, -26, -14);
    shoeSide(cr, k, ow);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 22, 0);
    shoeSide(cr, k, ow);
    cairo_restore(cr);
}

FigBox shoesIconBounds() {
    // Sized for the pair as drawShoesSide places it. The tallest shoe is 100 high and the far one
    // is raised by 14, so the top is at -114, inside -118; the soles end at 6, inside 8. Taller
    // shoes or wider offsets need a larger box here.
    return FigBox{-96, -118, 96, 8};
}

}  // namespace assetgen::dressup
