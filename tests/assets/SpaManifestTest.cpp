// Checks the facial spa's generated files against what the room's code looks up: every picture,
// particle file and scene node it names (a missing one fails with its name), the painting pairs
// (blank canvas and colour pictures of one size, the canvas at its natural size on the face, the
// colour lying on the face's skin), the desk (five pages 768 points apart, every tool with its
// shadow, big enough for small fingers and apart from its neighbours) and the particle files as
// the engine reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/io/PlistReader.h"
#include "engine/io/SceneReader.h"
#include "engine/render/Image.h"
#include "engine/scene/ParticleSystem.h"
#include "support/GeneratedFiles.h"

namespace fs = std::filesystem;
using engine::SceneNodeDef;

namespace {

using namespace assettest;

// ---- geometry: node boxes in the scene's space (y up, rotation clockwise) ----

struct Point {
    double x = 0, y = 0;
};

// A 2D map with x' = a*x + c*y + tx and y' = b*x + d*y + ty. (a, b) is where the x axis goes and
// (c, d) where the y axis goes; the defaults are the identity, which leaves points as they are.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The order matters: the result sends a point through this map first and through `outer`
    // second. Swapping the two would apply a parent's turn and scale before its child's own.
    Affine then(const Affine& outer) const {  // this, then outer
        return {outer.a * a + outer.c * b,
                outer.b * a + outer.d * b,
                outer.a * c + outer.c * d,
                outer.b * c + outer.d * d,
                outer.a * tx + outer.c * ty + outer.tx,
                outer.b * tx + outer.d * ty + outer.ty};
    }
};

// A node without a size counts as 0 by 0, so its box shrinks to a point and its anchor shifts
// nothing. The strip and page checks rely on this.
engine::Size sizeOf(const SceneNodeDef& n) {
    return n.size ? *n.size : engine::Size{0, 0};
}

// An anchor written in the scene file wins. Without one, sprites and particles hang from their
// middle and other kinds from their lower left corner, so the kind decides where a node's box lies
// around its position.
engine::Vec2 anchorOf(const SceneNodeDef& n) {
    if (n.anchor) return *n.anchor;
    const bool centred =
        n.kind == SceneNodeDef::Kind::Sprite || n.kind == SceneNodeDef::Kind::Particle;
    return centred ? engine::Vec2{0.5f, 0.5f} : engine::Vec2{0, 0};
}

Affine nodeToParent(const SceneNodeDef& n) {
    const engine::Size s = sizeOf(n);
    const engine::Vec2 an = anchorOf(n);
    // Degrees become radians. The signs below make a positive angle turn clockwise with y up: at
    // 90 degrees cs is 0 and sn is 1, so the x axis (1, 0) goes to (0, -1), straight down.
    const double t = n.rotation * M_PI / 180, cs = std::cos(t), sn = std::sin(t);
    Affine m;
    m.a = cs * n.scaleX;
    m.b = -sn * n.scaleX;
    m.c = sn * n.scaleY;
    m.d = cs * n.scaleY;
    // tx and ty are still 0 here, so this turns and scales the anchor offset without moving it.
    // Setting the position earlier would count it twice. An unturned 100 by 50 sprite at (200,
    // 300) with a centred anchor gives an offset of (-50, -25) and so tx 150 and ty 275: the lower
    // left corner lands there and the middle on the position.
    const Point off = m.apply({-an.x * s.width, -an.y * s.height});
    m.tx = n.position.x + off.x;
    m.ty = n.position.y + off.y;
    return m;
}

// The path of nodes from the root (excluded) down to `target`.
bool pathTo(const SceneNodeDef& from, const SceneNodeDef* target,
            std::vector<const SceneNodeDef*>& path) {
    // Nodes are compared by address, not by name, because names may repeat. `target` must
    // therefore point into the very tree being searched; a copy of the node would not be found.
    if (&from == target) return true;
    for (const SceneNodeDef& c : from.children) {
        path.push_back(&c);
        if (pathTo(c, target, path)) return true;
        // Takes a dead branch back off, so that on success `path` holds just the chain from below
        // the root down to the target, and on failure it is as it was on entry.
        path.pop_back();
    }
    return false;
}

// Node space to the scene root's space.
Affine nodeToScene(const SceneNodeDef& root, const SceneNodeDef* node) {
    // `root` may be any node above the target: its own transform is left out, so passing a page
    // gives coordinates in that page's space instead of the whole strip's.
    std::vector<const SceneNodeDef*> path;
    Affine m;
    // A node that is not below `root` gets the identity, with no failure recorded. The target
    // being the root itself also gives the identity, through an empty path.
    if (!pathTo(root, node, path)) return m;
    // Goes from the target outwards, because `then` applies the map gathered so far first and the
    // parent's after it.
    for (auto it = path.rbegin(); it != path.rend(); ++it) m = m.then(nodeToParent(**it));
    return m;
}

