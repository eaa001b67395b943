// The street's five building pictures ("jianzhu1_jiejing.png" to "jianzhu5_jiejing.png"): shop
// fronts with striped awnings, signs, doors and windows, standing on one continuous pavement.
#include <cmath>

#include "art/Street.h"
#include "core/Registry.h"
#include "draw/Draw.h"
#include "draw/Letters.h"

namespace assetgen::street {

namespace {

// Rows are filled by position, so the values must keep the order in which Shop declares its
// fields. The third and fourth values are the street x and the width, and they tile without gaps:
// 0 + 900 = 900, 900 + 620 = 1520, 1520 + 600 = 2120, 2120 + 520 = 2640. Changing one width means
// moving the x of the rows after it. The next two values, the front's edges, are measured from the
// picture's own left edge.
const Shop kShopTable[kShops] = {
    {"jianzhu1_jiejing.png",
     "jianzhu1_jiejing",
     0,
     900,
     330,
     880,
     "SPA",
     {0, 1, 2, 3},
     mix(pal::mint, pal::white, 0.45),
     mix(pal::mint, pal::sky, 0.4),
     pal::mint,
     pal::white,
     645,
     330,
     118,
     66,
     805},
    {"jianzhu2_jiejing.png",
     "jianzhu2_jiejing",
     900,
     620,
     20,
     600,
     "MAKE UP",
     {0, 2, 4, 7},
     mix(pal::rose, pal::white, 0.55),
     pal::rose,
     pal::rose,
     pal::white,
     645,
     470,
     118,
     50,
     800},
    {"jianzhu3_jiejing.png",
     "jianzhu3_jiejing",
     1520,
     600,
     20,
     580,
     "DRESS UP",
     {0, 3, 5, 8},
     mix(pal::lilac, pal::white, 0.5),
     pal::lilac,
     pal::lilac,
     pal::white,
     645,
     470,
     118,
     46,
     815},
    {"jianzhu4_jiejing.png",
     "jianzhu4_jiejing",
     2120,
     520,
     16,
     504,
     "SHOW",
     {0, 2, 3, 4},
     mix(pal::lemon, pal::white, 0.35),
     pal::coral,
     pal::coral,
     pal::lemon,
     672,
     380,
     134,
     74,
     870},
    {"jianzhu5_jiejing.png",
     "jianzhu5_jiejing",
     2640,
     900,
     250,
     560,
     "FLOWERS",
     {0, 0, 0, 0},
     mix(pal::cream, pal::rose, 0.15),
     pal::mint,
     pal::mint,
     pal::cream,
     560,
     300,
     78,
     36,
     600},
};

}  // namespace

// Returns a reference into the static table, so it stays valid and callers may hold it. The index
// is not checked and must lie between 0 and kShops - 1.
const Shop& shop(int index) {
    return kShopTable[index];
}

// Gives the door's centre, width and height. The centre is in street x, so the painters subtract
// s.x before drawing. Row 2 has its door 40 to the right of doorX, and row 3 has a larger opening,
// which drawShow fills with curtains.
Door shopDoor(int index) {
    const Shop& s = shop(index);
    switch (index) {
        case 2:
            return {doorX(s) + 40, 120, 210};
        case 3:
            return {doorX(s), 150, 250};
        default:
            return {doorX(s), 130, 210};
    }
}

// Takes the right edge of the last row, 2640 + 900 = 3540, which is the street's width as long as
// the rows stay sorted from left to right.
double totalWidth() {
    return kShopTable[kShops - 1].x + kShopTable[kShops - 1].width;
}

// Draws the sign's title centred on cx, cy, where cy is already a downward picture y and not a
// content height. Unlit, it draws the whole title and ignores group. Lit, it draws just the
// letters of one group, with the same size, tilt and baseline, so that they land exactly on the
// unlit ones.
void drawSignLetters(cairo_t* cr, const Shop& s, double cx, double cy, int group, bool lit) {
    LetterStyle style;
    style.capHeight = s.capHeight;
    style.weight = 0.3;
    style.tilt = 3;
    style.bounce = 0.02;
    // The baseline lies half a capital below the centre, so a capHeight of 66 puts it 33 under cy
    // and the capitals reach 33 above it.
    const double baseline = cy + s.capHeight / 2;
    if (!lit) {
        style.top = pal::white;
        style.bottom = mix(s.trim, pal::white, 0.5);
        style.line = outlineOf(s.trim);
        drawText(cr, s.title, cx, baseline, style);
        return;
    }
    // A group runs from its own boundary to the next one, so group may be 0, 1 or 2 with the four
    // boundaries in the table. For "MAKE UP" with {0, 2, 4, 7}, group 1 gives first = 2 and last =
    // 4, and the final 7 counts the space too. The row with four zeros gives first = last = 0 for
    // each group.
    const int first = s.groups[group], last = s.groups[group + 1];
    // A warm glow behind the lit letters, then the letters in lemon and white.
    cairo_push_group(cr);
    // The halo goes into a cairo group and is painted once at 0.45. Drawn straight onto the
    // picture with a translucent colour, the wide outlines of neighbouring letters would show
    // darker patches where they overlap.
    LetterStyle halo = style;
    halo.top = halo.bottom = halo.line = pal::lemon;
    halo.outline = s.capHeight * 0.16;
    halo.shine = false;
    drawText(cr, s.title, cx, baseline, halo, first, last);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.45);
    style.top = pal::white;
    style.bottom = pal::lemon;
    style.line = outlineOf(pal::coral);
    drawText(cr, s.title, cx, baseline, style, first, last);
}

