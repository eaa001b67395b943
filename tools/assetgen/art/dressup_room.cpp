// The dress-up room around the girl: the boutique behind her ("bg_dressup.csb"), the column of
// category badges on the left ("dressup_ui.csb"), the rack on the right that holds the list
// ("dressup_jiazi.csb"), the plate under each list cell ("2ban_dressup.png") and the sparkles
// when a dress goes on ("cloth_stars.plist").
#include <cmath>

#include "art/DressupFigure.h"
#include "core/Error.h"
#include "core/Particle.h"
#include "core/Source.h"
#include "draw/Draw.h"

namespace assetgen::dressup {

namespace {

// ---- layout (scene points, y up) ----

// The room slides every badge to x = 52, so that is where they are laid out too; they stand
// 135 points apart, 43 points of space between two badges, below the menu button's corner.
constexpr double kButtonX = 52;
constexpr double kButtonY[6] = {836, 701, 566, 431, 296, 161};
constexpr double kButton = 104;  // picture size; the badge itself is 92 across
// The rack's list area, and the rack's close arrow below it.
constexpr double kListX = 562, kListY = 176, kListW = 184, kListH = 676;
constexpr double kArrowX = 654, kArrowY = 100, kArrow = 92;
// The rack picture: right of the girl, below the map button.
constexpr double kRackX = 544, kRackY = 34, kRackW = 220, kRackH = 878;

// ---- category badges ----

enum class Category { Hair, Earrings, Necklace, Dress, Shoes, Bouquet };

// The category's own item, drawn into the badge face (radius r round (cx, cy)).
void categoryIcon(cairo_t* cr, Category k, double cx, double cy, double r) {
    FigBox content;
    std::function<void(cairo_t*, double)> draw;
    switch (k) {
        case Category::Hair:
            content = FigBox{-150, -10, 150, 300};
            draw = [](cairo_t* cr, double s) {
                drawSmallFace(cr, s);
                drawHair(cr, 5, 2.0 / s);
            };
            break;
        case Category::Earrings:
            content = FigBox{-40, -10, 40, 40};
            draw = [](cairo_t* cr, double s) {
                for (int side : {-1, 1}) {
                    cairo_save(cr);
                    cairo_translate(cr, side * 20.0, 0);
                    drawOneEarring(cr, 3, side, 1.8 / s);
                    cairo_restore(cr);
                }
            };
            break;
        case Category::Necklace:
            content = FigBox{-30, 288, 30, 342};
            draw = [](cairo_t* cr, double s) { drawNecklace(cr, 2, 1.8 / s); };
            break;
        case Category::Dress:
            content = FigBox{-130, 300, 130, 580};
            draw = [](cairo_t* cr, double s) { drawDress(cr, 2, 2.0 / s); };
            break;
        case Category::Shoes:
            content = FigBox{-64, -52, 68, 8};
            draw = [](cairo_t* cr, double s) { drawShoesSide(cr, 1, 2.0 / s, false); };
            break;
        case Category::Bouquet:
            content = FigBox{-92, 324, 92, 560};
            draw = [](cairo_t* cr, double s) { drawBouquet(cr, 1, 2.0 / s); };
            break;
    }
    // Small items fill more of the face than the hairstyle and the dress do.
    const bool small = k == Category::Earrings || k == Category::Necklace || k == Category::Shoes;
    const double box = r * (small ? 1.75 : 1.5);
    cairo_save(cr);
    cairo_translate(cr, cx - box / 2, cy - box / 2);
    fitted(cr, box, box, content, box * 0.06, draw);
    cairo_restore(cr);
}

// A round badge: a rim (rose, or gold and glowing when clicked) round a pale face with the
// category's item on it.
void drawBadge(Canvas& c, Category k, bool clicked) {
    cairo_t* cr = c.cr;
    const double cx = c.width / 2, cy = c.height / 2, r = 46;
    const Rgb rim = clicked ? pal::gold : pal::rose;
    const Rgb face = clicked ? mix(pal::lemon, pal::white, 0.55) : pal::white;
    if (clicked) glow(cr, cx, cy, r + 6, pal::lemon, 0.9);
    softShadow(cr, cx, cy + 4, r, r, 0.35);
    circlePath(cr, cx, cy, r - kOutline);
    outlinedGradient(cr, mix(rim, pal::white, 0.25), rim);
    circlePath(cr, cx, cy, r - 11);
    outlinedGradient(cr, face, clicked ? mix(pal::lemon, pal::white, 0.2) : pal::cream, 2);
    categoryIcon(cr, k, cx, cy + 1, (r - 11) * (clicked ? 1.02 : 0.94));
    gloss(cr, cx - r * 0.3, cy - r * 0.5, r * 0.32, r * 0.14, 0.55);
    if (clicked) {
        twinkle(cr, cx + r * 0.72, cy - r * 0.7, 11, pal::white);
        twinkle(cr, cx - r * 0.78, cy + r * 0.55, 8, pal::white);
    }
}

struct BadgeName {
    Category kind;
    const char* normal;
    const char* clicked;
};
constexpr BadgeName kBadges[6] = {
    {Category::Hair, "dressbutton_hair.png", "dressbutton_hair_click.png"},
    {Category::Earrings, "dressbutton_earring.png", "dressbutton_earring_click.png"},
    {Category::Necklace, "dressbutton_necklace.png", "dressbutton_necklace_click.png"},
    {Category::Dress, "dressbutton_dress.png", "dressbutton_dress_click.png"},
    {Category::Shoes, "dressbutton_shoes.png", "dressbutton_shoes_click.png"},
    {Category::Bouquet, "dressbutton_penghua.png", "dressbutton_penghua_click.png"},
};

// Badges can become the drag icon, which takes the picture's pixel size, so they are 1x.
const bool kBadgesRegistered = [] {
    for (const BadgeName& b : kBadges) {
        const Category k = b.kind;
        Registry::instance().addPicture(
            b.normal, kButton, kButton, 1.0, [k](Canvas& c) { drawBadge(c, k, false); }, __FILE__);
        Registry::instance().addPicture(
            b.clicked, kButton, kButton, 1.0, [k](Canvas& c) { drawBadge(c, k, true); }, __FILE__);
    }
    return true;
}();

// ---- the rack, its arrow and the plate ----

void drawRack(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    const Rgb gold = pal::gold;
    // Two poles and a top rail with a heart crest, like a boutique's clothes rail.
    for (double x : {14.0, w - 14}) {
        roundRectPath(cr, x - 7, 40, 14, h - 70, 7);
        outlinedGradient(cr, mix(gold, pal::white, 0.45), gold);
    }
    // The soft panel behind the list.
    roundRectPath(cr, 18, 56, w - 36, h - 110, 30);
    outlinedWith(cr, mix(pal::cream, pal::white, 0.5), outlineOf(pal::rose));
    roundRectPath(cr, 30, 68, w - 60, h - 134, 22);
    fillGradient(cr, mix(pal::rose, pal::white, 0.82), mix(pal::lilac, pal::white, 0.78));
    // Faint hearts on the panel.
    for (int i = 0; i < 9; ++i) {
        heartPath(cr, 50 + (i % 3) * 60, 150 + i * 74, 18);
        setColor(cr, pal::white, 0.55);
        cairo_fill(cr);
    }
    gloss(cr, 60, 120, 26, 60, 0.35);
    roundRectPath(cr, 0, 26, w, 24, 12);
    outlinedGradient(cr, mix(gold, pal::white, 0.45), gold);
    heartPath(cr, w / 2, 24, 46);
    outlinedGradient(cr, mix(pal::rose, pal::white, 0.3), pal::deepRose);
    gloss(cr, w / 2 - 8, 16, 8, 5, 0.7);
    // The base with two round feet.
    roundRectPath(cr, 4, h - 40, w - 8, 26, 13);
    outlinedGradient(cr, mix(gold, pal::white, 0.45), gold);
    for (double x : {30.0, w - 30}) {
        circlePath(cr, x, h - 12, 10);
        outlined(cr, pal::deepRose);
    }
}

void drawArrow(Canvas& c) {
    roundButton(c.cr, c.width / 2, c.height / 2, c.width / 2 - 3, [](cairo_t* cr) {
        // A rounded arrow pointing right: the rack slides away that way.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -0.5, -0.16);
        cairo_line_to(cr, 0.02, -0.16);
        cairo_line_to(cr, 0.02, -0.44);
        cairo_line_to(cr, 0.52, 0);
        cairo_line_to(cr, 0.02, 0.44);
        cairo_line_to(cr, 0.02, 0.16);
        cairo_line_to(cr, -0.5, 0.16);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        iconFill(cr);
    });
}

// The plate: an oval dish seen from a little above, on which each list item stands.
void drawPlate(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height, cx = w / 2;
    softShadow(cr, cx, h * 0.66, w / 2 - 4, h * 0.3, 0.35);
    ellipsePath(cr, cx, h * 0.56, w / 2 - 8, h * 0.34);
    outlinedGradient(cr, mix(pal::rose, pal::white, 0.2), pal::deepRose);
    ellipsePath(cr, cx, h * 0.46, w / 2 - 12, h * 0.3);
    outlinedGradient(cr, pal::white, mix(pal::cream, pal::rose, 0.3), 2);
    ellipsePath(cr, cx, h * 0.46, w / 2 - 30, h * 0.17);
    setColor(cr, mix(pal::rose, pal::white, 0.7), 0.6);
    cairo_fill(cr);
    gloss(cr, cx - w * 0.2, h * 0.36, w * 0.14, h * 0.08, 0.7);
}

REGISTER_PICTURE("jiazi_dressup.png", kRackW, kRackH, drawRack);
REGISTER_PICTURE("5jiantou_dressup.png", kArrow, kArrow, drawArrow);
// The list makes a sprite of the plate itself, so it keeps one pixel per point.
REGISTER_PICTURE_AT("2ban_dressup.png", 170, 46, 1.0, drawPlate);

// ---- the boutique behind her ----

void leafShape(cairo_t* cr, double x, double y, double len, double degrees) {
    petalPath(cr, x, y, len, len * 0.42, degrees);
    outlinedGradient(cr, mix(pal::mint, pal::white, 0.3), times(pal::mint, 0.85));
}

// A standing oval mirror in a gold frame on two legs, centred on x, its glass w x h from y.
void mirror(cairo_t* cr, double x, double y, double w, double h) {
    const Rgb gold = pal::gold;
    for (int s : {-1, 1}) {
        cairo_move_to(cr, x + s * w * 0.3, y + h * 0.8);
        cairo_line_to(cr, x + s * w * 0.5, y + h + 40);
    }
    setColor(cr, outlineOf(gold));
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (int s : {-1, 1}) {
        cairo_move_to(cr, x + s * w * 0.3, y + h * 0.8);
        cairo_line_to(cr, x + s * w * 0.5, y + h + 40);
    }
    setColor(cr, mix(gold, pal::white, 0.2));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    ellipsePath(cr, x, y + h / 2, w / 2 + 12, h / 2 + 12);
    outlinedGradient(cr, mix(gold, pal::white, 0.45), gold);
    ellipsePath(cr, x, y + h / 2, w / 2, h / 2);
    fillGradient(cr, mix(pal::sky, pal::white, 0.55), mix(pal::lilac, pal::white, 0.6));
    cairo_save(cr);
    ellipsePath(cr, x, y + h / 2, w / 2, h / 2);
    cairo_clip(cr);
    for (int k = 0; k < 2; ++k) {
        cairo_move_to(cr, x - w * 0.4 + k * 26, y + h * 0.6);
        cairo_line_to(cr, x + w * 0.1 + k * 26, y + h * 0.1);
    }
    setColor(cr, pal::white, 0.6);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    cairo_restore(cr);
    heartPath(cr, x, y - 10, 30);
    outlinedGradient(cr, mix(pal::rose, pal::white, 0.3), pal::deepRose);
}

// One leaf of a potted plant, fanning out from the pot at (x, y).
void leafy(cairo_t* cr, double x, double y, int i) {
    leafShape(cr, x, y, 70 + (i % 2) * 16, -60 + i * 30);
}

void drawBoutique(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    // Wallpaper: a soft gradient with pale stripes and little hearts.
    cairo_rectangle(cr, 0, 0, w, h);
    fillGradient(cr, mix(pal::lilac, pal::white, 0.72), mix(pal::rose, pal::white, 0.74));
    for (int i = 0; i < 12; ++i) {
        cairo_rectangle(cr, i * 68 + 10, 0, 30, h * 0.8);
        setColor(cr, pal::white, 0.28);
        cairo_fill(cr);
    }
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 12; ++col) {
            heartPath(cr, col * 68 + 59 + (row % 2) * 0, row * 90 + 60 + (col % 2) * 45, 12);
            setColor(cr, pal::white, 0.45);
            cairo_fill(cr);
        }
    }
    // A big arched window with sky and clouds above where her head is, with drapes.
    const double ax = w / 2, aw = 330, top = 150, bottom = 480;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, ax - aw / 2, bottom);
    cairo_line_to(cr, ax - aw / 2, top + aw / 2);
    cairo_arc(cr, ax, top + aw / 2, aw / 2, kPi, 2 * kPi);
    cairo_line_to(cr, ax + aw / 2, bottom);
    cairo_close_path(cr);
    cairo_path_t* arch = cairo_copy_path(cr);
    outlinedWith(cr, pal::white, mix(pal::gold, pal::white, 0.2), 12);
    cairo_append_path(cr, arch);
    fillGradient(cr, mix(pal::sky, pal::white, 0.35), mix(pal::sky, pal::white, 0.75));
    cairo_save(cr);
    cairo_append_path(cr, arch);
    cairo_clip(cr);
    for (const auto& cl : {std::array<double, 4>{ax - 150, 250, 170, 70},
                           std::array<double, 4>{ax + 10, 330, 140, 60},
                           std::array<double, 4>{ax - 60, 410, 200, 80}}) {
        cloudPath(cr, cl[0], cl[1], cl[2], cl[3]);
        setColor(cr, pal::white, 0.85);
        cairo_fill(cr);
    }
    // Window bars.
    cairo_move_to(cr, ax, top);
    cairo_line_to(cr, ax, bottom);
    cairo_move_to(cr, ax - aw / 2, top + aw * 0.55);
    cairo_line_to(cr, ax + aw / 2, top + aw * 0.55);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_path_destroy(arch);
    for (int s : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, ax, 0);
        cairo_scale(cr, s, 1);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -aw / 2 - 40, top + 10);
        cairo_curve_to(cr, -aw / 2 + 40, top + 20, -aw / 2 + 20, top + 140, -aw / 2 + 16, 330);
        cairo_curve_to(cr, -aw / 2 + 10, 420, -aw / 2 + 30, 470, -aw / 2 + 26, bottom + 40);
        cairo_line_to(cr, -aw / 2 - 50, bottom + 40);
        cairo_close_path(cr);
        outlinedGradient(cr, mix(pal::rose, pal::white, 0.4), mix(pal::rose, pal::white, 0.15));
        roundRectPath(cr, -aw / 2 - 48, 322, 70, 18, 9);
        outlined(cr, pal::deepRose);
        cairo_restore(cr);
    }
    // A garland of little pennants across the top.
    const Rgb flags[] = {pal::rose, pal::lemon, pal::mint, pal::sky, pal::lilac, pal::coral};
    cairo_move_to(cr, 120, 70);
    cairo_curve_to(cr, 300, 130, 468, 130, 648, 70);
    setColor(cr, outlineOf(pal::rose));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 0; i < 11; ++i) {
        const double t = (i + 0.5) / 11, u = 1 - t;
        const double x =
            u * u * u * 120 + 3 * u * u * t * 300 + 3 * u * t * t * 468 + t * t * t * 648;
        const double y =
            u * u * u * 70 + 3 * u * u * t * 130 + 3 * u * t * t * 130 + t * t * t * 70;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x - 14, y - 2);
        cairo_line_to(cr, x + 14, y - 2);
        cairo_line_to(cr, x, y + 30);
        cairo_close_path(cr);
        outlined(cr, mix(flags[i % 6], pal::white, 0.2), 2);
    }
    // A tall standing mirror on the right, seen while the rack is away.
    mirror(cr, 650, 540, 110, 300);
    // The floor: pale boards, and a round rug where she stands.
    cairo_rectangle(cr, 0, 850, w, h - 850);
    fillGradient(cr, mix(pal::cream, pal::coral, 0.18), mix(pal::cream, pal::coral, 0.3));
    setColor(cr, outlineOf(mix(pal::cream, pal::coral, 0.3)), 0.25);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 7; ++i) {
        const double y = 870 + i * 24 + i * i * 1.5;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    cairo_stroke(cr);
    cairo_move_to(cr, 0, 850);
    cairo_line_to(cr, w, 850);
    setColor(cr, mix(pal::cream, pal::white, 0.5));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    ellipsePath(cr, w / 2, 975, 230, 44);
    outlinedGradient(cr, mix(pal::rose, pal::white, 0.35), mix(pal::rose, pal::white, 0.1));
    ellipsePath(cr, w / 2, 975, 190, 32);
    setColor(cr, pal::white, 0.35);
    cairo_fill(cr);
    // A potted plant by the mirror.
    for (int i = 0; i < 5; ++i) leafy(cr, 700, 880, i);
    roundRectPath(cr, 666, 880, 68, 64, 14);
    outlinedGradient(cr, mix(pal::coral, pal::white, 0.4), pal::coral);
    sprinkle(cr, c.rng, 0, 0, w, 820, 24, 6, 16, pal::white, 0.25, 0.5);
}