using Quad = std::array<Point, 4>;

// The corners run round the box from the node's lower left: lower right, upper right, upper left.
// Corners 0 and 2 are thus opposite, and for an unturned box with positive scale they are its
// smallest and largest x and y. Several tests read them that way.
Quad boxInScene(const SceneNodeDef& root, const SceneNodeDef* node) {
    const Affine m = nodeToScene(root, node);
    const engine::Size s = sizeOf(*node);
    return {m.apply({0, 0}), m.apply({s.width, 0}), m.apply({s.width, s.height}),
            m.apply({0, s.height})};
}

// The middle of the diagonal is the middle of the box however it is turned or scaled.
Point centreOf(const Quad& q) {
    return {(q[0].x + q[2].x) / 2, (q[0].y + q[2].y) / 2};
}

// Separating axis test: two convex shapes are apart exactly when their shadows on the normal of
// some edge of either one do not meet. Both shapes' edges are needed, since turned boxes may be
// parted by an edge of just one of them.
bool separatedAlongAnEdge(const Quad& p, const Quad& q) {
    for (const Quad* poly : {&p, &q}) {
        for (int i = 0; i < 4; ++i) {
            const Point a = (*poly)[i], b = (*poly)[(i + 1) % 4];
            // The normal is the edge turned by a right angle. Its length is left as it is, because
            // both shapes are projected on the same axis and just their order counts.
            const double nx = b.y - a.y, ny = a.x - b.x;
            double pMin = 1e18, pMax = -1e18, qMin = 1e18, qMax = -1e18;
            for (const Point& v : p) {
                pMin = std::min(pMin, nx * v.x + ny * v.y);
                pMax = std::max(pMax, nx * v.x + ny * v.y);
            }
            for (const Point& v : q) {
                qMin = std::min(qMin, nx * v.x + ny * v.y);
                qMax = std::max(qMax, nx * v.x + ny * v.y);
            }
            // The comparison is strict, so boxes that merely touch are not separated and have a
            // gap of 0. With boxes spanning x 0 to 100 and 110 to 200 and an edge 50 high, the
            // ranges are 0 to 5000 and 5500 to 10000, which do not meet.
            if (pMax < qMin || qMax < pMin) return true;
        }
    }
    return false;
}

double pointToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // t is how far along the segment the nearest point lies, clamped to 0 to 1 so that a point
    // beyond an end is measured to that end. A segment of no length would divide by zero, so it
    // takes t = 0 and measures to `a`.
    const double t =
        len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The gap between two convex boxes, 0 when they overlap.
double gapBetween(const Quad& p, const Quad& q) {
    // Has to come first: when one box lies inside or across the other, the corner distances below
    // can still be above 0.
    if (!separatedAlongAnEdge(p, q)) return 0;
    double best = 1e18;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // For two separate convex shapes the shortest distance is reached at a corner of one
            // of them, so measuring corners against edges in both directions is enough. One
            // direction alone would miss a corner of `q` facing the middle of an edge of `p`.
            best = std::min(best, pointToSegment(p[i], q[j], q[(j + 1) % 4]));
            best = std::min(best, pointToSegment(q[i], p[j], p[(j + 1) % 4]));
        }
    }
    return best;
}

// The point is inside when it lies on the same side of all four edges. Collecting both signs
// instead of expecting one makes this work for either winding, and a cross product of 0 keeps a
// point on the edge inside.
bool insideQuad(const Quad& q, Point p) {
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        const Point a = q[i], b = q[(i + 1) % 4];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        pos = pos || cross > 0;
        neg = neg || cross < 0;
    }
    return !(pos && neg);
}

// ---- what the room names ----

const char* const kFiles[] = {
    // scene files of the room host and the room
    "bg_mask.csb", "mask.csb", "mask_ui.csb",
    // page dots
    "dotBlue.png",
    // the mask canvas and the three masks
    "mianmo_kongbai.png", "mask1.png", "mask2.png", "mask3.png",
    // drag icons and the tweezers closing and opening
    "_shower1_mask.png", "huasa2_mask.png", "_lemon3_mask.png", "_bitie_sqj.png",
    "_shuangyanpitie_sqj.png", "pouch4_mask1.png", "pouch_4_mask1.png", "browclipper_3_mask.png",
    "browclipper3_mask.png",
    // particle effects, by their platform names
    "penshui_android.plist", "penyao_android.plist", "zhenglianqi_android.plist",
    "fenshua_android.plist", "fendi_android.plist", "bigstar_android.plist",
    "eyebrow_android.plist"};