namespace {

// ---- helpers in a building picture: x from the picture's left edge, content y (up) ----

struct Frame {
    // The context and the shop are borrowed, so both must outlive the Frame. drawBuilding makes it
    // on the stack for one picture, around a row of the static table.
    cairo_t* cr;
    const Shop& s;
    // Turns a height above the picture's bottom edge into cairo's downward y: 0 becomes kHeight
    // and kHeight becomes 0. A rectangle therefore starts at Y of its top and gets a positive
    // height.
    double Y(double contentY) const { return kHeight - contentY; }
};

// Paints the ground strip from the bottom edge up to kGround. The shapes run 4 past the left,
// right and bottom edges, so that no soft edge shows at a seam between two pictures.
void pavement(const Frame& f) {
    cairo_t* cr = f.cr;
    const double w = f.s.width;
    // Kerb and road edge.
    cairo_rectangle(cr, -4, f.Y(44), w + 8, 48);
    fillGradient(cr, mix(pal::lilac, pal::white, 0.45), mix(pal::lilac, pal::sky, 0.4));
    cairo_rectangle(cr, -4, f.Y(46), w + 8, 8);
    setColor(cr, mix(pal::lilac, pal::white, 0.75));
    cairo_fill(cr);
    // Pavement tiles, aligned to the whole street so the pictures join without a seam.
    cairo_rectangle(cr, -4, f.Y(kGround), w + 8, kGround - 46);
    fillGradient(cr, mix(pal::cream, pal::rose, 0.18), mix(pal::cream, pal::rose, 0.3));
    setColor(cr, mix(pal::rose, pal::lilac, 0.4), 0.35);
    cairo_set_line_width(cr, 2);
    // Joints sit at multiples of 80 in street x, not picture x. The loop runs 80 past the right
    // edge because joints lean 24 to the left on their way down. For the second picture, x = 900
    // and width 620, the first joint is at 960 and the last at 1520: its top is at local 620, on
    // the edge, but its foot at 596 is visible. The third picture starts with that same joint at
    // local 0.
    for (double gx = std::ceil(f.s.x / 80) * 80; gx < f.s.x + w + 80; gx += 80) {
        const double lx = gx - f.s.x;
        cairo_move_to(cr, lx, f.Y(kGround));
        cairo_line_to(cr, lx - 24, f.Y(52));
    }
    for (double y : {84.0, 118.0}) {
        cairo_move_to(cr, -4, f.Y(y));
        cairo_line_to(cr, w + 4, f.Y(y));
    }
    // Slanted and level joints are stroked as one path, so the translucent colour does not darken
    // where they cross.
    cairo_stroke(cr);
}

// A facade: wall with a soft gradient, outlined, with a cornice band at the top.
void wall(const Frame& f, double left, double right, double top) {
    // The wall reaches 6 below kGround, so its foot overlaps the pavement, which has to be painted
    // first.
    cairo_t* cr = f.cr;
    roundRectPath(cr, left, f.Y(top), right - left, top - kGround + 6, 10);
    outlinedGradient(cr, mix(f.s.wall, pal::white, 0.3), f.s.wall);
    // A gentle shadow where the wall meets the pavement.
    cairo_rectangle(cr, left + 3, f.Y(kGround + 24), right - left - 6, 24);
    // The tint fades from alpha 0 at the top of the strip to 0.18 at the pavement line.
    fillGradient(cr, pal::shadowTint, pal::shadowTint, 0.0, 0.18);
}

void awning(const Frame& f, double left, double right, double bottom, double top) {
    cairo_t* cr = f.cr;
    // The count is rounded down, so stripes come out at least 46 wide unless the minimum of 4
    // applies. A span of 510 gives 11 stripes of about 46.4. The spans used here give 11, 11, 11,
    // 9 and 7; being odd, these counts put awningA at both ends.
    const int stripes = std::max(4, static_cast<int>((right - left) / 46));
    const double sw = (right - left) / stripes;
    for (int i = 0; i < stripes; ++i) {
        const double x0 = left + i * sw;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x0 + sw * 0.12, f.Y(top));
        cairo_line_to(cr, x0 + sw * 0.88, f.Y(top));
        cairo_line_to(cr, x0 + sw, f.Y(bottom + 10));
        // The control points lie at bottom - 16, but the curve itself dips just three quarters of
        // the way from bottom + 10, to bottom - 9.5. An awning with bottom 370 thus hangs down to
        // 360.5.
        cairo_curve_to(cr, x0 + sw, f.Y(bottom - 16), x0, f.Y(bottom - 16), x0, f.Y(bottom + 10));
        cairo_close_path(cr);
        const Rgb c = i % 2 ? f.s.awningB : f.s.awningA;
        outlinedWith(cr, c, outlineOf(f.s.awningA));
    }
    // The rail comes after the stripes because they taper by 12 percent on each side at the top,
    // which leaves gaps between them. It spans top + 10 to top - 6 and covers those gaps.
    roundRectPath(cr, left - 6, f.Y(top + 10), right - left + 12, 16, 8);
    outlined(cr, f.s.trim);
    gloss(cr, left + (right - left) * 0.3, f.Y(top - 12), (right - left) * 0.2, 6, 0.35);
}

