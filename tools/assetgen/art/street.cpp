// The street: sky and clouds ("bg_jiejing.csb"), and the street content ("jiejing.csb") with its
// buildings, shop markers, sign overlays, lamps, spotlights, balloons, bunting, poster wall,
// fountain basins, street lamps and petal spawn points.
#include <cmath>
#include <string>

#include "art/Icons.h"
#include "art/Street.h"
#include "core/Registry.h"
#include "core/Scene.h"
#include "draw/Draw.h"
#include "draw/Letters.h"

namespace assetgen::street {

namespace {

// ---- sky ----

void drawSky(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    cairo_rectangle(cr, 0, 0, w, h);
    fillGradient(cr, mix(pal::sky, pal::white, 0.1), mix(pal::cream, pal::rose, 0.2));
    glow(cr, w * 0.72, 150, 220, pal::lemon, 0.45);
    circlePath(cr, w * 0.72, 150, 58);
    outlinedGradient(cr, mix(pal::lemon, pal::white, 0.5), pal::lemon);
    // Far hills behind the shops, pale so the shops stand out.
    for (int i = 0; i < 9; ++i) {
        // Nothing is filled inside the loop: the nine ellipses stay on the current path and are
        // painted together with the rectangle below. Centres run from x = 60 to x = 1900 in steps
        // of 230 and each ellipse is 400 wide, so neighbours overlap and both picture edges are
        // covered. The heights cycle through 150, 180 and 210.
        ellipsePath(cr, i * 230 + 60, h - 220, 200, 150 + (i % 3) * 30);
    }
    // This joins the hills into one ground shape before the single fill, so the gradient has no
    // seam where they meet. It overshoots the picture by 10 points at the left, right and bottom,
    // which keeps its edges out of view.
    cairo_rectangle(cr, -10, h - 220, w + 20, 230);
    fillGradient(cr, mix(pal::mint, pal::white, 0.45), mix(pal::mint, pal::white, 0.2));
    sprinkle(cr, c.rng, 0, 40, w, h * 0.45, 20, 3, 7, pal::white, 0.5, 0.9);
}

void drawCloud(Canvas& c) {
    // The 6 point margin on each side leaves room for the outline. All other measures are
    // fractions of the canvas, so the same function serves the three cloud sizes.
    cloudPath(c.cr, 6, 6, c.width - 12, c.height - 12);
    outlinedWith(c.cr, pal::white, mix(pal::sky, pal::lilac, 0.4));
    gloss(c.cr, c.width * 0.4, c.height * 0.35, c.width * 0.2, c.height * 0.1, 0.5);
}

REGISTER_PICTURE_AT("tiankong_jiejing.png", 1800, 1024, 1.0, drawSky);
REGISTER_PICTURE("yuncai1_jiejing.png", 260, 130, drawCloud);
REGISTER_PICTURE("yuncai2_jiejing.png", 200, 100, drawCloud);
REGISTER_PICTURE("yuncai3_jiejing.png", 300, 140, drawCloud);

// ---- sign overlays: one picture per lit letter group ----

constexpr double kOverlayPad = 40;

// Draws one letter group of a shop's sign, centred on a canvas that is 20 points larger than the
// sign on every side (half of kOverlayPad). Because the centres agree, streetScene can put the
// picture at the sign's own centre and the extra border does not shift the letters.
void drawOverlay(Canvas& c, int shopIndex, int group) {
    const Shop& s = shop(shopIndex);
    drawSignLetters(c.cr, s, c.width / 2, c.height / 2, group, true);
}

// SHOP and GROUP are pasted into the lambda as literals, so it needs no captures. The picture size
// is computed from the shop's sign, so an overlay follows a change of signW or signH without an
// edit here.
#define SIGN_OVERLAY(FILE, SHOP, GROUP)                                                    \
    REGISTER_PICTURE(FILE, shop(SHOP).signW + kOverlayPad, shop(SHOP).signH + kOverlayPad, \
                     [](Canvas& c) { drawOverlay(c, SHOP, GROUP); })

// The second argument is the shop index, the third the letter group, 0 to 2. The file name without
// ".png" must equal the name given to overlay() in streetScene, which builds the picture name from
// it.
SIGN_OVERLAY("facial1_jiejing.png", 0, 0);
SIGN_OVERLAY("facial2_jiejing.png", 0, 1);
SIGN_OVERLAY("facial3_jiejing.png", 0, 2);
SIGN_OVERLAY("makeup1_jiejing.png", 1, 0);
SIGN_OVERLAY("makeup2_jiejing.png", 1, 1);
SIGN_OVERLAY("makeup3_jiejing.png", 1, 2);
SIGN_OVERLAY("dressup1_jiejing.png", 2, 0);
SIGN_OVERLAY("dressup2_jiejing.png", 2, 1);
SIGN_OVERLAY("dressup3_jiejing.png", 2, 2);
SIGN_OVERLAY("show1_jiejing.png", 3, 0);
SIGN_OVERLAY("show2_jiejing.png", 3, 1);
SIGN_OVERLAY("show3_jiejing.png", 3, 2);

// ---- lamps, glints and glows ----

void drawBulbGlow(Canvas& c) {
    // The halo's radius is half the width, so it ends at the picture's edge; the bright core on
    // top takes a fifth of the width, 12.8 points on the 64 point picture.
    glow(c.cr, c.width / 2, c.height / 2, c.width / 2, pal::lemon, 0.9);
    circlePath(c.cr, c.width / 2, c.height / 2, c.width * 0.2);
    setColor(c.cr, mix(pal::lemon, pal::white, 0.6));
    cairo_fill(c.cr);
}

void drawTwinkle(Canvas& c) {
    twinkle(c.cr, c.width / 2, c.height / 2, c.width / 2 - 2, mix(pal::lemon, pal::white, 0.5));
}

void drawNeonGlow(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    // Five translucent bars are stacked from the largest to the smallest to imitate a blur. At i =
    // 5 the bar is inset 3.5 points and is 37 tall, which still fits the 46 point picture. Next to
    // the tube all five overlap, giving an opacity of about 1 - 0.88^5 = 0.47, while the outermost
    // rim has just 0.12.
    for (int i = 5; i >= 1; --i) {
        roundRectPath(cr, 16 - i * 2.5, h / 2 - 6 - i * 2.5, w - 32 + i * 5, 12 + i * 5,
                      6 + i * 2.5);
        setColor(cr, pal::rose, 0.12);
        cairo_fill(cr);
    }
    // The tube itself goes on last, over the halo, with the 16 point inset the halo grew from. A
    // larger halo needs a larger inset, or it is cut off at the picture's edge.
    roundRectPath(cr, 16, h / 2 - 6, w - 32, 12, 6);
    setColor(cr, mix(pal::rose, pal::white, 0.7));
    cairo_fill(cr);
}

// A spotlight beam: anchored at its foot, it widens and fades towards the sky.
void drawBeam(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    // The foot is 20 points wide and centred on the bottom edge, because streetScene anchors the
    // beam at (0.5, 0) and turns it about that point. Moving the foot inside the picture would
    // make the turned beams leave their places.
    cairo_move_to(cr, w / 2 - 10, h);
    cairo_line_to(cr, 4, 0);
    cairo_curve_to(cr, w * 0.3, -10, w * 0.7, -10, w - 4, 0);
    cairo_line_to(cr, w / 2 + 10, h);
    cairo_close_path(cr);
    // The last two arguments are the opacities at the top and at the foot: clear at the sky end,
    // 0.55 at the lamp end.
    fillGradient(cr, pal::lemon, pal::white, 0.0, 0.55);
}

void drawBigGlow(Canvas& c) {
    glow(c.cr, c.width / 2, c.height / 2, c.width / 2, mix(pal::lemon, pal::white, 0.3), 0.7);
}

void drawStarGlint(Canvas& c) {
    twinkle(c.cr, c.width / 2, c.height / 2, c.width / 2 - 4, mix(pal::lemon, pal::white, 0.3));
}

void drawHeartBox(Canvas& c) {
    cairo_t* cr = c.cr;
    glow(cr, c.width / 2, c.height / 2, c.width / 2, pal::rose, 0.7);
    heartPath(cr, c.width / 2, c.height / 2 + 2, c.width * 0.5);
    outlinedGradient(cr, pal::white, pal::rose, 2.5);
}

void drawStreetLightGlow(Canvas& c) {
    glow(c.cr, c.width / 2, c.height / 2, c.width / 2, mix(pal::lemon, pal::white, 0.4), 0.8);
}

// The make-up shop's hanging board; the animated figure appears on it.
void drawHangingBoard(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.width / 2;
    // The arm comes out of the wall on the left; two short chains hold the board.
    const Rgb metal = mix(pal::lilac, pal::eye, 0.2);
    roundRectPath(cr, 2, 4, c.width - 14, 10, 5);
    outlined(cr, metal, 2);
    circlePath(cr, c.width - 14, 9, 7);
    outlined(cr, pal::lemon, 2);
    setColor(cr, outlineOf(metal));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, cx - 30, 14);
    cairo_line_to(cr, cx - 30, 34);
    cairo_move_to(cr, cx + 30, 14);
    cairo_line_to(cr, cx + 30, 34);
    cairo_stroke(cr);
    // The width alone sets the disc: at 130 wide, r is 55 and cy is 89, so it spans y = 34 to 144
    // of the 170 point picture. A wider board therefore also needs a taller picture.
    const double r = c.width / 2 - 10, cy = 34 + r;
    circlePath(cr, cx, cy, r);
    outlined(cr, pal::deepRose);
    circlePath(cr, cx, cy, r - 10);
    outlinedGradient(cr, pal::white, pal::cream, 2);
    // A lipstick.
    roundRectPath(cr, cx - 13, cy, 26, 34, 5);
    outlined(cr, pal::lemon, 2);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - 10, cy);
    cairo_line_to(cr, cx - 10, cy - 26);
    cairo_line_to(cr, cx + 10, cy - 38);
    cairo_line_to(cr, cx + 10, cy);
    cairo_close_path(cr);
    outlined(cr, pal::deepRose, 2);
    twinkle(cr, cx + 26, cy - 26, 9, pal::lemon);
}