// Every tool and desk item the room dispatches on, with the page it must stand on (0: any).
struct DeskNeed {
    const char* name;
    // Counted from 1, to match the number that `pageOf` hands back.
    int page;
};
// The names are those of the items as direct children of a page. Each one also calls for a sibling
// with the same name and a leading underscore as its shadow, so a new entry here needs both nodes
// in the scene.
const DeskNeed kDeskNeeds[] = {
    {"spone1_mask", 0},
    {"brush2_mask", 0},
    {"puff3_mask", 0},
    {"shower1_mask", 0},
    {"shower2_mask", 0},
    {"lemon1_mask", 2},
    {"lemon2_mask", 2},
    {"yanmo1_mask", 4},
    {"yanmo2_mask", 4},
    {"steamer3_mask", 0},
    {"acne_needle3_mask", 0},
    {"qudougao_mask", 0},
    {"browclipper1_mask", 0},
    {"xiumeidao_JQ", 0},
    {"puff4_mask", 0},
    {"qubanpu", 0},
    {"brush_mask", 0},
    {"bitiehe_JQ", 0},
    {"shuangyanpi_1_JQ", 0},
    {"shuangyanpi_2_JQ", 0},
    {"mianbang_JQ", 0},
    {"ear_mianqian_JQ", 0},
    {"runchungao_JQ", 0},
    {"haimian_JQ", 0},
    {"yanbujinghuashuazi_JQ", 0},
};

// The entries are paths for `lookup`. A plain name must be a direct child of the root, a slash
// steps down one level at a time, and a leading star finds the name at any depth. Moving a node in
// the scene can therefore fail the test though its name is unchanged.
std::vector<std::string> faceNodes() {
    std::vector<std::string> n = {"biyan_mask",
                                  "mianmo_kongbai",
                                  "lemon1_mask",
                                  "lemon2_mask",
                                  "yanmo1_mask",
                                  "yanmo2_mask",
                                  "yanjing1_touming",
                                  "yanjing2_touming",
                                  "heiyanquan_mask",
                                  "mianmo3_mask",
                                  "queban_mask",
                                  "_bitie_xuxian_sqj",
                                  "_bitie_sqj",
                                  "biziheitou_lxy",
                                  "*_shuangyanpitie_xuxian_sqj",
                                  "*_shuangyanpitie_sqj",
                                  "*shuangyanpi_zb",
                                  "erduo/erbuwugou1_lxy",
                                  "erduo/erbuwugou2_lxy",
                                  "erduo/erbuwugou3_lxy",
                                  "erduo/erduorunfulu_touming",
                                  "zuichun/zhi_lxy",
                                  "zuichun/runchungao_touming",
                                  "yanbujinghua_touming_lxy"};
    // Adds twelve paths, from "ance1/acne_mask1" to "ance6/acne_mask2".
    for (int i = 1; i <= 6; ++i) {
        n.push_back("ance" + std::to_string(i) + "/acne_mask1");
        n.push_back("ance" + std::to_string(i) + "/acne_mask2");
    }
    return n;
}

std::vector<std::string> deskNodes() {
    std::vector<std::string> n = {"zhuomian_mask", "page"};
    for (int i = 1; i <= 5; ++i) n.push_back("page/page" + std::to_string(i));
    return n;
}

// The page ("page1" ... "page5") of the strip that holds `name`, or nullptr.
const SceneNodeDef* pageOf(const SceneNodeDef& strip, const std::string& name, int* index) {
    // The number comes from the page's place among the children, not from its name;
    // PagesStandSideBySideFromTheOrigin checks that the two agree. The first page holding the name
    // wins, and on failure `index` keeps the value the caller gave it.
    for (size_t i = 0; i < strip.children.size(); ++i) {
        // Looks at direct children alone, so an item wrapped in a further group does not count as
        // standing on the page.
        if (directChild(strip.children[i], name)) {
            if (index) *index = static_cast<int>(i) + 1;
            return &strip.children[i];
        }
    }
    return nullptr;
}

// Gathers both kinds of file name a node can carry, over the whole tree. Empty names are skipped,
// since joined to the asset folder they would name the folder itself. Repeats are kept, so a
// missing file used twice is reported twice.
void collectFiles(const SceneNodeDef& n, std::vector<std::string>& out) {
    if (!n.picture.empty()) out.push_back(n.picture);
    if (!n.file.empty()) out.push_back(n.file);
    for (const SceneNodeDef& c : n.children) collectFiles(c, out);
}

bool isTransparentEverywhere(const engine::Image& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Even the faintest alpha counts as paint here, unlike in `coverage`, which ignores
            // pixels that are half transparent or more.
            if (image.pixel(x, y)[3] != 0) return false;
        }
    }
    return true;
}

// The share of pixels with alpha above 128, from 0 to 1. A 100 by 50 picture with 1500 such pixels
// gives 0.3. The picture must have at least one pixel for the division to mean anything.
double coverage(const engine::Image& image) {
    size_t opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) opaque += image.pixel(x, y)[3] > 128;
    }
    return double(opaque) / (double(image.width()) * image.height());
}

// ---- tests ----