// Draws a door standing on kGround, with cx in picture x. The height h includes the arch, so it
// must be at least w / 2. A door of 130 by 210 has straight sides of 145 and a half circle of
// radius 65.
void door(const Frame& f, double cx, double w, double h, Rgb frame) {
    cairo_t* cr = f.cr;
    // An arched door with two glass panes and heart handles.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - w / 2, f.Y(kGround));
    cairo_line_to(cr, cx - w / 2, f.Y(kGround + h - w / 2));
    // With y pointing down, the angles from pi to 2 pi run from the left side over the top to the
    // right side.
    cairo_arc(cr, cx, f.Y(kGround + h - w / 2), w / 2, kPi, 2 * kPi);
    cairo_line_to(cr, cx + w / 2, f.Y(kGround));
    cairo_close_path(cr);
    outlined(cr, frame);
    const double inset = 10;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - w / 2 + inset, f.Y(kGround));
    cairo_line_to(cr, cx - w / 2 + inset, f.Y(kGround + h - w / 2));
    // The glass keeps the frame's arc centre and loses 10 of radius, so the frame is equally thick
    // along the sides and round the arch.
    cairo_arc(cr, cx, f.Y(kGround + h - w / 2), w / 2 - inset, kPi, 2 * kPi);
    cairo_line_to(cr, cx + w / 2 - inset, f.Y(kGround));
    cairo_close_path(cr);
    outlinedGradient(cr, mix(pal::sky, pal::white, 0.55), mix(pal::sky, pal::lilac, 0.3), 2);
    cairo_move_to(cr, cx, f.Y(kGround));
    cairo_line_to(cr, cx, f.Y(kGround + h - inset));
    setColor(cr, outlineOf(frame));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int s : {-1, 1}) {
        heartPath(cr, cx + s * 14, f.Y(kGround + h * 0.42), 14);
        outlined(cr, pal::lemon, 1.5);
    }
    // Light on the glass.
    cairo_move_to(cr, cx - w * 0.3, f.Y(kGround + h * 0.3));
    cairo_line_to(cr, cx - w * 0.12, f.Y(kGround + h * 0.62));
    setColor(cr, pal::white, 0.6);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // A doormat.
    roundRectPath(cr, cx - w / 2 - 8, f.Y(kGround + 2), w + 16, 12, 6);
    outlined(cr, f.s.trim, 2);
}