// The bulb and twinkle pictures are shared: streetScene uses the bulb for the spa and the make-up
// shop, and the twinkle for the spa and the dress-up shop. A change to either shows in both
// places.
REGISTER_PICTURE("jiejing_bulb.png", 64, 64, drawBulbGlow);
REGISTER_PICTURE("jiejing_twinkle.png", 72, 72, drawTwinkle);
REGISTER_PICTURE("makeup_guangtiao_jiejing.png", 200, 46, drawNeonGlow);
REGISTER_PICTURE("makeup_shedeng_jiejing.png", 150, 480, drawBeam);
REGISTER_PICTURE("makeup_pai1_jiejing.png", 130, 170, drawHangingBoard);
REGISTER_PICTURE("dressup_guang_jiejing.png", 400, 400, drawBigGlow);
REGISTER_PICTURE("dressup_dengxiang_jiejing.png", 84, 76, drawHeartBox);
REGISTER_PICTURE("guangmang_jiejing.png", 200, 200, drawStarGlint);
REGISTER_PICTURE("street_light_jiejing.png", 120, 120, drawStreetLightGlow);

// ---- markers: round badges that spin on the doors ----

void markerBadge(Canvas& c, Rgb face, void (*icon)(cairo_t*)) {
    // Builds a badge from back to front: shadow, scalloped gold rim, coloured disc, shine, icon.
    // The caller supplies the disc colour and a plain function that draws the icon, so a new
    // marker needs no new badge code.
    cairo_t* cr = c.cr;
    const double cx = c.width / 2, cy = c.height / 2, r = c.width / 2 - 4;
    softShadow(cr, cx, cy + 5, r, r, 0.3);
    starPath(cr, cx, cy, r, r * 0.88, 16, 0, 0.5);
    outlinedGradient(cr, mix(pal::lemon, pal::white, 0.4), pal::gold);
    circlePath(cr, cx, cy, r * 0.74);
    outlinedGradient(cr, mix(face, pal::white, 0.35), face);
    gloss(cr, cx - r * 0.25, cy - r * 0.42, r * 0.32, r * 0.14, 0.55);
    // The icon is drawn in unit coordinates with its origin at the badge's centre. One unit
    // becomes 0.62 r, so an icon that reaches 0.74 units ends at about 0.46 r, well inside the
    // 0.74 r disc. The restore afterwards ends the scaling for whatever is drawn next.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, r * 0.62, r * 0.62);
    icon(cr);
    cairo_restore(cr);
}