TEST(SpaAssets, EveryNamedFileIsGenerated) {
    // Stops at once when the folder is absent, so that an unbuilt tree gives one clear message
    // instead of one per file.
    ASSERT_TRUE(fs::is_directory(assetDir())) << assetDir() << " is missing: build assets";
    for (const char* name : kFiles) {
        const fs::path p = assetDir() / name;
        // The order matters: `file_size` throws for a file that is not there, so the check that it
        // exists must come first. An empty file fails as well.
        EXPECT_TRUE(fs::is_regular_file(p) && fs::file_size(p) > 0) << "missing asset " << name;
    }
}

TEST(SpaAssets, ScenesHaveEveryNamedNodeAndOnlyGeneratedFiles) {
    struct Needs {
        const char* file;
        std::vector<std::string> nodes;
    };
    const Needs needs[] = {
        {"bg_mask.csb", {}}, {"mask.csb", faceNodes()}, {"mask_ui.csb", deskNodes()}};
    for (const Needs& s : needs) {
        const auto root = loadScene(s.file);
        // `loadScene` has already recorded why it failed, so the loop just goes on and still
        // checks the other scenes.
        if (!root) continue;
        EXPECT_EQ(sizeOf(*root).width, 768) << s.file;
        EXPECT_EQ(sizeOf(*root).height, 1024) << s.file;
        for (const std::string& path : s.nodes) {
            EXPECT_NE(lookup(*root, path), nullptr) << s.file << " lacks node " << path;
        }
        std::vector<std::string> files;
        collectFiles(*root, files);
        for (const std::string& f : files) {
            EXPECT_TRUE(fs::is_regular_file(assetDir() / f)) << s.file << " names missing " << f;
        }
    }
}

TEST(SpaAssets, StrayBrowGroupsHoldHairsAndSpotGroupsSitAtTheOrigin) {
    const auto root = loadScene("mask.csb");
    ASSERT_TRUE(root);
    int groups = 0, hairs = 0;
    // A look-up that finds nothing puts a null in this list; the loop at the end asserts on each
    // entry before using it.
    std::vector<const SceneNodeDef*> atOrigin = {lookup(*root, "erduo"), lookup(*root, "zuichun")};
    for (const SceneNodeDef& c : root->children) {
        // Groups are matched by a part of their name and just among the root's direct children, so
        // a group nested deeper is not counted.
        if (c.name.find("zamei") == std::string::npos) continue;
        ++groups;
        atOrigin.push_back(&c);
        for (const SceneNodeDef& h : c.children) hairs += h.name.find("brow") != std::string::npos;
    }
    EXPECT_GE(groups, 1) << "no stray-brow group (a child named ...zamei...)";
    EXPECT_GE(hairs, 4) << "too few stray hairs (children named ...brow...)";
    // Bursts are added to the layout at a spot's own position, so the spots' groups must not
    // move, turn or scale their children.
    for (const SceneNodeDef* g : atOrigin) {
        ASSERT_NE(g, nullptr);
        const Affine m = nodeToParent(*g);
        // Exact comparison is fine, because an angle of 0 gives a cosine of exactly 1 and a sine
        // of 0. The anchor offset is part of tx and ty, so a group that has both a size and a
        // non-zero anchor fails even at position (0, 0).
        EXPECT_TRUE(m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == 0 && m.ty == 0)
            << g->name << " must sit at the layout's origin unturned and unscaled";
    }
}

TEST(SpaAssets, FaceLayersStartAsTheTreatmentsExpect) {
    const auto root = loadScene("mask.csb");
    ASSERT_TRUE(root);
    // Hidden until a tool puts them on.
    for (const char* path :
         {"biyan_mask", "lemon1_mask", "lemon2_mask", "yanmo1_mask", "yanmo2_mask", "mianmo3_mask",
          "_bitie_xuxian_sqj", "_bitie_sqj", "*_shuangyanpitie_xuxian_sqj", "*_shuangyanpitie_sqj",
          "*shuangyanpi_zb"}) {
        const SceneNodeDef* n = lookup(*root, path);
        ASSERT_NE(n, nullptr) << path;
        // This reads the node's own flag; a hidden parent would not satisfy it.
        EXPECT_FALSE(n->visible) << path << " must start hidden";
    }
    // Shown at full opacity: the tools take a spot only while its opacity is 255, and the drop
    // zones and canvases are hit only while visible and not fully transparent.
    std::vector<std::string> shown = {
        "queban_mask",          "biziheitou_lxy",       "heiyanquan_mask", "erduo/erbuwugou1_lxy",
        "erduo/erbuwugou2_lxy", "erduo/erbuwugou3_lxy", "zuichun/zhi_lxy", "yanjing1_touming",
        "yanjing2_touming",     "mianmo_kongbai"};
    for (int i = 1; i <= 6; ++i) {
        shown.push_back("ance" + std::to_string(i) + "/acne_mask1");
        shown.push_back("ance" + std::to_string(i) + "/acne_mask2");
    }
    for (const std::string& path : shown) {
        const SceneNodeDef* n = lookup(*root, path);
        ASSERT_NE(n, nullptr) << path;
        EXPECT_TRUE(n->visible) << path << " must start shown";
        EXPECT_EQ(n->opacity, 255) << path;
    }
    for (const SceneNodeDef& g : root->children) {
        if (g.name.find("zamei") == std::string::npos) continue;
        // Takes in each child of such a group, also one without "brow" in its name, so nothing
        // hidden or faded may be stored there.
        for (const SceneNodeDef& h : g.children) {
            EXPECT_TRUE(h.visible && h.opacity == 255) << g.name << "/" << h.name;
        }
    }
}