// A shop window with a frame, glass, a sill with little flowers.
void shopWindow(const Frame& f, double x, double w, double bottom, double h, Rgb frame,
                int flowers) {
    // The window spans bottom to bottom + h in content height, and its flower box hangs from
    // bottom + 4 to bottom - 18. Goods on display must be drawn after this call, or the glass
    // would cover them.
    cairo_t* cr = f.cr;
    roundRectPath(cr, x, f.Y(bottom + h), w, h, 14);
    outlined(cr, frame);
    roundRectPath(cr, x + 9, f.Y(bottom + h - 9), w - 18, h - 18, 9);
    outlinedGradient(cr, mix(pal::sky, pal::white, 0.6), mix(pal::sky, pal::lilac, 0.35), 2);
    cairo_move_to(cr, x + w * 0.25, f.Y(bottom + 20));
    cairo_line_to(cr, x + w * 0.5, f.Y(bottom + h - 22));
    setColor(cr, pal::white, 0.5);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    // The flower box under it.
    roundRectPath(cr, x - 8, f.Y(bottom + 4), w + 16, 22, 8);
    outlined(cr, frame);
    const Rgb colours[] = {pal::rose, pal::lemon, pal::coral, pal::lilac};
    for (int i = 0; i < flowers; ++i) {
        // Flowers sit in the middle of equal slots: three across a width of 110 land at about 18,
        // 55 and 92. With a count of zero the loop does not run, so nothing is divided by it.
        const double fx = x + (i + 0.5) * w / flowers;
        // The lemon flower gets a coral middle, since a lemon one would not stand out.
        flower(cr, fx, f.Y(bottom + 12), 12, colours[i % 4], i % 4 == 1 ? pal::coral : pal::lemon,
               i * 20);
    }
}

void signBoard(const Frame& f) {
    cairo_t* cr = f.cr;
    const Shop& s = f.s;
    // signX is a street position, hence the subtraction, while signY is a content height and
    // passes through Y.
    const double cx = signX(s) - s.x, cy = s.signY;
    softShadow(cr, cx, f.Y(cy) + 8, s.signW * 0.52, s.signH * 0.55, 0.3);
    roundRectPath(cr, cx - s.signW / 2, f.Y(cy + s.signH / 2), s.signW, s.signH, s.signH * 0.4);
    outlined(cr, s.trim);
    roundRectPath(cr, cx - s.signW / 2 + 10, f.Y(cy + s.signH / 2 - 10), s.signW - 20, s.signH - 20,
                  s.signH * 0.32);
    outlinedGradient(cr, pal::cream, mix(pal::cream, s.trim, 0.25), 2);
    // The board carries the unlit title, for which the group argument has no effect.
    drawSignLetters(cr, s, cx, f.Y(cy), 0, false);
}

// Round bulbs or lamp housings: the glowing halves are separate sprites over these.
void bulb(const Frame& f, double x, double y, double r) {
    circlePath(f.cr, x, f.Y(y), r);
    outlinedGradient(f.cr, pal::white, mix(pal::lemon, pal::white, 0.3), 2);
}

// A scalloped roof edge along the top of a wall.
void scallopRoof(const Frame& f, double left, double right, double y, Rgb c, int n) {
    // The outline goes along the top, down the right side, and back to the left in n scallops,
    // ending exactly at left - 10. From 330 to 880 with n = 9, a scallop is 570 / 9, about 63.3
    // wide, and dips 18 below y.
    cairo_t* cr = f.cr;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, left - 10, f.Y(y + 30));
    cairo_line_to(cr, right + 10, f.Y(y + 30));
    cairo_line_to(cr, right + 10, f.Y(y));
    const double step = (right - left + 20) / n;
    for (int i = 0; i < n; ++i) {
        const double x0 = right + 10 - i * step, x1 = x0 - step;
        cairo_curve_to(cr, x0 - 4, f.Y(y - 24), x1 + 4, f.Y(y - 24), x1, f.Y(y));
    }
    cairo_close_path(cr);
    outlinedGradient(cr, mix(c, pal::white, 0.25), c);
}

// ---- the five buildings ----