void iconDrop(cairo_t* cr) {  // the spa: a drop with a leaf
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, -0.7);
    cairo_curve_to(cr, 0.2, -0.36, 0.5, -0.1, 0.5, 0.2);
    // Y grows downwards here, so the arc from 0 to kPi runs through the bottom of the drop. It
    // starts at (0.5, 0.2), exactly where the curve before it ends, and stops at (-0.5, 0.2),
    // where the next one begins; keep these points equal or a straight edge appears.
    cairo_arc(cr, 0, 0.2, 0.5, 0, kPi);
    cairo_curve_to(cr, -0.5, -0.1, -0.2, -0.36, 0, -0.7);
    cairo_close_path(cr);
    iconFill(cr);
    heartPath(cr, 0, 0.22, 0.36);
    setColor(cr, pal::mint);
    cairo_fill(cr);
}

void iconLipstick(cairo_t* cr) {
    roundRectPath(cr, -0.3, 0.05, 0.6, 0.65, 0.1);
    iconFill(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -0.22, 0.05);
    cairo_line_to(cr, -0.22, -0.45);
    cairo_line_to(cr, 0.22, -0.7);
    cairo_line_to(cr, 0.22, 0.05);
    cairo_close_path(cr);
    iconFill(cr);
    cairo_rectangle(cr, -0.3, 0.16, 0.6, 0.1);
    setColor(cr, pal::rose);
    cairo_fill(cr);
}

// Also used by drawPosterDress at another scale, so a change here alters both the shop marker and
// the poster. Coordinates are units around the origin, about 0.62 to each side and 0.7 up and
// down.
void iconDress(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -0.22, -0.7);
    cairo_line_to(cr, -0.1, -0.5);
    cairo_line_to(cr, 0.1, -0.5);
    cairo_line_to(cr, 0.22, -0.7);
    cairo_line_to(cr, 0.26, -0.2);
    cairo_curve_to(cr, 0.5, 0.1, 0.62, 0.4, 0.62, 0.66);
    cairo_curve_to(cr, 0.2, 0.74, -0.2, 0.74, -0.62, 0.66);
    cairo_curve_to(cr, -0.62, 0.4, -0.5, 0.1, -0.26, -0.2);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    iconFill(cr);
    roundRectPath(cr, -0.28, -0.24, 0.56, 0.12, 0.06);
    setColor(cr, pal::lilac);
    cairo_fill(cr);
}

void iconStar(cairo_t* cr) {
    starPath(cr, 0, 0.04, 0.7, 0.32, 5, 0, 0.3);
    iconFill(cr);
}

REGISTER_PICTURE("mogu_spa.png", kMarkerSize, kMarkerSize,
                 [](Canvas& c) { markerBadge(c, pal::mint, iconDrop); });
REGISTER_PICTURE("mogu_makeup.png", kMarkerSize, kMarkerSize,
                 [](Canvas& c) { markerBadge(c, pal::deepRose, iconLipstick); });
REGISTER_PICTURE("mogu_dressup.png", kMarkerSize, kMarkerSize,
                 [](Canvas& c) { markerBadge(c, pal::lilac, iconDress); });
REGISTER_PICTURE("mogu_show.png", kMarkerSize, kMarkerSize,
                 [](Canvas& c) { markerBadge(c, pal::coral, iconStar); });