// A big soft background: one pixel per point is enough.
REGISTER_PICTURE_AT("bg_dressup.png", 768, 1024, 1.0, drawBoutique);

// ---- scene files ----

Bytes bgScene(BuildContext&) {
    Scene scene("bg_dressup.csb");
    scene.root().add(sprite("bg_dressup", "bg_dressup.png").at(384, 512));
    return scene.bytes();
}

Bytes panelScene(BuildContext&) {
    Scene scene("dressup_ui.csb");
    Node& root = scene.root();
    // Child 0: the list's touch area. The room moves every child of this panel to x = 52, so
    // the area keeps its place over the rack's list by an anchor that reaches across to it.
    root.add(node("quyu_dressup")
                 .size(kListW, kListH)
                 .anchor((kButtonX - kListX) / kListW, 0)
                 .at(kButtonX, kListY)
                 .tag(0));
    // Children 1, 3, ..., 11: the badges, each followed by its clicked look with the same tag;
    // the tag also times each badge's arrival (tag x 0.6 s).
    for (int i = 0; i < 6; ++i) {
        const int tag = i + 1;
        root.add(sprite("dressbutton", kBadges[i].normal).at(kButtonX, kButtonY[i]).tag(tag));
        root.add(sprite("dressbutton_click", kBadges[i].clicked)
                     .at(kButtonX, kButtonY[i])
                     .tag(tag)
                     .hidden());
    }
    return scene.bytes();
}

Bytes rackScene(BuildContext&) {
    Scene scene("dressup_jiazi.csb");
    Node& root = scene.root();
    root.add(
        sprite("jiazi_dressup", "jiazi_dressup.png").at(kRackX + kRackW / 2, kRackY + kRackH / 2));
    root.add(node("quyu_dressup").size(kListW, kListH).at(kListX, kListY));
    root.add(sprite("5jiantou_dressup", "5jiantou_dressup.png").at(kArrowX, kArrowY));
    return scene.bytes();
}

REGISTER_ASSET("bg_dressup.csb", bgScene);
REGISTER_ASSET("dressup_ui.csb", panelScene);
REGISTER_ASSET("dressup_jiazi.csb", rackScene);

// The sparkles when a dress goes on: the source lives beside the room's other sources.
Bytes clothStars(BuildContext& ctx) {
    const auto file = ctx.sourceDir / "dressup" / "cloth_stars.particle";
    const std::string label = sourceLabel(ctx.sourceDir, file);
    const std::string text = particlePlist(parseParticleSource(readSourceText(file, label), label));
    return Bytes(text.begin(), text.end());
}

REGISTER_ASSET("cloth_stars.plist", clothStars);

}  // namespace

}  // namespace assetgen::dressup