void drawSpa(const Frame& f) {
    cairo_t* cr = f.cr;
    const Shop& s = f.s;
    // L and R are already picture positions, but doorX is in street x and needs s.x taken off. The
    // other shop painters do the same.
    const double L = s.frontLeft, R = s.frontRight, cx = doorX(s) - s.x;
    // The hidden margin on the left: a hedge and a tree, so the street never ends in nothing.
    for (int i = 0; i < 6; ++i) circlePath(cr, 20 + i * 56, f.Y(kGround + 40), 44);
    cairo_rectangle(cr, -10, f.Y(kGround + 40), L, 40);
    // Circles and rectangle are gathered into one path and painted together. The last circle
    // reaches 20 + 5 * 56 + 44 = 344, past L = 330, so the wall has to follow and cover that end.
    outlinedGradient(cr, mix(pal::mint, pal::white, 0.1), mix(pal::mint, pal::sky, 0.3));
    wall(f, L, R, 740);
    // A rounded top with a cream band and a little dome.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, L + 30, f.Y(740));
    cairo_curve_to(cr, L + 60, f.Y(800), R - 60, f.Y(800), R - 30, f.Y(740));
    cairo_close_path(cr);
    outlinedGradient(cr, mix(s.trim, pal::white, 0.4), s.trim);
    flower(cr, cx, f.Y(790), 24, pal::rose, pal::lemon);
    // Drawn after the dome, so that the band, which reaches up to 750, hides the dome's straight
    // base at 740.
    scallopRoof(f, L, R, 720, s.trim, 9);
    // Columns of little round windows over the ground floor.
    for (int i = 0; i < 2; ++i) {
        const double wx = i == 0 ? L + 40 : R - 40 - 110;
        shopWindow(f, wx, 110, 200, 150, pal::cream, 3);
    }
    const Door d = shopDoor(0);
    door(f, d.cx - s.x, d.w, d.h, pal::cream);
    // The awning comes after windows and door so that it hangs in front of whatever reaches up to
    // it.
    awning(f, L + 20, R - 20, 370, 440);
    signBoard(f);
    // Two lanterns beside the door; the right one blinks (its glow is a sprite).
    for (int side : {-1, 1}) {
        const double lx = cx + side * 100, ly = 300;
        roundRectPath(cr, lx - 14, f.Y(ly + 26), 28, 44, 8);
        outlined(cr, s.trim);
        bulb(f, lx, ly + 2, 9);
    }
    // Leaves and bubbles on the wall, for a fresh spa.
    for (int i = 0; i < 5; ++i) {
        circlePath(cr, L + 30 + i * 12, f.Y(500 + i * 30), 7 + i);
        setColor(cr, pal::white, 0.5);
        cairo_fill(cr);
    }
}

void drawMakeUp(const Frame& f) {
    cairo_t* cr = f.cr;
    const Shop& s = f.s;
    const double L = s.frontLeft, R = s.frontRight, cx = doorX(s) - s.x;
    wall(f, L, R, 760);
    // A flat roof with a balustrade and two spotlight housings.
    roundRectPath(cr, L - 12, f.Y(780), R - L + 24, 30, 10);
    outlinedGradient(cr, mix(pal::deepRose, pal::white, 0.3), pal::deepRose);
    // Posts are 16 wide and 36 apart. With L = 20 and R = 600 they run from 30 to 570, and the
    // last ends at 586, inside the roof slab.
    for (double x = L + 10; x < R - 10; x += 36) {
        roundRectPath(cr, x, f.Y(800), 16, 24, 6);
        outlined(cr, pal::cream, 2);
    }
    for (int side : {-1, 1}) {
        const double hx = cx + side * 190;
        roundRectPath(cr, hx - 22, f.Y(812), 44, 36, 10);
        outlined(cr, mix(pal::lilac, pal::eye, 0.2));
    }
    // Neon strips under the roof (their glow is three sprites).
    for (int i = 0; i < 3; ++i) {
        // The roof less 30 at each end is cut into three slots, here 520 / 3 or about 173.3. Each
        // strip gives up 8 on both sides, which leaves 16 between neighbours.
        roundRectPath(cr, L + 30 + i * (R - L - 60) / 3 + 8, f.Y(742), (R - L - 60) / 3 - 16, 12,
                      6);
        outlined(cr, mix(pal::rose, pal::white, 0.5), 2);
    }
    shopWindow(f, L + 36, 140, 200, 150, pal::deepRose, 4);
    shopWindow(f, R - 36 - 140, 140, 200, 150, pal::deepRose, 4);
    // Lipsticks in the left window, a mirror in the right one.
    for (int i = 0; i < 3; ++i) {
        const double lx = L + 36 + 35 + i * 35;
        roundRectPath(cr, lx - 9, f.Y(290), 18, 50, 4);
        outlined(cr, pal::lilac, 2);
        // The coloured tip starts at 288, two below the top of its tube at 290, so no gap shows
        // between them.
        roundRectPath(cr, lx - 7, f.Y(318), 14, 30, 7);
        outlined(cr, i == 1 ? pal::coral : pal::deepRose, 2);
    }
    circlePath(cr, R - 36 - 70, f.Y(290), 40);
    outlined(cr, pal::lemon);
    circlePath(cr, R - 36 - 70, f.Y(290), 30);
    outlinedGradient(cr, pal::white, mix(pal::sky, pal::white, 0.4), 2);
    const Door d = shopDoor(1);
    door(f, d.cx - s.x, d.w, d.h, pal::deepRose);
    awning(f, L + 16, R - 16, 370, 440);
    signBoard(f);
    // Three bulbs above the sign.
    for (int i = -1; i <= 1; ++i) bulb(f, signX(s) - s.x + i * 150, 722, 12);
}