// ---- balloons, bunting, posters, street lamps, fountain ----

void balloon(Canvas& c, Rgb colour) {
    cairo_t* cr = c.cr;
    // The body's size follows from the width alone: at 76 wide, r is 32 and the centre is at (38,
    // 38). Extra height only makes the string longer.
    const double cx = c.width / 2, r = c.width / 2 - 6, cy = r + 6;
    // The string, with a gentle wave, hangs from the knot to the bottom.
    cairo_move_to(cr, cx, cy + r * 1.2);
    // The two control points lie 14 points to opposite sides of the centre line, which gives the
    // S-shaped wave. The string is drawn before the body and the knot so that they cover its upper
    // end.
    cairo_curve_to(cr, cx - 14, cy + r * 1.2 + 40, cx + 14, c.height - 50, cx, c.height - 2);
    setColor(cr, outlineOf(colour), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    ellipsePath(cr, cx, cy, r, r * 1.18);
    outlinedGradient(cr, mix(colour, pal::white, 0.35), colour);
    cairo_move_to(cr, cx - 8, cy + r * 1.28);
    cairo_line_to(cr, cx + 8, cy + r * 1.28);
    cairo_line_to(cr, cx, cy + r * 1.14);
    cairo_close_path(cr);
    outlined(cr, colour, 2);
    gloss(cr, cx - r * 0.35, cy - r * 0.45, r * 0.22, r * 0.34, 0.7);
}

// The order is tied to the picture numbers: qiqiu1 takes entry 0, and so on up to qiqiu6 with
// entry 5.
const Rgb kBalloons[] = {pal::rose, pal::lemon, pal::sky, pal::lilac, pal::mint, pal::coral};

REGISTER_PICTURE("qiqiu1_jiejing.png", 76, 230, [](Canvas& c) { balloon(c, kBalloons[0]); });
REGISTER_PICTURE("qiqiu2_jiejing.png", 76, 230, [](Canvas& c) { balloon(c, kBalloons[1]); });
REGISTER_PICTURE("qiqiu3_jiejing.png", 76, 230, [](Canvas& c) { balloon(c, kBalloons[2]); });
REGISTER_PICTURE("qiqiu4_jiejing.png", 76, 230, [](Canvas& c) { balloon(c, kBalloons[3]); });
REGISTER_PICTURE("qiqiu5_jiejing.png", 76, 230, [](Canvas& c) { balloon(c, kBalloons[4]); });
REGISTER_PICTURE("qiqiu6_jiejing.png", 76, 230, [](Canvas& c) { balloon(c, kBalloons[5]); });

// Bunting: a sagging string of pennants in the palette. It is laid out in a band kBuntingBand
// points tall; the lowest pennant ends 17.5 points above the band's foot, so the picture keeps
// only the top kBuntingH of it (still clear 2 points below the pennants): the string swings, and
// a turned picture costs every pixel of its box, clear or not.
constexpr double kBuntingBand = 130, kBuntingH = 114.5;

// The offset turns the colour cycle so that two strings need not start alike: 0 begins with rose,
// 3 with sky.
void bunting(Canvas& c, int offset) {
    cairo_t* cr = c.cr;
    // The sag comes from kBuntingBand and not from c.height. The canvas is the cropped band, so
    // using its height would flatten the curve from 58.5 points to about 51.5.
    const double w = c.width, sag = kBuntingBand * 0.45;
    // Height of the string at x, as a parabola: 8 at both ends and 8 + 58.5 = 66.5 in the middle.
    // Pennants and string both use it, so the pennants stay attached when the curve changes.
    auto yAt = [&](double x) {
        const double t = x / w;
        return 8 + sag * 4 * t * (1 - t);
    };
    const Rgb colours[] = {pal::rose, pal::lemon, pal::mint, pal::sky, pal::lilac, pal::coral};
    // 46 is the smallest spacing. The count is rounded down and the pennants then share the whole
    // width: 560 / 46 gives 12, set 46.7 points apart. Each fills the middle 70 percent of its
    // share, which leaves the gaps. A width below 46 would give no pennants.
    const int n = static_cast<int>(w / 46);
    for (int i = 0; i < n; ++i) {
        const double x0 = (i + 0.15) * w / n, x1 = (i + 0.85) * w / n, xm = (x0 + x1) / 2;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x0, yAt(x0));
        cairo_line_to(cr, x1, yAt(x1));
        cairo_line_to(cr, xm, yAt(xm) + 44);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        outlined(cr, colours[(i + offset) % 6], 2);
    }
    // The string is drawn after the pennants to cover their top edges. Steps of 8 end exactly on
    // the right edge for widths 560 and 600; a width that is not a multiple of 8 would stop the
    // line a little short.
    cairo_move_to(cr, 0, yAt(0));
    for (double x = 0; x <= w; x += 8) cairo_line_to(cr, x, yAt(x));
    setColor(cr, outlineOf(pal::lilac));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

REGISTER_PICTURE("piaodai1_jiejing.png", 560, kBuntingH, [](Canvas& c) { bunting(c, 0); });
REGISTER_PICTURE("piaodai2_jiejing.png", 600, kBuntingH, [](Canvas& c) { bunting(c, 3); });

// The poster board on the theatre: a frame with two windows, and two pictures per window.
constexpr double kPosterW = 104, kPosterH = 140, kBoardW = 440, kBoardH = 176;
// The offset is shared: drawPosterFrame cuts its windows here and streetScene places the posters
// at the same distance, so both move together.
constexpr double kPosterDx = 160;  // each window's centre from the board's centre

void drawPosterFrame(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.width / 2, cy = c.height / 2;
    for (int s : {-1, 1}) {
        const double wx = cx + s * kPosterDx;
        // With the even-odd rule the inner rectangle becomes a hole in the outer one, so a poster
        // placed behind the frame shows through.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        roundRectPath(cr, wx - kPosterW / 2 - 14, cy - kPosterH / 2 - 14, kPosterW + 28,
                      kPosterH + 28, 14);
        roundRectPath(cr, wx - kPosterW / 2, cy - kPosterH / 2, kPosterW, kPosterH, 6);
        // Stroking clears the path, so a copy is kept for the fill. The fill comes second and
        // covers the half of the 6 point line that falls on the border, leaving 3 points of
        // outline on each side of it. The copy belongs to this function and must be destroyed on
        // each pass.
        cairo_path_t* path = cairo_copy_path(cr);
        setColor(cr, outlineOf(pal::lemon));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        cairo_append_path(cr, path);
        setColor(cr, pal::lemon);
        cairo_fill(cr);
        cairo_path_destroy(path);
        // The fill rule stays set on the context, so it goes back to the default before the studs
        // and the next window are drawn.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        for (int k : {-1, 1}) {
            // The border is 14 points wide, so 7 puts each stud in the middle of an upper corner.
            circlePath(cr, wx + k * (kPosterW / 2 + 7), cy - kPosterH / 2 - 7, 5);
            outlined(cr, pal::deepRose, 1.5);
        }
    }
}