TEST(SpaAssets, EyeCoversAndClosedEyesLieOverTheEyes) {
    const auto root = loadScene("mask.csb");
    ASSERT_TRUE(root);
    const SceneNodeDef* closed = lookup(*root, "biyan_mask");
    ASSERT_NE(closed, nullptr);
    const Quad closedBox = boxInScene(*root, closed);
    for (const char* side : {"1", "2"}) {
        const SceneNodeDef* zone = lookup(*root, std::string("yanjing") + side + "_touming");
        const SceneNodeDef* lemon = lookup(*root, std::string("lemon") + side + "_mask");
        const SceneNodeDef* patch = lookup(*root, std::string("yanmo") + side + "_mask");
        ASSERT_TRUE(zone && lemon && patch) << side;
        const Quad zoneBox = boxInScene(*root, zone);
        EXPECT_GE(sizeOf(*zone).width, 60) << "drop zone " << side << " is too small";
        // The checks tighten and loosen by need. The closed-eye picture spans both eyes, so it
        // must cover the middle of each zone. A lemon must have its middle inside its zone, while
        // a patch need just overlap or touch it.
        EXPECT_TRUE(insideQuad(closedBox, centreOf(zoneBox))) << "closed eyes miss eye " << side;
        EXPECT_TRUE(insideQuad(zoneBox, centreOf(boxInScene(*root, lemon))))
            << "lemon " << side << " is not on its eye";
        EXPECT_EQ(gapBetween(zoneBox, boxInScene(*root, patch)), 0)
            << "eye patch " << side << " is not at its eye";
    }
    // The first eye is the one on the left.
    EXPECT_LT(centreOf(boxInScene(*root, lookup(*root, "yanjing1_touming"))).x,
              centreOf(boxInScene(*root, lookup(*root, "yanjing2_touming"))).x);
}

TEST(SpaAssets, PagesStandSideBySideFromTheOrigin) {
    const auto root = loadScene("mask_ui.csb");
    ASSERT_TRUE(root);
    const SceneNodeDef* strip = lookup(*root, "page");
    ASSERT_NE(strip, nullptr);
    // The strip and its pages are plain groups: never hit themselves, never taken as a tool.
    EXPECT_EQ(strip->position.x, 0);
    // The product is 0 as soon as either side is, which is also what a node without a size gives.
    EXPECT_EQ(sizeOf(*strip).width * sizeOf(*strip).height, 0);
    // The loop below indexes five pages directly, so a different number has to end the test here.
    ASSERT_EQ(strip->children.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const SceneNodeDef& page = strip->children[i];
        EXPECT_EQ(page.name, "page" + std::to_string(i + 1));
        // Page 1 starts at 0, page 2 at 768 and page 5 at 3072.
        EXPECT_EQ(page.position.x, 768.0 * i) << page.name;
        EXPECT_EQ(page.position.y, 0) << page.name;
        EXPECT_EQ(sizeOf(page).width * sizeOf(page).height, 0) << page.name;
        // With no scale or turn on the page, sizes and distances measured in the page's space hold
        // on the screen too. The checks on desk items build on this.
        EXPECT_TRUE(page.scaleX == 1 && page.scaleY == 1 && page.rotation == 0) << page.name;
    }
    const SceneNodeDef* desk = lookup(*root, "zhuomian_mask");
    ASSERT_NE(desk, nullptr);
    const Quad deskBox = boxInScene(*root, desk);
    EXPECT_LE(deskBox[0].x, 0);
    EXPECT_GE(deskBox[2].x, 768);
    EXPECT_LE(deskBox[0].y, 0);
    // The desk is the lower part of the screen, under the girl's face.
    EXPECT_GT(deskBox[2].y, 250);
    // The limit is 460.8, so the desk's upper edge must lie above 250 and below that.
    EXPECT_LT(deskBox[2].y, 1024 * 0.45);
}

