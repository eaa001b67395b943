// The dress-up girl's layout "dressup.csb": her body, forearms, face and closed eyes, and the
// outfit nodes the dress-up room and the show stage dress. The outfits themselves are drawn in
// dressup_hair.cpp, dressup_clothes.cpp, dressup_jewels.cpp and dressup_bouquet.cpp.
#include <cstdio>

#include "art/DressupFigure.h"
#include "art/Makeup.h"
#include "core/Error.h"
#include "draw/Draw.h"

namespace assetgen::dressup {

GirlLook baseLook() {
    GirlLook l;
    l.iris = pal::eye;
    l.lips = pal::deepRose;
    l.hair = pal::hair;  // the brows
    return l;
}

void inFigure(Canvas& c, const FigBox& box, const std::function<void(cairo_t*)>& fn) {
    cairo_save(c.cr);
    cairo_scale(c.cr, kU, kU);
    cairo_translate(c.cr, -box.x0, -box.y0);
    fn(c.cr);
    cairo_restore(c.cr);
}

void fitted(cairo_t* cr, double w, double h, const FigBox& content, double bottomMargin,
            const std::function<void(cairo_t*, double)>& fn) {
    const double m = 6;
    const double s = std::min((w - 2 * m) / content.w(), (h - m - bottomMargin) / content.h());
    cairo_save(cr);
    cairo_translate(cr, w / 2, h - bottomMargin);
    cairo_scale(cr, s, s);
    cairo_translate(cr, -(content.x0 + content.x1) / 2, -content.y1);
    fn(cr, s);
    cairo_restore(cr);
}

Vec childPosition(const FigBox& b) {
    return Vec{(b.cx() - kBodyBox.x0) * kU, kBodyBox.pointsH() - (b.cy() - kBodyBox.y0) * kU};
}

Vec girlPosition() {
    // The soles (figure y 660) stand on kSolesY; the sprite is placed by its centre.
    const double bottom = kSolesY - (kBodyBox.y0 + kBodyBox.pointsH() / kU - 660) * kU;
    return Vec{kGirlX - (0 - kBodyBox.x0) * kU + kBodyBox.pointsW() / 2.0,
               bottom + kBodyBox.pointsH() / 2.0};
}

FigBox faceBox() {
    const ScreenRect f = makeup::faceBox();
    const HeadPlacement& h = makeup::kHead;
    return FigBox{(f.x - h.x) / h.scale, kFaceY + (f.y - h.y) / h.scale,
                  (f.x + f.w - h.x) / h.scale, kFaceY + (f.y + f.h - h.y) / h.scale};
}

HeadPlacement layoutHead(const FigBox& pictureBox) {
    return HeadPlacement{(0 - pictureBox.x0) * kU, (kFaceY - pictureBox.y0) * kU, kU};
}

FigBox closedEyesFigBox() {
    const Box b = closedEyesBox(HeadPlacement{0, kFaceY, 1});
    return FigBox{std::floor(b.x) - 2, std::floor(b.y) - 2, std::ceil(b.x + b.w) + 2,
                  std::ceil(b.y + b.h) + 2};
}

std::string numbered(const char* pattern, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

void registerNumbered(const char* pattern, int count, double w, double h, double scale,
                      const std::function<void(Canvas&, int)>& draw) {
    for (int n = 1; n <= count; ++n) {
        Registry::instance().addPicture(
            numbered(pattern, n), w, h, scale, [draw, n](Canvas& c) { draw(c, n); }, __FILE__);
    }
}

namespace {

const Rgb kSkinLine = outlineOf(pal::skinShadow);

// A limb: a round-capped stroke through the points, outlined in the skin's outline colour.
void limb(cairo_t* cr, const std::vector<Vec>& pts, double width, double ow) {
    auto path = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, pts[0].x, pts[0].y);
        if (pts.size() == 3) {
            cairo_curve_to(cr, pts[1].x, pts[1].y, pts[1].x, pts[1].y, pts[2].x, pts[2].y);
        } else {
            for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
        }
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    path();
    setColor(cr, kSkinLine);
    cairo_set_line_width(cr, width + 2 * ow);
    cairo_stroke(cr);
    path();
    setColor(cr, pal::skin);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// One arm, side -1 on the left of the picture: shoulder, elbow out to the side, the forearm in
// to the hands, which meet in front of her waist (where a bouquet is held).
void arm(cairo_t* cr, int s, double ow) {
    limb(cr, {{s * 54.0, 330}, {s * 88.0, 404}}, 25, ow);
    limb(cr, {{s * 88.0, 404}, {s * 60.0, 436}, {s * 22.0, 442}}, 21, ow);
}

void hands(cairo_t* cr, double ow) {
    for (int s : {1, -1}) {
        ellipsePath(cr, s * 13.0, 444, 15, 14);
        outlinedWith(cr, pal::skin, kSkinLine, ow);
        // A thumb over the knuckles.
        cairo_move_to(cr, s * 4.0, 436);
        cairo_curve_to(cr, s * 12.0, 432, s * 20.0, 436, s * 22.0, 442);
        setColor(cr, pal::skinShadow);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

void drawBodyPicture(Canvas& c) {
    inFigure(c, kBodyBox, [](cairo_t* cr) { drawBody(cr, kOw); });
}

void drawArmsPicture(Canvas& c) {
    inFigure(c, kArmsBox, [](cairo_t* cr) { drawForearms(cr, kOw); });
}

void drawShadowPicture(Canvas& c) {
    softShadow(c.cr, c.width / 2, c.height / 2, c.width / 2 - 2, c.height / 2 - 2, 0.4);
}

void drawFacePicture(Canvas& c) {
    // The picture is a little larger than the node's exact size, which shrinks it back.
    const FigBox box = faceBox();
    cairo_scale(c.cr, c.width / (box.w() * kU), c.height / (box.h() * kU));
    drawFace(c.cr, layoutHead(box), baseLook());
}

void drawClosedEyesPicture(Canvas& c) {
    drawClosedEyes(c.cr, layoutHead(closedEyesFigBox()), baseLook());
}

constexpr double kShadowW = 230, kShadowH = 44;

REGISTER_PICTURE("girl_kongbai_dressup.png", kBodyBox.pointsW(), kBodyBox.pointsH(),
                 drawBodyPicture);
REGISTER_PICTURE("arms_dressup.png", kArmsBox.pointsW(), kArmsBox.pointsH(), drawArmsPicture);
REGISTER_PICTURE("girlface_kongbai_dressup.png", faceBox().pointsW(), faceBox().pointsH(),
                 drawFacePicture);
REGISTER_PICTURE("biyan_dressup.png", closedEyesFigBox().pointsW(), closedEyesFigBox().pointsH(),
                 drawClosedEyesPicture);
REGISTER_PICTURE("yingzi_dressup.png", kShadowW, kShadowH, drawShadowPicture);
// The empty look of an outfit node with nothing on (no earrings, necklace or bouquet yet).
REGISTER_PICTURE_AT("kong_dressup.png", 2, 2, 1.0, [](Canvas&) {});

// ---- the layout ----

Node outfit(const char* name, const std::string& picture, const FigBox& box, int z) {
    const Vec p = childPosition(box);
    Node n = sprite(name, picture).at(p.x, p.y).z(z);
    if (picture == "kong_dressup.png") n.size(box.pointsW(), box.pointsH());
    return n;
}

// The face node: centred on its frame's centre, at the frame's exact size.
Node faceNode() {
    const FigBox b = faceBox();
    const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    return sprite("girlface_kongbai_dressup", "girlface_kongbai_dressup.png")
        .at((cx - kBodyBox.x0) * kU, kBodyBox.pointsH() - (cy - kBodyBox.y0) * kU)
        .size(b.w() * kU, b.h() * kU)
        .z(5);
}

Bytes dressupScene(BuildContext&) {
    Scene scene("dressup.csb");
    const Vec g = girlPosition();
    Node& girl =
        scene.root().child(sprite("girl_kongbai_dressup", "girl_kongbai_dressup.png").at(g.x, g.y));
    // Children in the order they are drawn (z): shoes under the hem, the dress, the necklace,
    // the forearms over the dress, the face with its closed eyes, the hair, the earrings over
    // the hair, and the bouquet in her hands.
    const Vec shadow = childPosition(FigBox{-kShadowW / (2 * kU), 660 - kShadowH / (2 * kU),
                                            kShadowW / (2 * kU), 660 + kShadowH / (2 * kU)});
    girl.add(sprite("yingzi_dressup", "yingzi_dressup.png").at(shadow.x, shadow.y).z(-1));
    girl.add(outfit("shoes_dressup", "shoes12_dressup.png", kShoesBox, 1));
    girl.add(outfit("dress_dressup", "dress2_dressup.png", kDressBox, 2));
    girl.add(outfit("necklace_dressup", "kong_dressup.png", kNecklaceBox, 3));
    girl.add(outfit("arms_dressup", "arms_dressup.png", kArmsBox, 4));
    girl.add(faceNode());
    girl.add(outfit("biyan_dressup", "biyan_dressup.png", closedEyesFigBox(), 6).hidden());
    girl.add(outfit("hair_dressup", "hair5_dressup.png", kHairBox, 7));
    girl.add(outfit("earring_dressup", "kong_dressup.png", kEarringBox, 8));
    girl.add(outfit("penghua_dressup", "kong_dressup.png", kBouquetBox, 9));
    return scene.bytes();
}

REGISTER_ASSET("dressup.csb", dressupScene);

}  // namespace

void drawBody(cairo_t* cr, double ow) {
    // Legs.
    for (int s : {-1, 1}) limb(cr, {{s * 28.0, 500}, {s * 32.0, 640}}, 28, ow);
    // Torso, under the slip.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -18, 300);
    cairo_curve_to(cr, -34, 312, -52, 314, -60, 330);
    cairo_curve_to(cr, -62, 360, -48, 390, -46, 420);
    cairo_curve_to(cr, -52, 460, -54, 500, -50, 530);
    cairo_line_to(cr, 50, 530);
    cairo_curve_to(cr, 54, 500, 52, 460, 46, 420);
    cairo_curve_to(cr, 48, 390, 62, 360, 60, 330);
    cairo_curve_to(cr, 52, 314, 34, 312, 18, 300);
    cairo_close_path(cr);
    outlinedWith(cr, pal::skin, kSkinLine, ow);
    // A plain cream slip with thin straps: what shows if no dress is on.
    const Rgb slip = mix(pal::cream, pal::white, 0.4);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -40, 340);
    cairo_curve_to(cr, -20, 350, 20, 350, 40, 340);
    cairo_curve_to(cr, 46, 380, 44, 400, 42, 420);
    cairo_curve_to(cr, 60, 470, 64, 510, 62, 548);
    cairo_curve_to(cr, 20, 556, -20, 556, -62, 548);
    cairo_curve_to(cr, -64, 510, -60, 470, -42, 420);
    cairo_curve_to(cr, -44, 400, -46, 380, -40, 340);
    cairo_close_path(cr);
    outlinedGradient(cr, pal::white, slip, ow);
    setColor(cr, outlineOf(slip));
    cairo_set_line_width(cr, 3);
    for (int s : {-1, 1}) {
        cairo_move_to(cr, s * 34.0, 342);
        cairo_line_to(cr, s * 40.0, 316);
        cairo_stroke(cr);
    }
    // Neck, with a soft shade under the chin.
    roundRectPath(cr, -17, 262, 34, 58, 12);
    outlinedWith(cr, pal::skin, kSkinLine, ow);
    roundRectPath(cr, -17, 276, 34, 16, 7);
    setColor(cr, pal::skinShadow, 0.9);
    cairo_fill(cr);
    // Both arms whole; the forearms are drawn again over the dress.
    for (int s : {-1, 1}) arm(cr, s, ow);
    hands(cr, ow);
}

void drawSmallFace(cairo_t* cr, double scale) {
    const double k = 1.5 * scale;
    cairo_save(cr);
    cairo_translate(cr, 0, kFaceY);
    cairo_scale(cr, 1 / k, 1 / k);
    drawFace(cr, HeadPlacement{0, 0, k}, baseLook());
    cairo_restore(cr);
}

void drawForearms(cairo_t* cr, double ow) {
    // Drawn whole and then cut, so the cut edge carries the finished colours (clipping each
    // stroke would let the outline colour bleed through the edge's soft pixels).
    cairo_push_group(cr);
    for (int s : {-1, 1}) arm(cr, s, ow);
    hands(cr, ow);
    cairo_pop_group_to_source(cr);
    cairo_save(cr);
    cairo_rectangle(cr, -200, kArmSplitY, 400, 200);
    cairo_clip(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace assetgen::dressup