// Fills the picture to its edges without an outline. Posters have the same size as the frame's
// windows, and the frame drawn over them supplies the border.
void posterBackground(cairo_t* cr, double w, double h, Rgb c) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillGradient(cr, mix(c, pal::white, 0.5), c);
}

void drawPosterGirl(Canvas& c) {
    posterBackground(c.cr, c.width, c.height, pal::rose);
    // A small portrait: a round face with hair and a bow.
    cairo_t* cr = c.cr;
    const double cx = c.width / 2, cy = c.height * 0.48;
    // The hair is a larger circle behind the face. Both circles end 36 points below cy, while the
    // hair rises 20 points above the face, so it shows as a crescent that closes at the chin.
    circlePath(cr, cx, cy - 4, 40);
    outlined(cr, pal::hair, 2);
    circlePath(cr, cx, cy + 6, 30);
    outlinedWith(cr, pal::skin, outlineOf(pal::skinShadow), 2);
    for (int s : {-1, 1}) {
        ellipsePath(cr, cx + s * 11, cy + 6, 5, 7);
        setColor(cr, pal::eye);
        cairo_fill(cr);
        glow(cr, cx + s * 18, cy + 18, 8, pal::blushPink, 0.6);
    }
    // Y grows downwards, so this arc is the lower part of the circle: a smile, shortened by 0.2
    // radians at each end. cairo_arc draws a line from the current point if there is one, so the
    // path must be empty at this step.
    cairo_arc(cr, cx, cy + 18, 7, 0.2, kPi - 0.2);
    setColor(cr, pal::deepRose);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    heartPath(cr, cx + 26, cy - 34, 22);
    outlined(cr, pal::deepRose, 2);
    twinkle(cr, 20, 22, 10, pal::white);
}

void drawPosterDress(Canvas& c) {
    posterBackground(c.cr, c.width, c.height, pal::lilac);
    // iconDress works in units, so 48 makes the dress about 60 points wide on the 104 point
    // poster. The scale is undone before the twinkle, whose position is in picture points.
    cairo_save(c.cr);
    cairo_translate(c.cr, c.width / 2, c.height / 2);
    cairo_scale(c.cr, 48, 48);
    iconDress(c.cr);
    cairo_restore(c.cr);
    twinkle(c.cr, c.width - 20, 24, 10, pal::white);
}

void drawPosterStar(Canvas& c) {
    posterBackground(c.cr, c.width, c.height, pal::lemon);
    starPath(c.cr, c.width / 2, c.height / 2, 40, 18, 5, 0, 0.3);
    outlined(c.cr, pal::coral, 2.5);
    twinkle(c.cr, 22, c.height - 26, 10, pal::white);
}

void drawPosterFlower(Canvas& c) {
    posterBackground(c.cr, c.width, c.height, pal::mint);
    flower(c.cr, c.width / 2, c.height / 2, 38, pal::rose, pal::lemon, 10);
    twinkle(c.cr, c.width - 22, 26, 10, pal::white);
}

REGISTER_PICTURE("zhaopianqiang2_jiejing.png", kBoardW, kBoardH, drawPosterFrame);
REGISTER_PICTURE("zhaopian_a1_jiejing.png", kPosterW, kPosterH, drawPosterGirl);
REGISTER_PICTURE("zhaopian_a2_jiejing.png", kPosterW, kPosterH, drawPosterDress);
REGISTER_PICTURE("zhaopian_b1_jiejing.png", kPosterW, kPosterH, drawPosterStar);
REGISTER_PICTURE("zhaopian_b2_jiejing.png", kPosterW, kPosterH, drawPosterFlower);

