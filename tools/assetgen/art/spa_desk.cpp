// The facial spa's desk ("mask_ui.csb"): the desk strip "zhuomian_mask" and the page strip "page"
// with five pages of tools, 768 points apart from x = 0, each tool with its shadow "_" + name
// beside it on the page; and the page dot "dotBlue.png".
//
// Pages group the tools by treatment. The mask tools and both showers share the first page,
// because turning a page wipes the mask.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "art/SpaFace.h"
#include "core/Registry.h"
#include "core/Scene.h"
#include "draw/Draw.h"

namespace assetgen {
namespace spa {
namespace {

constexpr double kDeskH = kDeskTop;  // the desk picture reaches from the bottom edge up to here

// One item on a page: where its foot stands (x, and the lowest point of its turned box, in the
// page's points, y up) and how the desk turns it (clockwise degrees).
struct DeskItem {
    int page;
    const char* name;
    const char* picture;
    double x, foot;
    double rotation = 0;
    int tag = -1;
};

const std::vector<DeskItem>& deskItems() {
    static const std::vector<DeskItem> items = {
        // Page 1: the masks, their cream jar (a tap on it makes the sponge hop) and the showers.
        {1, "bottle1_mask", "bottle1_mask.png", 120, 196, 0, 1},
        {1, "brush2_mask", "brush2_mask.png", 384, 180, -45},
        {1, "puff3_mask", "puff3_mask.png", 640, 196},
        {1, "spone1_mask", "spone1_mask.png", 150, 36, 0, 3},
        {1, "shower1_mask", "_shower1_mask.png", 400, 36},
        {1, "shower2_mask", "huasa2_mask.png", 630, 36},
        // Page 2: soothing: the steamer, the eye essence, lip balm, lemon slices, the ear sponge.
        {2, "steamer3_mask", "steamer3_mask.png", 130, 190},
        {2, "yanbujinghuashuazi_JQ", "yanbujinghuashuazi_JQ.png", 384, 180, -45},
        {2, "runchungao_JQ", "runchungao_JQ.png", 640, 196},
        {2, "lemon1_mask", "_lemon3_mask.png", 150, 36},
        {2, "lemon2_mask", "_lemon3_mask.png", 330, 36},
        {2, "haimian_JQ", "haimian_JQ.png", 580, 36},
        // Page 3: acne needle and cream, tweezers and the brow razor, a face wash and a dish of
        // cotton pads to hold.
        {3, "acne_needle3_mask", "acne_needle3_mask.png", 110, 176, 45},
        {3, "qudougao_mask", "qudougao_mask.png", 300, 176, -135},
        {3, "browclipper1_mask", "browclipper3_mask.png", 490, 166, 60},
        {3, "xiumeidao_JQ", "xiumeidao_JQ.png", 668, 196},
        {3, "dish3_mask", "dish3_mask.png", 210, 34},
        {3, "ximiannai_mask", "ximiannai_mask.png", 600, 30},
        // Page 4: the eye patches and their tray, the freckle puffs and the powder brush.
        {4, "yanmo1_mask", "yanmo1_mask.png", 140, 220},
        {4, "yanmo2_mask", "yanmo2_mask.png", 340, 220},
        {4, "brush_mask", "brush_mask.png", 620, 170, -45},
        {4, "puff4_mask", "puff4_mask.png", 170, 50},
        {4, "qubanpu", "qubanpu.png", 400, 50},
        {4, "pouch_pan4_mask", "pouch_pan4_mask.png", 630, 40},
        // Page 5: the stickers and the cotton swabs.
        {5, "shuangyanpi_1_JQ", "shuangyanpi_1_JQ.png", 130, 210},
        {5, "shuangyanpi_2_JQ", "shuangyanpi_2_JQ.png", 310, 210},
        {5, "bitiehe_JQ", "bitiehe_JQ.png", 560, 210},
        {5, "mianbang_JQ", "mianbang_JQ.png", 240, 30, -45},
        {5, "ear_mianqian_JQ", "ear_mianqian_JQ.png", 540, 36, -60},
    };
    return items;
}

// The width and height of a w x h box turned by `degrees`.
Vec turnedExtent(double w, double h, double degrees) {
    const double t = degrees * kPi / 180, c = std::fabs(std::cos(t)), s = std::fabs(std::sin(t));
    return Vec{w * c + h * s, w * s + h * c};
}

// ---- pictures ----

void drawDesk(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    // The desk top, cream with a soft peach shade towards the front.
    roundRectPath(cr, -20, 10, w + 40, h + 20, 22);
    outlinedGradient(cr, mix(pal::cream, pal::white, 0.4), mix(pal::cream, pal::rose, 0.28));
    // Faint marble veins and a sheen along the back.
    setColor(cr, pal::white, 0.5);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 6; ++i) {
        const double x = c.rng.uniform(0, w), y = c.rng.uniform(60, h - 40);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 40, y - 20, x + 80, y + 30, x + 140, y + 10);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, 0, 14, w, 60);
    fillGradient(cr, pal::white, pal::white, 0.45, 0);
    // A rose trim along the back edge with little scallops.
    roundRectPath(cr, -20, 0, w + 40, 20, 10);
    outlinedGradient(cr, mix(pal::rose, pal::white, 0.3), pal::rose);
    for (int i = 0; i < 16; ++i) {
        circlePath(cr, 24 + i * 48, 22, 8);
    }
    outlinedGradient(cr, mix(pal::rose, pal::white, 0.4), pal::rose, 2);
    for (int i = 0; i < 16; ++i) {
        circlePath(cr, 24 + i * 48, 22, 3);
        setColor(cr, pal::white, 0.8);
        cairo_fill(cr);
    }
    gloss(cr, 120, 8, 80, 4, 0.6);
}

void drawShadow(Canvas& c) {
    softShadow(c.cr, c.width / 2, c.height / 2, c.width / 2, c.height / 2, 0.4);
}

// The page dot: white with a sky rim, so the game's grey tint marks the current page.
void drawDot(Canvas& c) {
    const double r = c.width / 2 - 2.5;
    circlePath(c.cr, c.width / 2, c.height / 2, r);
    outlinedWith(c.cr, pal::white, mix(pal::sky, pal::eye, 0.3), 2);
    gloss(c.cr, c.width * 0.4, c.height * 0.35, r * 0.4, r * 0.25, 0.8);
}

REGISTER_PICTURE("zhuomian_mask.png", 768, kDeskH, drawDesk);
REGISTER_PICTURE("spa_yingzi.png", 120, 30, drawShadow);

// The make-up room shows the same page dots; whichever room's art registers the dot first makes
// it, so the two never clash.
void registerDot(const std::filesystem::path&) {
    if (!Registry::instance().find("dotBlue.png")) {
        Registry::instance().addPicture("dotBlue.png", 24, 24, 1.0, drawDot, __FILE__);
    }
}
REGISTER_SCANNER(registerDot);

// ---- the scene ----

Bytes maskUiScene(BuildContext&) {
    Scene scene("mask_ui.csb");
    Node& root = scene.root();
    root.add(sprite("zhuomian_mask", "zhuomian_mask.png").at(384, kDeskH / 2));
    Node& strip = root.child(node("page").at(0, 0));
    for (int p = 1; p <= 5; ++p) {
        Node& page = strip.child(node("page" + std::to_string(p)).at((p - 1) * 768.0, 0));
        // Shadows first, so a touch finds the item over its shadow.
        std::vector<Node> tools;
        for (const DeskItem& item : deskItems()) {
            if (item.page != p) continue;
            const PictureInfo& pic = Registry::instance().picture(item.picture);
            const Vec box = turnedExtent(pic.width, pic.height, item.rotation);
            const double shadowW = std::max(70.0, std::round(box.x * 0.62));
            page.add(sprite(std::string("_") + item.name, "spa_yingzi.png")
                         .at(item.x, item.foot + 10)
                         .size(shadowW, 20));
            Node tool = sprite(item.name, item.picture).at(item.x, item.foot + box.y / 2);
            if (item.rotation != 0) tool.rotation(item.rotation);
            if (item.tag >= 0) tool.tag(item.tag);
            tools.push_back(std::move(tool));
        }
        for (Node& t : tools) page.add(std::move(t));
    }
    return scene.bytes();
}

REGISTER_ASSET("mask_ui.csb", maskUiScene);

}  // namespace
}  // namespace spa
}  // namespace assetgen