TEST(SpaAssets, EveryToolStandsOnItsPageWithItsShadow) {
    const auto root = loadScene("mask_ui.csb");
    ASSERT_TRUE(root);
    const SceneNodeDef* strip = lookup(*root, "page");
    ASSERT_NE(strip, nullptr);
    for (const DeskNeed& need : kDeskNeeds) {
        int index = 0;
        const SceneNodeDef* page = pageOf(*strip, need.name, &index);
        EXPECT_NE(page, nullptr) << "no page holds " << need.name;
        // The expectation before it has recorded the failure; going on lets one run list all the
        // misplaced tools.
        if (!page) continue;
        if (need.page) {
            EXPECT_EQ(index, need.page) << need.name << " stands on the wrong page";
        }
        const SceneNodeDef* shadow = directChild(*page, std::string("_") + need.name);
        EXPECT_NE(shadow, nullptr) << need.name << " has no shadow beside it";
        if (!shadow) continue;
        // The shadow comes before its item, so a touch finds the item over it.
        const auto pos = [&](const SceneNodeDef* n) { return n - page->children.data(); };
        EXPECT_LT(pos(shadow), pos(directChild(*page, need.name))) << need.name;
    }
    // Pages carry 4 to 6 items each.
    for (const SceneNodeDef& page : strip->children) {
        int items = 0;
        // `rfind` with start 0 tests the first character alone: "_puff3_mask" gives 0 and is left
        // out as a shadow, while "puff3_mask" has its underscore later, gives npos and counts as
        // an item.
        for (const SceneNodeDef& c : page.children) items += c.name.rfind('_', 0) != 0;
        EXPECT_GE(items, 4) << page.name;
        EXPECT_LE(items, 6) << page.name;
    }
}

TEST(SpaAssets, DeskItemsAreBigAndApartAndOnePixelPerPoint) {
    const auto root = loadScene("mask_ui.csb");
    ASSERT_TRUE(root);
    const SceneNodeDef* strip = lookup(*root, "page");
    ASSERT_NE(strip, nullptr);
    for (const SceneNodeDef& page : strip->children) {
        std::vector<const SceneNodeDef*> items;
        for (const SceneNodeDef& c : page.children) {
            // Shadows are kept out of the list, because they lie under or beside their items and
            // would break the spacing check.
            if (c.name.rfind('_', 0) != 0) items.push_back(&c);
        }
        for (const SceneNodeDef* item : items) {
            const std::string label = page.name + "/" + item->name;
            const engine::Size s = sizeOf(*item);
            EXPECT_GE(s.width * item->scaleX, 80) << label << " is too narrow to touch";
            EXPECT_GE(s.height * item->scaleY, 80) << label << " is too short to touch";
            EXPECT_TRUE(item->scaleX == 1 && item->scaleY == 1)
                << label << ": the room grows items back to scale 1";
            // A dragged tool is a sprite made from the same picture, as large as the picture
            // has pixels: the desk shows the picture at that size too.
            const auto picture = loadPicture(item->picture);
            if (picture) {
                EXPECT_EQ(picture->width(), s.width) << label << " picture " << item->picture;
                EXPECT_EQ(picture->height(), s.height) << label << " picture " << item->picture;
            }
            // On the page's own 768-point screen and on the desk.
            const Quad box = boxInScene(page, item);
            // Testing the four corners is enough, since a box whose corners lie within the limits
            // lies within them as a whole, turned or not.
            for (const Point& p : box) {
                EXPECT_GE(p.x, 0) << label;
                EXPECT_LE(p.x, 768) << label;
                EXPECT_GE(p.y, 0) << label;
                EXPECT_LE(p.y, 380) << label;
            }
        }
        for (size_t i = 0; i < items.size(); ++i) {
            // Starting at i + 1 compares each pair once and no item with itself.
            for (size_t j = i + 1; j < items.size(); ++j) {
                const double gap =
                    gapBetween(boxInScene(page, items[i]), boxInScene(page, items[j]));
                // The gap is measured between the turned boxes, not between upright frames around
                // them, so a slanted tool is not charged for its empty corners. Items that overlap
                // give 0 and fail here too.
                EXPECT_GE(gap, 16) << page.name << ": " << items[i]->name << " and "
                                   << items[j]->name << " are only " << gap << " points apart";
            }
        }
    }
}

TEST(SpaAssets, DragPicturesMatchWhatTheyStandFor) {
    const auto face = loadScene("mask.csb");
    const auto desk = loadScene("mask_ui.csb");
    ASSERT_TRUE(face && desk);
    // Stickers follow the finger as the very pictures that are laid on the face.
    for (const char* name : {"_bitie_sqj", "_shuangyanpitie_sqj"}) {
        // The star finds the sticker at any depth, as one of the two need not be a direct child of
        // the root.
        const SceneNodeDef* n = lookup(*face, std::string("*") + name);
        ASSERT_NE(n, nullptr) << name;
        EXPECT_EQ(n->picture, std::string(name) + ".png");
        const auto pic = loadPicture(n->picture);
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->width(), sizeOf(*n).width) << name;
        EXPECT_EQ(pic->height(), sizeOf(*n).height) << name;
    }
    // The tweezers' closing pictures replace the dragged tweezers' picture: same size.
    const SceneNodeDef* tweezers = lookup(*desk, "*browclipper1_mask");
    ASSERT_NE(tweezers, nullptr);
    for (const char* name : {"browclipper_3_mask.png", "browclipper3_mask.png"}) {
        const auto pic = loadPicture(name);
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->width(), sizeOf(*tweezers).width) << name;
        EXPECT_EQ(pic->height(), sizeOf(*tweezers).height) << name;
    }
}