// Used for the picture and also by streetScene to find the lantern when it places the glow.
constexpr double kLampH = 420;

void drawStreetLamp(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.width / 2, h = c.height;
    // The post is drawn first and runs from y = 50 to 14 points above the bottom. The base and the
    // lantern come later and hide its two ends. The lantern's centre, 36 points below the top, is
    // repeated in streetScene and has to change there too.
    roundRectPath(cr, cx - 7, 50, 14, h - 64, 7);
    outlined(cr, mix(pal::lilac, pal::eye, 0.25));
    roundRectPath(cr, cx - 20, h - 22, 40, 20, 8);
    outlined(cr, mix(pal::lilac, pal::eye, 0.25));
    // A round lantern on top.
    circlePath(cr, cx, 36, 28);
    outlinedGradient(cr, pal::white, mix(pal::lemon, pal::white, 0.2));
    roundRectPath(cr, cx - 22, 2, 44, 14, 7);
    outlined(cr, pal::deepRose);
    gloss(cr, cx - 9, 26, 9, 6, 0.7);
}

// The fountain: a wide bowl on a foot that stands on the pavement, a column and a small top
// bowl; the spout's top (22 points below the picture's top) is the particle emitter spot.
constexpr double kBasinW = 270, kBasinH = 250;

void drawFountain(Canvas& c) {
    cairo_t* cr = c.cr;
    const double cx = c.width / 2, h = c.height;
    const Rgb stone = mix(pal::cream, pal::lilac, 0.2);
    softShadow(cr, cx, h - 10, kBasinW / 2 - 10, 12, 0.35);
    // Foot.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - 46, h - 6);
    cairo_curve_to(cr, cx - 30, h - 30, cx - 24, h - 50, cx - 24, h - 66);
    cairo_line_to(cr, cx + 24, h - 66);
    cairo_curve_to(cr, cx + 24, h - 50, cx + 30, h - 30, cx + 46, h - 6);
    cairo_close_path(cr);
    outlinedGradient(cr, pal::cream, stone);
    // The wide bowl and its water.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 8, h - 130);
    cairo_curve_to(cr, 20, h - 50, kBasinW - 20, h - 50, kBasinW - 8, h - 130);
    cairo_close_path(cr);
    outlinedGradient(cr, mix(pal::cream, pal::white, 0.3), stone);
    // The half width of 127 makes the water span x = 8 to 262, the same two points where the
    // bowl's outline begins and ends.
    ellipsePath(cr, cx, h - 130, kBasinW / 2 - 8, 20);
    outlinedGradient(cr, mix(pal::sky, pal::white, 0.45), pal::sky);
    gloss(cr, cx - 50, h - 134, 40, 6, 0.6);
    // Column and the little top bowl with the spout.
    roundRectPath(cr, cx - 12, 44, 24, h - 180, 8);
    // With h = 250 the column is 70 tall and runs from y = 44 to 114. That is inside the water,
    // which covers y = 100 to 140, so the column seems to rise out of it.
    outlined(cr, stone);
    ellipsePath(cr, cx, 44, 40, 12);
    outlinedGradient(cr, pal::cream, stone);
    ellipsePath(cr, cx, 40, 30, 7);
    setColor(cr, pal::sky);
    cairo_fill(cr);
    circlePath(cr, cx, 24, 9);
    outlined(cr, pal::mint, 2);
    for (int s : {-1, 1}) {
        heartPath(cr, cx + s * 70, h - 92, 18);
        setColor(cr, pal::rose, 0.8);
        cairo_fill(cr);
    }
}

REGISTER_PICTURE("ludeng_jiejing.png", 70, kLampH, drawStreetLamp);
REGISTER_PICTURE("penquan_jiejing.png", kBasinW, kBasinH, drawFountain);

// ---- scene files ----

Bytes skyScene(BuildContext&) {
    Scene scene("bg_jiejing.csb");
    Node& root = scene.root();
    // The sky is wrapped in a group of size 0: the street adds up the widths of this file's
    // children as the clouds' drift, and the drift should be the clouds' own span, not the sky's.
    root.child(node("tiankong").at(0, 0))
        .add(sprite("tiankong_jiejing", "tiankong_jiejing.png").anchor(0, 0).at(0, 0));
    // Scene positions count upwards from the bottom, unlike the drawing code, where y grows
    // downwards. These heights put the clouds in the upper part of the 1024 point sky.
    root.add(sprite("yuncai1_jiejing", "yuncai1_jiejing.png").at(260, 900));
    root.add(sprite("yuncai2_jiejing", "yuncai2_jiejing.png").at(760, 820));
    root.add(sprite("yuncai3_jiejing", "yuncai3_jiejing.png").at(1260, 930));
    return scene.bytes();
}