void drawDressUp(const Frame& f) {
    cairo_t* cr = f.cr;
    const Shop& s = f.s;
    const double L = s.frontLeft, R = s.frontRight, cx = doorX(s) - s.x;
    wall(f, L, R, 750);
    // A stepped top with a crown of round finials.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, L + 60, f.Y(750));
    cairo_line_to(cr, L + 60, f.Y(790));
    cairo_curve_to(cr, cx - 60, f.Y(790), cx - 50, f.Y(830), cx, f.Y(830));
    cairo_curve_to(cr, cx + 50, f.Y(830), cx + 60, f.Y(790), R - 60, f.Y(790));
    cairo_line_to(cr, R - 60, f.Y(750));
    cairo_close_path(cr);
    outlinedGradient(cr, mix(s.trim, pal::white, 0.4), s.trim);
    heartPath(cr, cx, f.Y(800), 34);
    outlined(cr, pal::rose);
    // The band spans 730 to 760 between its scallops and top edge, so it covers the foot of the
    // stepped top at 750.
    scallopRoof(f, L, R, 730, mix(s.trim, pal::deepRose, 0.25), 8);
    // A big display window with a dress on a stand, and a small window.
    const double wx = L + 30, ww = 190;
    shopWindow(f, wx, ww, 190, 170, pal::cream, 5);
    // The stand is centred in the display window and drawn before the dress. The dress hides it
    // down to about 216, and the piece below that, to 205, stays visible.
    const double dx = wx + ww / 2;
    cairo_move_to(cr, dx, f.Y(205));
    cairo_line_to(cr, dx, f.Y(330));
    setColor(cr, mix(pal::lilac, pal::eye, 0.3));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, dx - 22, f.Y(330));
    cairo_curve_to(cr, dx - 10, f.Y(336), dx + 10, f.Y(336), dx + 22, f.Y(330));
    cairo_line_to(cr, dx + 16, f.Y(300));
    cairo_curve_to(cr, dx + 40, f.Y(270), dx + 48, f.Y(240), dx + 50, f.Y(222));
    cairo_curve_to(cr, dx + 20, f.Y(214), dx - 20, f.Y(214), dx - 50, f.Y(222));
    cairo_curve_to(cr, dx - 48, f.Y(240), dx - 40, f.Y(270), dx - 16, f.Y(300));
    cairo_close_path(cr);
    outlinedGradient(cr, mix(pal::rose, pal::white, 0.3), pal::rose, 2);
    shopWindow(f, R - 30 - 120, 120, 200, 150, pal::cream, 3);
    // Hangers in the small window.
    for (int i = 0; i < 3; ++i) {
        // The hangers sit at 30, 60 and 90 in a window 120 wide, so the middle one is centred.
        // Garments are 22 wide, which leaves 8 between them.
        const double hx = R - 30 - 120 + 30 + i * 30;
        cairo_move_to(cr, hx - 12, f.Y(300));
        cairo_line_to(cr, hx, f.Y(312));
        cairo_line_to(cr, hx + 12, f.Y(300));
        setColor(cr, outlineOf(pal::lilac));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        roundRectPath(cr, hx - 11, f.Y(300), 22, 60, 8);
        outlined(cr, i == 1 ? pal::mint : pal::lemon, 2);
    }
    const Door d = shopDoor(2);
    door(f, d.cx - s.x, d.w, d.h, pal::cream);
    awning(f, L + 16, R - 16, 370, 440);
    signBoard(f);
    // The heart light box above the door (it flickers).
    roundRectPath(cr, cx + 40 - 30, f.Y(470), 60, 18, 6);
    setColor(cr, pal::shadowTint, 0.0);
    cairo_new_path(cr);
}

