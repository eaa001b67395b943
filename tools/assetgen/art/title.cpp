// The splash picture, the loading picture and the title screen: background, two girls with
// their closed-eye overlays, the logo, the start button, stars, petals and the foreground.
#include <cmath>

#include "art/Icons.h"
#include "art/Logo.h"
#include "core/Registry.h"
#include "core/Scene.h"
#include "draw/Draw.h"
#include "draw/Girl.h"
#include "draw/Letters.h"

namespace assetgen {

// Works in a fixed space 600 units wide centred on (cx, cy) and scales it to the requested width,
// so the title and the splash share the same coordinates. Save and restore keep that scale away
// from the caller's later drawing.
void drawLogo(cairo_t* cr, double cx, double cy, double width) {
    const double s = width / 600.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // Cairo scales line widths along with shapes, so the outline is divided by s first and comes
    // out kOutline wide at either logo size. For the title picture, width is 500 - 24 = 476 and s
    // is about 0.79.
    const double ow = kOutline / s;
    // A cream cloud badge with a rose rim.
    softShadow(cr, 0, 18, 300, 110, 0.35);
    cloudPath(cr, -290, -118, 580, 236);
    outlinedWith(cr, pal::rose, outlineOf(pal::deepRose), ow);
    // This inner cloud is inset 16 units at the sides, 14 at the top and 10 at the bottom. The
    // part of the first cloud left uncovered is the rose rim, so the two sets of numbers must
    // change together.
    cloudPath(cr, -274, -104, 548, 212);
    outlinedGradient(cr, pal::white, pal::cream, ow * 0.7);
    // Hearts and twinkles around the words.
    heartPath(cr, -252, -40, 40);
    outlined(cr, pal::deepRose, ow);
    heartPath(cr, 256, 30, 32);
    outlined(cr, pal::coral, ow);
    twinkle(cr, 230, -70, 22, pal::lemon);
    twinkle(cr, -226, 62, 16, pal::lemon);
    // The words.
    LetterStyle big;
    big.capHeight = 92;
    big.weight = 0.3;
    big.top = mix(pal::rose, pal::white, 0.45);
    big.bottom = pal::deepRose;
    big.line = outlineOf(pal::deepRose);
    big.outline = ow * 1.2;
    big.tilt = 4;
    big.bounce = 0.03;
    drawText(cr, "ROSY", 0, -8, big);
    // Starts as a copy, so weight, outline width and bounce follow the upper word. Later edits to
    // those fields of big carry over unless they are overridden below.
    LetterStyle small = big;
    small.capHeight = 54;
    small.top = pal::white;
    small.bottom = pal::lilac;
    small.line = outlineOf(pal::lilac);
    small.tilt = 3;
    small.spacing = 0.3;
    drawText(cr, "SALON", 0, 80, small);
    cairo_restore(cr);
}

namespace {

GirlLook girlOne() {  // on the right: long wavy brown hair with a rose bow, rose dress
    GirlLook l;
    l.hairStyle = HairStyle::LongWavy;
    l.hair = pal::hair;
    l.ribbon = pal::deepRose;
    l.dress = pal::rose;
    l.dressTrim = pal::deepRose;
    l.shoes = pal::deepRose;
    l.partLeft = false;
    return l;
}

GirlLook girlTwo() {  // on the left: caramel pigtails with lilac ties, mint and lilac dress
    GirlLook l;
    l.hairStyle = HairStyle::Pigtails;
    l.hair = mix(pal::hair, pal::coral, 0.28);
    l.ribbon = pal::lilac;
    l.dress = pal::lilac;
    l.dressTrim = mix(pal::lilac, pal::deepRose, 0.35);
    l.shoes = mix(pal::lilac, pal::eye, 0.3);
    l.iris = mix(pal::eye, pal::hair, 0.3);
    l.partLeft = true;
    return l;
}

constexpr double kGirlW = 400, kGirlH = 680;
// Both girl pictures, the eye box and the closed-eye overlays use this one placement, which keeps
// the lids on the eyes. It must stay above the registrations that call eyesBox(), since objects at
// this scope are initialised from top to bottom.
const FigurePlacement kGirlFigure{kGirlW / 2, kGirlH - 8, 660};

void drawGirl1(Canvas& c) {
    drawFigure(c.cr, kGirlFigure, girlOne());
}
void drawGirl2(Canvas& c) {
    drawFigure(c.cr, kGirlFigure, girlTwo());
}

// The box is in the coordinates of the full girl picture. It sets the overlay's size, its drawing
// offset and its position in the start scene, so all three follow when the figure moves.
Box eyesBox() {
    return closedEyesBox(figureHead(kGirlFigure));
}

// The closed eyes, with the tips of the open eyes' lash flicks painted over.
void drawClosed(Canvas& c, const GirlLook& look) {
    const Box b = eyesBox();
    // Moves the box's corner to (0, 0) of the small overlay canvas. After that the calls below can
    // use the same head position as the full picture: a point at b.x + 5 lands 5 units from the
    // overlay's left edge.
    cairo_translate(c.cr, -b.x, -b.y);
    drawClosedEyes(c.cr, figureHead(kGirlFigure), look);
    coverLashFlickTips(c.cr, figureHead(kGirlFigure));
}

REGISTER_PICTURE("girl1_start.png", kGirlW, kGirlH, drawGirl1);
REGISTER_PICTURE("girl2_start.png", kGirlW, kGirlH, drawGirl2);
// The box size may be fractional, so it is rounded up to keep the last partial row and column: a
// width of 60.2 gives 61.
REGISTER_PICTURE("biyan_girl1_start.png", std::ceil(eyesBox().w), std::ceil(eyesBox().h),
                 [](Canvas& c) { drawClosed(c, girlOne()); });
REGISTER_PICTURE("biyan_girl2_start.png", std::ceil(eyesBox().w), std::ceil(eyesBox().h),
                 [](Canvas& c) { drawClosed(c, girlTwo()); });

// ---- backgrounds ----

// A soft sunburst of pale rays behind the centre.
void rays(cairo_t* cr, double cx, double cy, double r, int count, Rgb c, double alpha) {
    for (int i = 0; i < count; ++i) {
        // A full turn is split into count steps and each ray fills half of its step, leaving a gap
        // of equal width. With 18 rays a step is 20 degrees and the ray takes 10.
        const double a0 = i * 2 * kPi / count, a1 = a0 + kPi / count;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
    }
    // The wedges are gathered in one path and filled once. The gradient fades to zero alpha
    // exactly at r, so the outer arcs leave no visible edge.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern after cairo_set_source, so this only
    // releases the one created here. Without it, each call would leak a pattern.
    cairo_pattern_destroy(g);
}

// Draped curtains at both sides with a scalloped valance across the top.
void curtains(cairo_t* cr, double w, double h) {
    const Rgb top = mix(pal::rose, pal::white, 0.25), bottom = mix(pal::rose, pal::deepRose, 0.25);
    for (int side : {-1, 1}) {
        cairo_save(cr);
        // The right drape is the left one mirrored, with x becoming w - x: the top corner at 150
        // lands at 618 when w is 768. The shapes below need to be written for the left side only.
        if (side > 0) {
            cairo_translate(cr, w, 0);
            cairo_scale(cr, -1, 1);
        }
        // The drape narrows to a tie-back and flares to the floor.
        cairo_new_sub_path(cr);
        // The outer edge and hem run 10 units past the canvas, which keeps their outline out of
        // view.
        cairo_move_to(cr, -10, 0);
        cairo_line_to(cr, 150, 0);
        // The waist is at x 62, y 560. The folds bend at the same height and the band spans y 548
        // to 574 over it, so moving the waist means moving those too. Only the hem follows h.
        cairo_curve_to(cr, 140, 200, 90, 420, 62, 560);
        cairo_curve_to(cr, 90, 700, 130, 900, 120, h + 10);
        cairo_line_to(cr, -10, h + 10);
        cairo_close_path(cr);
        outlinedGradient(cr, top, bottom);
        // Folds.
        setColor(cr, outlineOf(pal::rose), 0.25);
        cairo_set_line_width(cr, 4);
        for (int k = 0; k < 3; ++k) {
            // The three folds spread at the top (30, 66, 102), gather at the waist (24, 36, 48)
            // and open again at the hem (36, 66, 96), staying inside the drape's edge.
            cairo_move_to(cr, 30 + k * 36, 0);
            cairo_curve_to(cr, 28 + k * 30, 250, 20 + k * 14, 420, 24 + k * 12, 560);
            cairo_curve_to(cr, 30 + k * 20, 720, 40 + k * 28, 880, 36 + k * 30, h);
            cairo_stroke(cr);
        }
        gloss(cr, 70, 260, 16, 120, 0.3);
        // The tie-back: a deep-rose band with a tassel.
        roundRectPath(cr, -20, 548, 94, 26, 13);
        outlined(cr, pal::deepRose);
        circlePath(cr, 72, 561, 12);
        outlined(cr, pal::lemon);
        cairo_restore(cr);
    }
    // Valance.
    valancePath(cr, w, 8, 50, 100);
    outlinedGradient(cr, mix(pal::deepRose, pal::white, 0.2), pal::deepRose);
    valanceBobbles(cr, w, 8, 84, 7, pal::lemon);
}

void drawTitleBackground(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    cairo_rectangle(cr, 0, 0, w, h);
    fillGradient(cr, mix(pal::lilac, pal::white, 0.45), mix(pal::rose, pal::white, 0.55));
    rays(cr, w / 2, 430, 900, 18, pal::white, 0.45);
    // Bokeh and faint hearts.
    sprinkle(cr, c.rng, 0, 80, w, h * 0.75, 36, 10, 34, pal::white, 0.25, 0.6);
    sprinkle(cr, c.rng, 0, 80, w, h * 0.75, 14, 14, 30, pal::lilac, 0.15, 0.3);
    for (int i = 0; i < 12; ++i) {
        // One draw per statement: g++ and clang order a call's arguments differently.
        const double r = c.rng.uniform(18, 34), y = c.rng.uniform(140, 760);
        heartPath(cr, c.rng.uniform(60, w - 60), y, r);
        setColor(cr, pal::white, c.rng.uniform(0.25, 0.5));
        cairo_fill(cr);
    }
    // A round stage floor the girls stand on.
    ellipsePath(cr, w / 2, h + 150, w * 0.78, 330);
    outlinedGradient(cr, mix(pal::rose, pal::white, 0.6), mix(pal::rose, pal::white, 0.3));
    ellipsePath(cr, w / 2, h + 150, w * 0.62, 250);
    setColor(cr, pal::white, 0.35);
    cairo_fill(cr);
    curtains(cr, w, h);
}

void drawForeground(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    // Bushes, tall at the sides and low in the middle, so the start button stays clear.
    struct Bush {
        double x, r;
    };
    const Bush bushes[] = {{-20, 120}, {90, 96},  {190, 70}, {290, 52}, {384, 46},
                           {478, 52},  {578, 70}, {678, 96}, {788, 120}};
    for (const Bush& b : bushes) circlePath(cr, b.x, h - b.r * 0.55 + 30, b.r);
    cairo_rectangle(cr, -20, h - 40, w + 40, 60);
    outlinedGradient(cr, mix(pal::mint, pal::white, 0.2), mix(pal::mint, pal::sky, 0.35));
    for (const Bush& b : bushes)
        gloss(cr, b.x - b.r * 0.3, h - b.r * 1.1 + 40, b.r * 0.35, b.r * 0.16, 0.4);
    // Flowers on the bushes.
    const Rgb colours[] = {pal::rose, pal::lemon, pal::coral, pal::lilac, pal::white};
    for (int i = 0; i < 22; ++i) {
        const Bush& b = bushes[i % 9];
        const double fx = b.x + c.rng.uniform(-b.r * 0.7, b.r * 0.7);
        const double fy = h - b.r * c.rng.uniform(0.35, 1.0) + 30;
        if (fy > h - 8) continue;
        // One draw per statement: g++ and clang order a call's arguments differently.
        const double turn = c.rng.uniform(0, 72);
        flower(cr, fx, fy, c.rng.uniform(12, 18), colours[i % 5],
               i % 5 == 1 ? pal::coral : pal::lemon, turn);
    }
    for (int i = 0; i < 6; ++i) {
        const double r = c.rng.uniform(8, 14), y = c.rng.uniform(h - 200, h - 120);
        twinkle(cr, c.rng.uniform(20, w - 20), y, r, pal::lemon);
    }
}

void drawTitle(Canvas& c) {
    drawLogo(c.cr, c.width / 2, c.height / 2 + 6, c.width - 24);
}

void drawStartButton(Canvas& c) {
    const double r = c.width / 2 - 6;
    roundButton(c.cr, c.width / 2, c.height / 2, r, icons::play);
    twinkle(c.cr, c.width * 0.78, c.height * 0.2, 16, pal::lemon);
}

void drawStar(Canvas& c) {
    twinkle(c.cr, c.width / 2, c.height / 2, c.width / 2 - 2, mix(pal::lemon, pal::white, 0.35));
}

// A rose petal: a wide cupped oval with a pointed base and a curled rim of light.
void drawRosePetal(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // The origin is already at the canvas centre, so the petal tilts in place, about 29 degrees
    // anticlockwise.
    cairo_rotate(cr, -0.5);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, h * 0.42);
    // Three curves go up the left side, over the top and down the right side. The first and last
    // meet at (0, h * 0.42), which makes the pointed base; the x values mirror each other.
    cairo_curve_to(cr, -w * 0.36, h * 0.3, -w * 0.44, -h * 0.16, -w * 0.26, -h * 0.34);
    cairo_curve_to(cr, -w * 0.1, -h * 0.46, w * 0.1, -h * 0.46, w * 0.26, -h * 0.34);
    cairo_curve_to(cr, w * 0.44, -h * 0.16, w * 0.36, h * 0.3, 0, h * 0.42);
    cairo_close_path(cr);
    outlinedGradient(cr, mix(pal::rose, pal::white, 0.25), mix(pal::rose, pal::deepRose, 0.55),
                     1.5);
    // The light follows the top edge but starts h * 0.08 lower, about 3.5 units at the registered
    // height of 44, so it stays inside the rim.
    cairo_move_to(cr, -w * 0.24, -h * 0.26);
    cairo_curve_to(cr, -w * 0.1, -h * 0.36, w * 0.1, -h * 0.36, w * 0.24, -h * 0.26);
    setColor(cr, pal::white, 0.55);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawSplash(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    cairo_rectangle(cr, 0, 0, w, h);
    fillGradient(cr, mix(pal::rose, pal::white, 0.5), mix(pal::lilac, pal::white, 0.35));
    rays(cr, w / 2, h * 0.45, 800, 16, pal::white, 0.5);
    sprinkle(cr, c.rng, 0, 0, w, h, 30, 8, 30, pal::white, 0.3, 0.7);
    // Shares its centre with the rays, so they seem to burst from behind the badge. Move both
    // together.
    drawLogo(cr, w / 2, h * 0.45, w * 0.82);
    const Rgb colours[] = {pal::rose, pal::lemon, pal::mint, pal::sky, pal::lilac};
    for (int i = 0; i < 5; ++i) {
        flower(cr, w / 2 + (i - 2) * 70, h * 0.66, 20, colours[i], i == 1 ? pal::coral : pal::lemon,
               i * 15);
    }
    twinkle(cr, w * 0.2, h * 0.28, 22, pal::lemon);
    twinkle(cr, w * 0.82, h * 0.6, 18, pal::lemon);
}

void drawLoading(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    cairo_rectangle(cr, 0, 0, w, h);
    fillGradient(cr, mix(pal::rose, pal::white, 0.45), mix(pal::rose, pal::white, 0.2));
    // A quiet pattern of hearts.
    for (int row = 0; row < 11; ++row) {
        for (int col = 0; col < 8; ++col) {
            // Odd rows shift by 52, half the column step, giving a brick pattern. Eleven rows
            // reach y 1020 and eight columns x 728 or 780, enough for 768 by 1024; a larger
            // picture needs more.
            heartPath(cr, col * 104 + (row % 2) * 52, row * 100 + 20, 26);
            setColor(cr, pal::white, 0.28);
            cairo_fill(cr);
        }
    }
    // A round hand mirror with sparkles, and three dots below it.
    const double cx = w / 2, cy = h * 0.44;
    glow(cr, cx, cy, 260, pal::white, 0.6);
    // The handle goes first because its top 30 units lie under the mirror's disc, which hides the
    // join. The heart is drawn later so that it sits on the handle.
    roundRectPath(cr, cx - 24, cy + 120, 48, 170, 22);
    outlinedGradient(cr, mix(pal::deepRose, pal::white, 0.2), pal::deepRose);
    circlePath(cr, cx, cy, 150);
    outlinedGradient(cr, mix(pal::deepRose, pal::white, 0.25), pal::deepRose);
    circlePath(cr, cx, cy, 122);
    outlinedGradient(cr, pal::white, mix(pal::sky, pal::white, 0.45));
    gloss(cr, cx - 40, cy - 50, 60, 34, 0.8);
    heartPath(cr, cx, cy + 168, 30);
    outlined(cr, pal::lemon);
    twinkle(cr, cx + 120, cy - 120, 30, pal::lemon);
    twinkle(cr, cx - 140, cy + 70, 20, pal::lemon);
    for (int i = 0; i < 3; ++i) {
        // The dots shrink from left to right with radii 16, 14 and 12, while their colour pales in
        // step.
        circlePath(cr, cx + (i - 1) * 56, h * 0.8, 16 - i * 2);
        outlined(cr, i == 0 ? pal::deepRose : i == 1 ? pal::rose : mix(pal::rose, pal::white, 0.4));
    }
}

// The scenes below refer to these pictures by file name and place some at half their size, such as
// (384, 512) here, so a new name or size must be carried over there.
REGISTER_PICTURE("bg_start.png", 768, 1024, drawTitleBackground);
REGISTER_PICTURE("bg2_star.png", 768, 260, drawForeground);
REGISTER_PICTURE("biaoti_start.png", 500, 210, drawTitle);
REGISTER_PICTURE("button_start.png", 190, 190, drawStartButton);
REGISTER_PICTURE("star.png", 120, 120, drawStar);
REGISTER_PICTURE("meiguihua.png", 44, 44, drawRosePetal);
REGISTER_PICTURE("Default.png", 640, 960, drawSplash);
REGISTER_PICTURE("loading.png", 768, 1024, drawLoading);

// ---- scene files ----

Bytes bgStartScene(BuildContext&) {
    Scene scene("bg_start.csb");
    scene.root().add(sprite("bg_start", "bg_start.png").at(384, 512));
    return scene.bytes();
}

Bytes startScene(BuildContext&) {
    Scene scene("start.csb");
    Node& root = scene.root();
    // The girls stand where their entrance ends (x 233 and 562); the title code slides them in.
    const double girlY = 30 + kGirlH / 2;
    const Box eyes = eyesBox();
    // Closed eyes are children of their girl, in the girl's own coordinates (y up).
    const double eyeX = eyes.x + eyes.w / 2, eyeY = kGirlH - (eyes.y + eyes.h / 2);
    // The lids are added to the girl, not to the root, so they travel with her. They start hidden,
    // leaving the open eyes showing.
    root.child(sprite("girl2_start", "girl2_start.png").at(233, girlY))
        .add(sprite("biyan_girl2_start", "biyan_girl2_start.png").at(eyeX, eyeY).hidden());
    root.child(sprite("girl1_start", "girl1_start.png").at(562, girlY))
        .add(sprite("biyan_girl1_start", "biyan_girl1_start.png").at(eyeX, eyeY).hidden());
    root.add(sprite("biaoti_start", "biaoti_start.png").at(384, 915).z(1));
    // The button spans x 289 to 479 and y 141 to 331, overlapping both girls' pictures, so its
    // higher z keeps it in front.
    root.add(sprite("button_start", "button_start.png").at(384, 236).z(2));
    // Petal spawn points along the top edge.
    root.add(node("huaban1").at(40, 1060));
    root.add(node("huaban2").at(300, 1080));
    root.add(node("huaban3").at(560, 1060));
    return scene.bytes();
}

Bytes foregroundScene(BuildContext&) {
    Scene scene("bg2_star.csb");
    scene.root().add(sprite("bg2_star", "bg2_star.png").at(384, 130));
    return scene.bytes();
}

REGISTER_ASSET("bg_start.csb", bgStartScene);
REGISTER_ASSET("start.csb", startScene);
REGISTER_ASSET("bg2_star.csb", foregroundScene);

}  // namespace

}  // namespace assetgen