TEST(SpaAssets, BottlesHaveAPartnerToHop) {
    const auto root = loadScene("mask_ui.csb");
    ASSERT_TRUE(root);
    const SceneNodeDef* strip = lookup(*root, "page");
    ASSERT_NE(strip, nullptr);
    for (const SceneNodeDef& page : strip->children) {
        for (const SceneNodeDef& c : page.children) {
            if (c.name.rfind("bottle", 0) != 0) continue;
            // A bottle tagged 3 needs a sibling tagged 5. The partner may have any name, but if it
            // is called "bottle..." too it needs a partner of its own, so the bottle with the
            // highest tag on a page must be paired with a node named otherwise.
            const bool partner =
                std::any_of(page.children.begin(), page.children.end(),
                            [&](const SceneNodeDef& o) { return o.tag == c.tag + 2; });
            EXPECT_TRUE(c.tag >= 0 && partner) << page.name << "/" << c.name << " (tag " << c.tag
                                               << ") has no partner tagged " << c.tag + 2;
        }
    }
}

// A blank canvas on the face and the pictures painted into it: one size, the canvas clear and
// at its natural size (one unit of the sprite is one pixel), each colour picture holding paint.
TEST(SpaAssets, PaintingPairsMatch) {
    struct Pair {
        const char* node;  // in "mask.csb"
        const char* canvas;
        std::vector<const char*> colours;
        // The least share of pixels that must hold paint, from 0 to 1, applied to each colour
        // picture separately.
        double minCoverage;
    };
    const Pair pairs[] = {
        {"mianmo_kongbai", "mianmo_kongbai.png", {"mask1.png", "mask2.png", "mask3.png"}, 0.3},
        {"zuichun/runchungao_touming", "runchungao_touming.png", {"runchungao_lxy.png"}, 0.1},
        {"erduo/erduorunfulu_touming", "erduorunfulu_touming.png", {"erduorunfulu_lxy.png"}, 0.1},
        {"yanbujinghua_touming_lxy",
         "yanbujinghua_touming_lxy.png",
         {"yanbujinghua_lxy.png"},
         0.05},
    };
    const auto root = loadScene("mask.csb");
    ASSERT_TRUE(root);
    for (const Pair& p : pairs) {
        const SceneNodeDef* n = lookup(*root, p.node);
        ASSERT_NE(n, nullptr) << p.node;
        EXPECT_EQ(n->picture, p.canvas) << p.node;
        const auto canvas = loadPicture(p.canvas);
        ASSERT_TRUE(canvas);
        EXPECT_TRUE(isTransparentEverywhere(*canvas)) << p.canvas << " is not blank";
        EXPECT_EQ(sizeOf(*n).width, canvas->width()) << p.node << " is not at its natural size";
        EXPECT_EQ(sizeOf(*n).height, canvas->height()) << p.node << " is not at its natural size";
        // The map runs through all the parents, so a scaled or turned group above the canvas fails
        // as well. tx and ty are not compared: the canvas may stand anywhere.
        const Affine m = nodeToScene(*root, n);
        EXPECT_TRUE(m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1)
            << p.node << " is scaled or turned";
        for (const char* colour : p.colours) {
            const auto pic = loadPicture(colour);
            ASSERT_TRUE(pic);
            EXPECT_EQ(pic->width(), canvas->width()) << colour << " differs from " << p.canvas;
            EXPECT_EQ(pic->height(), canvas->height()) << colour << " differs from " << p.canvas;
            EXPECT_GE(coverage(*pic), p.minCoverage) << colour << " holds too little paint";
        }
    }
}