void drawShow(const Frame& f) {
    cairo_t* cr = f.cr;
    const Shop& s = f.s;
    const double L = s.frontLeft, R = s.frontRight, cx = doorX(s) - s.x;
    wall(f, L, R, 780);
    // A tall gable with a star.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, L + 20, f.Y(780));
    cairo_curve_to(cr, L + 80, f.Y(820), cx - 80, f.Y(868), cx, f.Y(868));
    cairo_curve_to(cr, cx + 80, f.Y(868), R - 80, f.Y(820), R - 20, f.Y(780));
    cairo_close_path(cr);
    outlinedGradient(cr, mix(pal::coral, pal::white, 0.35), pal::coral);
    starPath(cr, cx, f.Y(826), 30, 14, 5, 0, 0.3);
    outlined(cr, pal::lemon);
    // Stripes on the wall, like a circus tent.
    cairo_save(cr);
    // The clip repeats the wall's own shape, so the stripes stop at its rounded corners. Cairo can
    // only narrow a clip, so the save and restore around it are what let the marquee and the
    // entrance draw outside this area again.
    roundRectPath(cr, L, f.Y(780), R - L, 780 - kGround + 6, 10);
    cairo_clip(cr);
    for (double x = L + 20; x < R; x += 60) {
        cairo_rectangle(cr, x, f.Y(780), 26, 780 - kGround);
        setColor(cr, pal::white, 0.35);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The marquee: the sign board framed by bulbs.
    const double mx = signX(s) - s.x, my = s.signY;
    // The backing extends 22 beyond the sign on each side and must come before signBoard, which
    // paints over its middle.
    roundRectPath(cr, mx - s.signW / 2 - 22, f.Y(my + s.signH / 2 + 22), s.signW + 44, s.signH + 44,
                  36);
    outlinedGradient(cr, mix(pal::deepRose, pal::white, 0.2), pal::deepRose);
    for (int i = 0; i < 14; ++i) {
        // Dividing by 13.0 makes t run from 0 to 1 over 14 bulbs and avoids integer division. With
        // signW = 380 the rows are 392 long, about 30 between bulbs, and they lie 11 outside the
        // board, halfway across the backing's margin.
        const double t = i / 13.0;
        bulb(f, mx - s.signW / 2 - 6 + t * (s.signW + 12), my + s.signH / 2 + 11, 6);
        bulb(f, mx - s.signW / 2 - 6 + t * (s.signW + 12), my - s.signH / 2 - 11, 6);
    }
    signBoard(f);
    // A curtained entrance.
    const double dw = shopDoor(3).w, dh = shopDoor(3).h;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - dw / 2 - 14, f.Y(kGround));
    cairo_line_to(cr, cx - dw / 2 - 14, f.Y(kGround + dh - dw / 2));
    cairo_arc(cr, cx, f.Y(kGround + dh - dw / 2), dw / 2 + 14, kPi, 2 * kPi);
    cairo_line_to(cr, cx + dw / 2 + 14, f.Y(kGround));
    cairo_close_path(cr);
    outlined(cr, pal::lemon);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - dw / 2, f.Y(kGround));
    cairo_line_to(cr, cx - dw / 2, f.Y(kGround + dh - dw / 2));
    cairo_arc(cr, cx, f.Y(kGround + dh - dw / 2), dw / 2, kPi, 2 * kPi);
    cairo_line_to(cr, cx + dw / 2, f.Y(kGround));
    cairo_close_path(cr);
    outlined(cr, mix(pal::lilac, pal::eye, 0.35));
    for (int side : {-1, 1}) {
        cairo_new_sub_path(cr);
        // Both halves start from one point 6 below the top of the arch, and side mirrors them. At
        // the ground their inner edges stand 30 from the centre, which leaves an opening 60 wide.
        cairo_move_to(cr, cx, f.Y(kGround + dh - 6));
        cairo_curve_to(cr, cx + side * 40, f.Y(kGround + dh - 10), cx + side * dw / 2,
                       f.Y(kGround + dh - 40), cx + side * dw / 2, f.Y(kGround + dh - 60));
        cairo_line_to(cr, cx + side * dw / 2, f.Y(kGround));
        cairo_line_to(cr, cx + side * 30, f.Y(kGround));
        cairo_curve_to(cr, cx + side * 40, f.Y(kGround + 80), cx + side * 10, f.Y(kGround + 150),
                       cx, f.Y(kGround + dh - 6));
        cairo_close_path(cr);
        outlinedGradient(cr, mix(pal::deepRose, pal::white, 0.15), pal::deepRose);
    }
    awning(f, L + 30, R - 30, 430, 480);
}