Bytes streetScene(BuildContext&) {
    Scene scene("jiejing.csb");
    Node& root = scene.root();

    Node& buildings = root.child(node("jianzhu"));
    // This runs over kShops, while the doors and markers below cover just shops 0 to 3; the row
    // also has a shop 4, which the balloon positions use.
    for (int i = 0; i < kShops; ++i) {
        buildings.add(sprite(shop(i).node, shop(i).picture).anchor(0, 0).at(shop(i).x, 0));
    }

    // Street lamps in the gaps between shops, and their two glows (hidden: the street only
    // fades them).
    const double lampXs[] = {shop(1).x, shop(3).x};
    for (double x : lampXs) {
        root.add(sprite("ludeng_jiejing", "ludeng_jiejing.png").anchor(0.5, 0).at(x, 70));
    }

    // The lamp stands at y = 70 and its lantern's centre is 36 points below its top, so the glow
    // goes to 70 + 420 - 36 = 454. Unlike the two lamps, which share a name, each glow has its own
    // name so it can be found separately.
    root.add(sprite("street_two_light_1", "street_light_jiejing.png")
                 .at(lampXs[0], 70 + kLampH - 36)
                 .hidden());
    root.add(sprite("street_two_light_2", "street_light_jiejing.png")
                 .at(lampXs[1], 70 + kLampH - 36)
                 .hidden());

    // The name doubles as the picture's file name, so it must match a SIGN_OVERLAY entry. The
    // index here only chooses the position; it must be the shop the picture was drawn for, or the
    // letters land on another sign. Overlays start hidden.
    auto overlay = [](const char* name, int shopIndex) {
        const Shop& s = shop(shopIndex);
        return sprite(name, std::string(name) + ".png").at(signX(s), s.signY).hidden();
    };

    // The facial spa.
    {
        const Shop& s = shop(0);
        Node& g = root.child(node("facial"));
        g.add(overlay("facial1_jiejing", 0));
        g.add(overlay("facial2_jiejing", 0));
        g.add(overlay("facial3_jiejing", 0));
        g.add(sprite("facial_deng2_jiejing", "jiejing_bulb.png").at(doorX(s) + 100, 302));
        // The twinkle sits at the sign's upper right corner, 14 points in and 6 down. The dress-up
        // shop has its own at the upper left.
        g.add(sprite("facial_shanguang_jiejing", "jiejing_twinkle.png")
                  .at(signX(s) + s.signW / 2 - 14, s.signY + s.signH / 2 - 6));
    }
    // The make-up shop.
    {
        const Shop& s = shop(1);
        const double cx = doorX(s);
        Node& g = root.child(node("makeup"));
        // The two beams mirror each other about the door's centre, 190 points to each side with
        // opposite angles. They are added before the letters so that they do not cover them.
        g.add(sprite("makeup_shedeng1_jiejing", "makeup_shedeng_jiejing.png")
                  .anchor(0.5, 0)
                  .at(cx - 190, 800)
                  .rotation(-18)
                  .opacity(200));
        g.add(sprite("makeup_shedeng2_jiejing", "makeup_shedeng_jiejing.png")
                  .anchor(0.5, 0)
                  .at(cx + 190, 800)
                  .rotation(18)
                  .opacity(200));
        g.add(overlay("makeup1_jiejing", 1));
        g.add(overlay("makeup2_jiejing", 1));
        g.add(overlay("makeup3_jiejing", 1));
        for (int i = 0; i < 3; ++i) {
            // The three bulbs stand 150 points apart with the middle one on the sign's centre.
            // They are transparent, not hidden, so raising the opacity is enough to light them.
            g.add(sprite("makeup_deng" + std::to_string(i + 1) + "_jiejing", "jiejing_bulb.png")
                      .at(signX(s) + (i - 1) * 150, 722)
                      .opacity(0));
        }
        const double L = s.x + s.frontLeft, R = s.x + s.frontRight;
        for (int i = 0; i < 3; ++i) {
            // The shop front less 30 points at each end is split into three. For a front 600 wide,
            // seg is 180 and the tubes are centred 120, 300 and 480 points from L.
            const double seg = (R - L - 60) / 3;
            g.add(sprite("makeup_guangtiao" + std::to_string(i + 1) + "_jiejing",
                         "makeup_guangtiao_jiejing.png")
                      .at(L + 30 + i * seg + seg / 2, 736)
                      .size(seg + 14, 46)
                      .opacity(0));
        }
        // Placed by the middle of its top edge. The picture is 130 wide, so its left side lies 9
        // points inside the front's right edge and the arm appears to come out of the wall.
        g.add(sprite("makeup_pai1_jiejing", "makeup_pai1_jiejing.png")
                  .anchor(0.5, 1)
                  .at(R + 56, 566));
    }
    // The dress-up shop.
    {
        const Shop& s = shop(2);
        const double cx = doorX(s);
        Node& g = root.child(node("dressup"));
        g.add(overlay("dressup1_jiejing", 2));
        g.add(overlay("dressup2_jiejing", 2));
        g.add(overlay("dressup3_jiejing", 2));
        g.add(sprite("dressup_guang_jiejing", "dressup_guang_jiejing.png")
                  .at(s.x + s.frontLeft + 30 + 95, 280)
                  .scale(0.5)
                  .opacity(190));
        g.add(sprite("dressup_shanguang1_jiejing", "jiejing_twinkle.png")
                  .at(signX(s) - s.signW / 2 + 16, s.signY + s.signH / 2 - 6));
        g.add(
            sprite("dressup_shanguang2_jiejing", "dressup_dengxiang_jiejing.png").at(cx + 40, 482));
    }
    // The show theatre: its title, and glints around the marquee.
    {
        const Shop& s = shop(3);
        Node& g = root.child(node("show"));
        g.add(overlay("show1_jiejing", 3));
        g.add(overlay("show2_jiejing", 3));
        g.add(overlay("show3_jiejing", 3));
        const double mx = signX(s), my = s.signY;
        // Offsets from the sign's centre, with positive y above it. The 200 point glint is scaled
        // by 0.2 to 40 points.
        const double glints[][2] = {{-230, 90},  {230, 100}, {-170, 150}, {180, 160},
                                    {-250, -40}, {250, -30}, {-120, 190}, {110, 200}};
        for (const auto& p : glints) {
            g.add(sprite("guangmang_jiejing", "guangmang_jiejing.png")
                      .at(mx + p[0], my + p[1])
                      .scale(0.2));
        }
    }
    // The theatre's poster board: the frame above two pairs of alternating posters.
    {
        const Shop& s = shop(3);
        const double bx = doorX(s), by = 262;
        Node& g = root.child(node("zhaopianqiang"));
        const char* first[] = {"zhaopian_a1_jiejing.png", "zhaopian_b1_jiejing.png"};
        const char* second[] = {"zhaopian_a2_jiejing.png", "zhaopian_b2_jiejing.png"};
        // Both posters of a pair lie at the same spot with the second hidden, so swapping them
        // means showing one and hiding the other. The names repeat in both windows, so a lookup by
        // name has to expect two matches.
        for (int k = 0; k < 2; ++k) {
            const double px = bx + (k ? 1 : -1) * kPosterDx;
            g.add(sprite("zhaopianqiang1_1jiejing", first[k]).at(px, by));
            g.add(sprite("zhaopianqiang1_2jiejing", second[k]).at(px, by).hidden());
        }
        // Added last so that it covers the posters' edges. It shares their centre height, and its
        // windows lie kPosterDx to each side, which lines them up.
        g.add(sprite("zhaopianqiang2_jiejing", "zhaopianqiang2_jiejing.png").at(bx, by));
    }
    // Bunting across the street between the shops.
    {
        Node& g = root.child(node("piaodai"));
        // Hung by the middle of its top edge, so cutting the picture's foot down to kBuntingH does
        // not move the string.
        g.add(sprite("piaodai1_jiejing", "piaodai1_jiejing.png")
                  .anchor(0.5, 1)
                  .at(shop(1).x + 10, 905));
        g.add(sprite("piaodai2_jiejing", "piaodai2_jiejing.png").anchor(0.5, 1).at(shop(3).x, 935));
    }
    // The doors' openings, tagged as their markers: nothing is drawn, but a dump shows where
    // each door is, so the markers can be checked against them.
    {
        Node& g = root.child(node("men"));
        // Each door carries the same tag as its marker, 69 to 72, but in another group. Look a tag
        // up inside "men" or "mogu", not across the whole scene.
        for (int i = 0; i < 4; ++i) {
            const Door d = shopDoor(i);
            g.add(node("men_jiejing").anchor(0.5, 0).at(d.cx, kGround).size(d.w, d.h).tag(69 + i));
        }
    }
    // The shop markers on the doors, tagged by the room each one opens.
    {
        Node& g = root.child(node("mogu"));
        const char* pictures[] = {"mogu_spa.png", "mogu_makeup.png", "mogu_dressup.png",
                                  "mogu_show.png"};
        // The pictures must stay in shop order, since the index also picks the door and the tag.
        // The x comes from the same shopDoor() value as the opening above, so a marker follows its
        // door when the shop moves.
        for (int i = 0; i < 4; ++i) {
            g.add(sprite("mogu_jiejing", pictures[i]).at(shopDoor(i).cx, markerY(i)).tag(69 + i));
        }
    }
    // Balloons floating over the gaps between the shops.
    {
        const double spots[][2] = {{shop(0).x + 380, 700}, {shop(1).x + 60, 760},
                                   {shop(2).x - 40, 720},  {shop(2).x + 560, 780},
                                   {shop(3).x + 480, 760}, {shop(4).x + 150, 640}};
        for (int i = 0; i < 6; ++i) {
            // The six positions pair up by index with pictures qiqiu1 to qiqiu6. The nodes
            // themselves share one name.
            root.add(sprite("qiqiu", "qiqiu" + std::to_string(i + 1) + "_jiejing.png")
                         .at(spots[i][0], spots[i][1]));
        }
    }
    // The fountain basins under the two emitter spots.
    for (double fx : {kFountainLeftX, kFountainRightX}) {
        // Anchored at the bottom, the picture's top lands at kSpoutY + 22. The spout's top is 22
        // points below that, so it meets kSpoutY exactly, whatever kBasinH is.
        root.add(sprite("penquan_jiejing", "penquan_jiejing.png")
                     .anchor(0.5, 0)
                     .at(fx, kSpoutY + 22 - kBasinH));
    }
    // Petal spawn points along the top.
    const double petals[] = {500, 1200, 1900, 2600};
    for (int i = 0; i < 4; ++i) {
        // These nodes have no picture; they only mark positions, 700 points apart. Their height of
        // 1040 is 16 points above the top of the 1024 point sky picture.
        root.add(node("huaban" + std::to_string(i + 1)).at(petals[i], 1040));
    }
    return scene.bytes();
}

// The names repeat those given to the Scene objects above; change them together.
REGISTER_ASSET("bg_jiejing.csb", skyScene);
REGISTER_ASSET("jiejing.csb", streetScene);

}  // namespace

}  // namespace assetgen::street