// The masks are the finished look in place: what they paint lies on the girl's skin.
TEST(SpaAssets, MasksLieOnTheFaceSkin) {
    const auto root = loadScene("mask.csb");
    ASSERT_TRUE(root);
    const SceneNodeDef* canvasNode = lookup(*root, "mianmo_kongbai");
    const SceneNodeDef* girlNode = lookup(*root, "girl_mask");
    ASSERT_TRUE(canvasNode && girlNode);
    const auto girl = loadPicture(girlNode->picture);
    ASSERT_TRUE(girl);
    const Affine canvasToScene = nodeToScene(*root, canvasNode);
    const Quad girlBox = boxInScene(*root, girlNode);
    // The difference of corners 0 and 2 is the width and height just as long as the girl's node is
    // not turned and not mirrored.
    const double girlW = girlBox[2].x - girlBox[0].x, girlH = girlBox[2].y - girlBox[0].y;
    for (const char* name : {"mask1.png", "mask2.png", "mask3.png"}) {
        const auto mask = loadPicture(name);
        ASSERT_TRUE(mask);
        int painted = 0, onSkin = 0;
        // Takes one pixel in nine, which keeps the test quick and still leaves thousands of
        // samples on a mask that fills much of its canvas.
        for (int y = 0; y < mask->height(); y += 3) {
            for (int x = 0; x < mask->width(); x += 3) {
                if (mask->pixel(x, y)[3] < 128) continue;
                ++painted;
                // Picture rows run down; the node's y runs up.
                const Point s = canvasToScene.apply({x + 0.5, mask->height() - y - 0.5});
                // Scene position to girl picture column: the distance from her left edge as a
                // share of her width, times the picture's width. The row below is counted from her
                // upper edge, since picture rows run down.
                const int gx = int((s.x - girlBox[0].x) / girlW * girl->width());
                const int gy = int((girlBox[2].y - s.y) / girlH * girl->height());
                // Paint outside the girl's picture has already been counted in `painted`, so it
                // lowers the share just as paint on hair does.
                if (gx < 0 || gy < 0 || gx >= girl->width() || gy >= girl->height()) continue;
                const uint8_t* g = girl->pixel(gx, gy);
                // Skin, its shade and the blush: light and warm, unlike hair, eyes or the towel.
                onSkin += g[3] == 255 && g[0] > 215 && g[0] >= g[1] && g[1] > g[2] && g[2] > 120 &&
                          g[0] - g[2] > 25;
            }
        }
        // Keeps the division below from running on zero and the share from resting on a handful of
        // samples. With one pixel in nine taken, it asks for roughly 9000 painted pixels.
        ASSERT_GT(painted, 1000) << name;
        // Of 2000 painted samples at least 1941 must lie on skin, which leaves a little room for
        // edges and small features.
        EXPECT_GT(double(onSkin) / painted, 0.97)
            << name << ": only " << onSkin << " of " << painted << " painted samples lie on skin";
    }
}

TEST(SpaAssets, ParticleFilesLoadAsTheGameLoadsThem) {
    // Bursts are added once and left alone, so they must end by themselves; streams run while a
    // tool moves and are stopped by the room.
    struct Effect {
        const char* file;
        bool burst;
        // Held against the peak over the whole run, not the number at the end, when a burst has
        // already died away.
        size_t minLive, maxLive;  // most particles alive at once over three seconds
    };
    const Effect effects[] = {{"penshui_android.plist", false, 10, 150},
                              {"penyao_android.plist", false, 10, 150},
                              {"zhenglianqi_android.plist", false, 10, 150},
                              {"fenshua_android.plist", false, 10, 150},
                              {"fendi_android.plist", false, 10, 150},
                              {"bigstar_android.plist", true, 6, 40},
                              // The plucked hair is a single hair.
                              {"eyebrow_android.plist", true, 1, 1}};
    for (const Effect& e : effects) {
        engine::PlistValue dict;
        std::string error;
        ASSERT_TRUE(engine::parsePlist(readText(assetDir() / e.file), e.file, dict, &error))
            << error;
        // Made afresh for each file, so no value carries over from the effect before.
        engine::ParticleConfig config;
        ASSERT_TRUE(engine::readParticleConfig(dict, e.file, config, &error)) << error;
        EXPECT_TRUE(fs::is_regular_file(assetDir() / config.textureFileName))
            << e.file << " names texture " << config.textureFileName;
        EXPECT_LE(config.maxParticles, 150) << e.file;
        // Ties the sign of the duration to the kind of effect: a burst must have one above 0, a
        // stream must not.
        EXPECT_EQ(config.duration > 0, e.burst) << e.file << " duration " << config.duration;

        engine::RefPtr<engine::ParticleSystem> system =
            engine::ParticleSystem::createWithConfig(config, nullptr);
        size_t most = 0;
        // 180 steps of a sixtieth of a second make three seconds. Small steps matter, because the
        // count is read after each one and a short peak could slip between long steps.
        for (int step = 0; step < 180; ++step) {
            system->update(1.f / 60);
            most = std::max(most, system->getParticleCount());
        }
        EXPECT_GE(most, e.minLive) << e.file;
        EXPECT_LE(most, e.maxLive) << e.file;
        if (e.burst) {
            // Asks for more than an end to emission: the burst must report itself finished within
            // the three seconds, so both its duration and the life of its particles have to fit.
            EXPECT_TRUE(system->isFinished()) << e.file << " is still going after three seconds";
        } else {
            EXPECT_TRUE(system->isActive()) << e.file << " stopped by itself";
        }
    }
    engine::AutoreleasePool::drain();
}

}  // namespace