void drawPark(const Frame& f) {
    cairo_t* cr = f.cr;
    const Shop& s = f.s;
    // Two round trees and a hedge.
    for (double tx : {80.0, 720.0}) {
        roundRectPath(cr, tx - 14, f.Y(kGround + 200), 28, 210, 12);
        outlined(cr, mix(pal::hair, pal::coral, 0.3));
        // The crown reaches down to kGround + 170 and so overlaps the top 30 of the trunk, which
        // ends at kGround + 200.
        cloudPath(cr, tx - 120, f.Y(kGround + 420), 240, 250);
        outlinedGradient(cr, mix(pal::mint, pal::white, 0.25), mix(pal::mint, pal::sky, 0.3));
        for (int i = 0; i < 5; ++i) {
            flower(cr, tx - 70 + i * 35, f.Y(kGround + 300 + (i % 2) * 50), 11, pal::rose,
                   pal::lemon, i * 30);
        }
    }
    // The number of circles is fixed for a picture 900 wide: the last one is centred at 876 and
    // reaches 918. A wider picture would need more of them.
    for (int i = 0; i < 17; ++i) circlePath(cr, -20 + i * 56, f.Y(kGround + 50), 42);
    cairo_rectangle(cr, -20, f.Y(kGround + 50), s.width + 40, 50);
    outlinedGradient(cr, mix(pal::mint, pal::white, 0.2), mix(pal::mint, pal::sky, 0.35));
    // The flower kiosk: a cart with a striped roof, buckets of flowers and a sign.
    const double L = s.frontLeft, R = s.frontRight;
    roundRectPath(cr, L, f.Y(kGround + 170), R - L, 170, 16);
    outlinedGradient(cr, mix(s.wall, pal::white, 0.3), s.wall);
    for (int i = 0; i < 4; ++i) {
        // Four buckets divide the span into three steps: with L = 250 and R = 560 they are centred
        // at 290, 366.7, 443.3 and 520. Their feet are at kGround + 170, the top of the cart.
        const double bx = L + 40 + i * (R - L - 80) / 3.0;
        roundRectPath(cr, bx - 28, f.Y(kGround + 230), 56, 60, 10);
        outlined(cr, i % 2 ? pal::sky : pal::lilac);
        const Rgb colours[] = {pal::rose, pal::lemon, pal::coral, pal::white};
        for (int k = 0; k < 3; ++k) {
            // Adding i to k shifts the colours by one per bucket: the first holds rose, lemon and
            // coral, the last white, rose and lemon.
            flower(cr, bx - 18 + k * 18, f.Y(kGround + 238 + (k % 2) * 14), 14,
                   colours[(i + k) % 4], pal::lemon, i * 10 + k * 25);
        }
    }
    for (double px : {L + 16, R - 16}) {
        roundRectPath(cr, px - 7, f.Y(kGround + 400), 14, 230, 6);
        outlined(cr, pal::cream);
    }
    // These heights are absolute content heights, while the posts and the cart are measured from
    // kGround. Changing kGround would move the cart but not the awning or the sign.
    awning(f, L - 20, R + 20, 400, 470);
    signBoard(f);
    // The cart's front: a heart, a stripe and two wheels on the pavement.
    roundRectPath(cr, L + 20, f.Y(kGround + 110), R - L - 40, 16, 8);
    outlined(cr, s.trim, 2);
    heartPath(cr, (L + R) / 2, f.Y(kGround + 62), 40);
    outlined(cr, pal::rose);
    for (double wx : {L + 60, R - 60}) {
        // The wheels come last so that they overlap the cart's lower edge. They reach 28 above
        // kGround and 40 below it, onto the pavement.
        circlePath(cr, wx, f.Y(kGround - 6), 34);
        outlined(cr, pal::lilac);
        circlePath(cr, wx, f.Y(kGround - 6), 12);
        outlined(cr, pal::lemon, 2);
    }
}

// Paints one whole picture, pavement first because the buildings overlap it. The index must be 0
// to 4: the table is read before the switch, so the default branch serves row 4 and is no fallback
// for other values.
void drawBuilding(Canvas& c, int index) {
    const Shop& s = shop(index);
    Frame f{c.cr, s};
    pavement(f);
    switch (index) {
        case 0:
            drawSpa(f);
            break;
        case 1:
            drawMakeUp(f);
            break;
        case 2:
            drawDressUp(f);
            break;
        case 3:
            drawShow(f);
            break;
        default:
            drawPark(f);
            break;
    }
}

// The row number appears twice in each registration and must agree: one sets the canvas width, the
// other picks what is drawn on it. The file name is typed separately from the one in the table, so
// a rename has to be made in both places.
REGISTER_PICTURE("jianzhu1_jiejing.png", kShopTable[0].width, kHeight,
                 [](Canvas& c) { drawBuilding(c, 0); });
REGISTER_PICTURE("jianzhu2_jiejing.png", kShopTable[1].width, kHeight,
                 [](Canvas& c) { drawBuilding(c, 1); });
REGISTER_PICTURE("jianzhu3_jiejing.png", kShopTable[2].width, kHeight,
                 [](Canvas& c) { drawBuilding(c, 2); });
REGISTER_PICTURE("jianzhu4_jiejing.png", kShopTable[3].width, kHeight,
                 [](Canvas& c) { drawBuilding(c, 3); });
REGISTER_PICTURE("jianzhu5_jiejing.png", kShopTable[4].width, kHeight,
                 [](Canvas& c) { drawBuilding(c, 4); });

}  // namespace

}  // namespace assetgen::street
