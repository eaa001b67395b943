// Checks the generated make-up room against what the room's code looks up and relies on: every
// file and node it names, the ten pages of the desk with the items' shadows, the painting pairs
// (a transparent canvas and colour pictures of exactly its size for every tool on the desk),
// the tools' tips under the brush, the tray's lists and the touch sizes. A missing file or node
// fails with its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path assetDir() {
    return fs::path(SALON_BUILD_DIR) / "assets";
}

json loadScene(const std::string& name) {
    std::ifstream in(assetDir() / name);
    if (!in) return json();
    return json::parse(in, nullptr, false);
}

// The scenes are read once; a missing or broken file gives an empty object.
const json& sceneRoot(const std::string& name) {
    static std::map<std::string, json> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        json doc = loadScene(name);
        it = cache.emplace(name, doc.is_object() && doc.contains("root") ? doc["root"] : json())
                 .first;
    }
    return it->second;
}

const json* directChild(const json& parent, const std::string& name) {
    if (!parent.is_object() || !parent.contains("children")) return nullptr;
    for (const json& c : parent["children"]) {
        if (c.value("name", "") == name) return &c;
    }
    return nullptr;
}

const json* findAnywhere(const json& node, const std::string& name) {
    if (!node.is_object()) return nullptr;
    if (node.value("name", "") == name) return &node;
    if (node.contains("children")) {
        for (const json& c : node["children"]) {
            if (const json* f = findAnywhere(c, name)) return f;
        }
    }
    return nullptr;
}

// "a/b" is b, a direct child of a, a direct child of the root; "*b" is b anywhere.
const json* lookup(const json& root, const std::string& path) {
    if (!path.empty() && path[0] == '*') return findAnywhere(root, path.substr(1));
    const json* at = &root;
    size_t start = 0;
    while (at) {
        const size_t slash = path.find('/', start);
        at = directChild(*at, path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

struct Xy {
    double x = 0, y = 0;
};

Xy pair(const json& n, const char* field, Xy fallback) {
    if (!n.contains(field)) return fallback;
    const json& v = n[field];
    if (v.is_number()) return {v.get<double>(), v.get<double>()};
    return {v[0].get<double>(), v[1].get<double>()};
}
Xy position(const json& n) {
    return pair(n, "position", {0, 0});
}
Xy sizeOf(const json& n) {
    return pair(n, "size", {0, 0});
}
Xy anchorOf(const json& n) {
    const bool centred = n.value("kind", "") == "sprite" || n.value("kind", "") == "particle";
    return pair(n, "anchor", centred ? Xy{0.5, 0.5} : Xy{0, 0});
}

// A node's box in its parent's space (unturned, unscaled nodes only).
struct Box {
    double x0, y0, x1, y1;
};
Box boxOf(const json& n) {
    const Xy p = position(n), s = sizeOf(n), a = anchorOf(n);
    return {p.x - a.x * s.x, p.y - a.y * s.y, p.x + (1 - a.x) * s.x, p.y + (1 - a.y) * s.y};
}

struct Picture {
    bool ok = false;
    engine::Image image;
};

const Picture& picture(const std::string& name) {
    static std::map<std::string, Picture> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        Picture p;
        p.ok = p.image.loadPng((assetDir() / name).string());
        it = cache.emplace(name, std::move(p)).first;
    }
    return it->second;
}

std::string numbered(const std::string& prefix, int n, const std::string& suffix) {
    return prefix + std::to_string(n) + suffix;
}

// ---- what the room names ----

std::vector<std::string> namedFiles() {
    std::vector<std::string> files = {"bg_makeup.csb",
                                      "makeup.csb",
                                      "makeup_ui.csb",
                                      "makeup_ui2.csb",
                                      "yanxian_makeup.png",
                                      "eyebrows_makeup.png",
                                      "brow_kongbai.png",
                                      "eye_shadow_kongbai.png",
                                      "blush_kongbai.png",
                                      "mouth_makeup.png",
                                      "x.png",
                                      "touming.png",
                                      "getfree.png",
                                      "dotBlue.png",
                                      "arrow.png",
                                      "jump.mp3",
                                      "liftbutton.mp3",
                                      "bg_makeup.mp3"};
    const struct {
        const char* prefix;
        int count;
        const char* suffix;
    } families[] = {
        {"eye_box", 10, ".png"},   {"eye", 10, ".png"},
        {"_eyeliner", 12, ".png"}, {"eyeliner", 12, ".png"},
        {"_hair", 10, ".png"},     {"hair", 10, "_makeup.png"},
        {"_earring", 10, ".png"},  {"earring", 10, "_makeup.png"},
        {"_necklace", 10, ".png"}, {"necklace", 10, "_makeup.png"},
    };
    for (const auto& f : families) {
        for (int n = 1; n <= f.count; ++n) files.push_back(numbered(f.prefix, n, f.suffix));
    }
    return files;
}

struct SceneNeeds {
    std::string file;
    std::vector<std::string> nodes;
};

const std::vector<SceneNeeds>& sceneNeeds() {
    static const std::vector<SceneNeeds> needs = [] {
        std::vector<SceneNeeds> n;
        n.push_back({"bg_makeup.csb", {}});
        n.push_back(
            {"makeup.csb",
             {"face_kongbai_makeup", "face_kongbai_makeup/yanxian_makeup",
              "face_kongbai_makeup/eyebrows_makeup", "face_kongbai_makeup/brow_kongbai",
              "face_kongbai_makeup/eye_shadow_kongbai", "face_kongbai_makeup/blush_kongbai",
              "face_kongbai_makeup/mouth_makeup", "face_kongbai_makeup/lipstick_mouth_kongbai",
              "face_kongbai_makeup/eye_makeup", "hair_makeup", "earring_makeup",
              "necklace_makeup"}});
        std::vector<std::string> desk = {"zhuomian1_makeup", "page"};
        for (int p = 1; p <= 10; ++p) desk.push_back(numbered("page/page", p, ""));
        for (const char* item :
             {"page1/eyeliner_pencil1", "page4/eye_shadow_brush4", "page4/eye_shadow_brush5",
              "page5/eye_shadow_brush9", "page5/eye_shadow_brush10"}) {
            desk.push_back(std::string("page/") + item);
        }
        for (const char* box : {"eyebox_makeup", "eyeliner_bottle1", "hairbox_makeup",
                                "earringbox_makeup", "necklacebox_makeup"}) {
            desk.push_back(std::string("*") + box);
        }
        n.push_back({"makeup_ui.csb", desk});
        n.push_back({"makeup_ui2.csb", {"quyu_zhuomian2_makeup"}});
        return n;
    }();
    return needs;
}

void collectFiles(const json& node, std::set<std::string>& names) {
    if (node.contains("picture")) names.insert(node["picture"].get<std::string>());
    if (node.contains("file")) names.insert(node["file"].get<std::string>());
    if (node.contains("children")) {
        for (const json& c : node["children"]) collectFiles(c, names);
    }
}

// Every item on every page, with its page.
struct PageItem {
    std::string page;
    const json* node;
    size_t index;  // among the page's children
};

std::vector<PageItem> pageItems() {
    std::vector<PageItem> items;
    const json* strip = lookup(sceneRoot("makeup_ui.csb"), "page");
    if (!strip || !strip->contains("children")) return items;
    for (const json& page : (*strip)["children"]) {
        if (!page.contains("children")) continue;
        const json& kids = page["children"];
        for (size_t i = 0; i < kids.size(); ++i) {
            const std::string name = kids[i].value("name", "");
            if (name.empty() || name[0] == '_' || name == "noclick") continue;
            items.push_back({page.value("name", ""), &kids[i], i});
        }
    }
    return items;
}

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// The number at the end of a tool's name, read as the room reads it: everything after the
// prefix for the eyebrow pencils and the lash brushes, otherwise the last character when the
// name is one longer than its prefix, else the last two.
int toolNumber(const std::string& name, const std::string& prefix, bool allAfter) {
    std::string digits;
    if (allAfter) {
        digits = name.substr(name.find(prefix) + prefix.size());
    } else {
        digits = name.substr(name.size() - (name.size() == prefix.size() + 1 ? 1 : 2));
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
        ADD_FAILURE() << name << " does not end in its number";
        return -1;
    }
    return std::stoi(digits);
}

// A painting tool: the layer it paints, the colour picture it reveals, and its drag icon's
// turn, anchor and tip (the tip's offset up-left of the finger, from the icon's size W x H and
// anchor).
struct Tool {
    std::string layer;   // child of the face sprite
    std::string colour;  // colour picture
    double rotation = 0;
    bool ownAnchor = true;  // keeps the anchor of the desk sprite
    Xy anchor;
    std::function<Xy(double W, double H, Xy a)> tip;
};

constexpr double kC45 = 0.70710677, kS30 = 0.5, kC30 = 0.8660254;

bool toolFor(const std::string& name, Tool& t) {
    if (name == "eyeliner_pencil1") {
        t = {"yanxian_makeup", "eyeliner1.png", 45, true, {}, [](double W, double, Xy a) {
                 return Xy{W * a.x * kC45, W * a.y * kC45};
             }};
    } else if (contains(name, "eyebrow_pencil")) {
        t = {"eyebrows_makeup",
             numbered("eyebrows", toolNumber(name, "eyebrow_pencil", true), ".png"),
             -45,
             true,
             {},
             [](double, double H, Xy a) {
                 return Xy{H * a.x * kC45, H * a.y * kC45};
             }};
    } else if (contains(name, "browbrush")) {
        if (contains(name, "_pink")) return false;  // the lash boxes are never taken
        t = {"brow_kongbai",
             numbered("brow", toolNumber(name, "browbrush", true), ".png"),
             -45,
             false,
             {0.5, 0.15},
             [](double, double H, Xy a) {
                 return Xy{H * (1 - a.y) * kC45, H * (1 - a.y) * kC45};
             }};
    } else if (contains(name, "eye_shadow_brush")) {
        const int n = toolNumber(name, "eye_shadow_brush", false);
        t = {"eye_shadow_kongbai", numbered("eye_shadow", n, ".png"), 0, false, {}, {}};
        if (n >= 6 && n <= 10) {
            t.anchor = {0.5, 0};
            t.tip = [](double, double H, Xy a) {
                return Xy{H * (1 - a.y) * kS30, H * (1 - a.y) * kC30};
            };
        } else {
            t.anchor = {1, 0.2};
            t.tip = [](double W, double, Xy a) {
                return Xy{W * (1 - a.y) * kS30, W * (1 - a.y) * kC30};
            };
        }
    } else if (contains(name, "blush_brush")) {
        t = {"blush_kongbai",
             numbered("blush", toolNumber(name, "blush_brush", false), ".png"),
             -45,
             false,
             {0.5, 0.2},
             [](double, double H, Xy a) {
                 return Xy{H * (1 - a.y) * kC45, H * (1 - a.y) * kC45};
             }};
    } else if (contains(name, "lipstick")) {
        t = {"lipstick_mouth_kongbai",
             numbered("mouth", toolNumber(name, "lipstick", false), ".png"),
             -30,
             false,
             {0.5, 0.2},
             [](double, double H, Xy a) {
                 return Xy{H * (1 - a.y) * kS30, H * (1 - a.y) * kC30};
             }};
    } else {
        return false;
    }
    return true;
}

// The canvas each layer shows.
const std::map<std::string, std::string>& canvases() {
    static const std::map<std::string, std::string> c = {
        {"yanxian_makeup", "yanxian_makeup.png"},
        {"eyebrows_makeup", "eyebrows_makeup.png"},
        {"brow_kongbai", "brow_kongbai.png"},
        {"eye_shadow_kongbai", "eye_shadow_kongbai.png"},
        {"blush_kongbai", "blush_kongbai.png"},
        {"mouth_makeup", "mouth_makeup.png"},
        {"lipstick_mouth_kongbai", "mouth_makeup.png"},
    };
    return c;
}

int opaquePixels(const engine::Image& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y)[3] > 0;
    }
    return n;
}

// ---- files and nodes ----

TEST(MakeupAssets, EveryNamedFileIsGenerated) {
    ASSERT_TRUE(fs::is_directory(assetDir()))
        << assetDir() << " is missing: build the assets target";
    for (const std::string& name : namedFiles()) {
        const fs::path p = assetDir() / name;
        EXPECT_TRUE(fs::is_regular_file(p)) << "missing asset " << name;
        if (fs::is_regular_file(p)) {
            EXPECT_GT(fs::file_size(p), 0u) << name << " is empty";
        }
    }
}

TEST(MakeupAssets, ScenesHaveEveryNamedNode) {
    for (const SceneNeeds& s : sceneNeeds()) {
        const json& root = sceneRoot(s.file);
        ASSERT_TRUE(root.is_object()) << s.file << " is missing or not a scene file";
        EXPECT_EQ(root.value("size", json::array()), json::array({768, 1024})) << s.file;
        for (const std::string& path : s.nodes) {
            EXPECT_NE(lookup(root, path), nullptr) << s.file << " lacks node " << path;
        }
    }
}

TEST(MakeupAssets, ScenesNameOnlyGeneratedFiles) {
    for (const SceneNeeds& s : sceneNeeds()) {
        std::set<std::string> names;
        collectFiles(sceneRoot(s.file), names);
        for (const std::string& n : names) {
            EXPECT_TRUE(fs::is_regular_file(assetDir() / n)) << s.file << " names " << n;
        }
    }
}

// ---- the desk ----

TEST(MakeupDesk, StripHoldsTenPages768Apart) {
    const json* strip = lookup(sceneRoot("makeup_ui.csb"), "page");
    ASSERT_NE(strip, nullptr);
    // The strip has no box of its own, so the hit search reaches the items on its pages.
    EXPECT_EQ(sizeOf(*strip).x, 0);
    EXPECT_EQ(sizeOf(*strip).y, 0);
    EXPECT_EQ(position(*strip).x, 0);
    ASSERT_TRUE(strip->contains("children"));
    const json& pages = (*strip)["children"];
    ASSERT_EQ(pages.size(), 10u);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].value("name", ""), numbered("page", int(i) + 1, ""));
        EXPECT_EQ(position(pages[i]).x, 768.0 * i) << pages[i].value("name", "");
        EXPECT_EQ(position(pages[i]).y, 0) << pages[i].value("name", "");
    }
}

TEST(MakeupDesk, EveryItemHasItsShadowBeforeIt) {
    const std::vector<PageItem> items = pageItems();
    ASSERT_FALSE(items.empty());
    std::map<std::string, int> perPage;
    for (const PageItem& it : items) {
        const std::string name = it.node->value("name", "");
        const json* page = lookup(sceneRoot("makeup_ui.csb"), "page/" + it.page);
        ASSERT_NE(page, nullptr);
        const json& kids = (*page)["children"];
        bool found = false;
        for (size_t i = 0; i < kids.size(); ++i) {
            if (kids[i].value("name", "") != "_" + name) continue;
            found = true;
            // Items are searched from the last child, so the shadow must come first.
            EXPECT_LT(i, it.index) << it.page << ": the shadow of " << name << " lies over it";
        }
        EXPECT_TRUE(found) << it.page << " lacks the shadow _" << name;
        ++perPage[it.page];
    }
    for (const auto& [page, count] : perPage) {
        EXPECT_GE(count, 4) << page;
        EXPECT_LE(count, 6) << page;
    }
}

TEST(MakeupDesk, ItemsAreBigEnoughAndApartOnTheDesk) {
    const std::vector<PageItem> items = pageItems();
    const json* desk = lookup(sceneRoot("makeup_ui.csb"), "zhuomian1_makeup");
    ASSERT_NE(desk, nullptr);
    const Box deskBox = boxOf(*desk);
    EXPECT_LE(deskBox.y1, 1024 * 0.4) << "the desk strip is the lower part of the screen";
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string name = items[i].node->value("name", "");
        const Box b = boxOf(*items[i].node);
        EXPECT_GE(b.x1 - b.x0, 80) << name;
        EXPECT_GE(b.y1 - b.y0, 80) << name;
        EXPECT_GE(b.x0, 0) << name << " sticks out of its page";
        EXPECT_LE(b.x1, 768) << name << " sticks out of its page";
        EXPECT_GE(b.y0, 24) << name << " lies under the page dots";
        EXPECT_LE(b.y1, deskBox.y1) << name << " rises above the desk";
        for (size_t j = i + 1; j < items.size(); ++j) {
            if (items[j].page != items[i].page) continue;
            const Box o = boxOf(*items[j].node);
            const double gap = std::max({o.x0 - b.x1, b.x0 - o.x1, o.y0 - b.y1, b.y0 - o.y1});
            EXPECT_GE(gap, 16) << items[i].page << ": " << name << " and "
                               << items[j].node->value("name", "") << " are too close";
        }
    }
}

TEST(MakeupDesk, BoxesHaveTheirBrushOnTheSamePage) {
    std::map<std::string, std::set<std::string>> onPage;
    for (const PageItem& it : pageItems()) onPage[it.page].insert(it.node->value("name", ""));
    int boxes = 0;
    for (const PageItem& it : pageItems()) {
        const std::string name = it.node->value("name", "");
        std::string brush;
        if (contains(name, "eye_shadow_box")) {
            brush = numbered("eye_shadow_brush", toolNumber(name, "eye_shadow_box", false), "");
        } else if (contains(name, "blush_box")) {
            brush = numbered("blush_brush", toolNumber(name, "blush_box", false), "");
        } else if (contains(name, "browbrush_pink")) {
            if (!std::isdigit(static_cast<unsigned char>(name[0]))) {
                ADD_FAILURE() << name << " does not start with its number";
                continue;
            }
            brush = numbered("browbrush", std::stoi(name), "");
        } else {
            continue;
        }
        ++boxes;
        EXPECT_TRUE(onPage[it.page].count(brush)) << it.page << ": " << name << " has no " << brush;
    }
    EXPECT_GT(boxes, 0);
}

// ---- painting ----

TEST(MakeupPainting, CanvasesAreBlankAndSitOnTheFaceAtTheirSize) {
    const json* face = lookup(sceneRoot("makeup.csb"), "face_kongbai_makeup");
    ASSERT_NE(face, nullptr);
    const Xy fs = sizeOf(*face);
    for (const auto& [layer, canvas] : canvases()) {
        const json* n = directChild(*face, layer);
        ASSERT_NE(n, nullptr) << layer;
        EXPECT_EQ(n->value("picture", ""), canvas) << layer;
        const Picture& p = picture(canvas);
        ASSERT_TRUE(p.ok) << canvas;
        EXPECT_EQ(opaquePixels(p.image), 0) << canvas << " is not fully transparent";
        // One node unit per pixel: the painting engine maps touches to pixels that way.
        EXPECT_EQ(sizeOf(*n).x, p.image.width()) << layer;
        EXPECT_EQ(sizeOf(*n).y, p.image.height()) << layer;
        EXPECT_EQ(pair(*n, "scale", {1, 1}).x, 1) << layer;
        EXPECT_EQ(n->value("rotation", 0.0), 0) << layer;
        const Box b = boxOf(*n);
        EXPECT_GE(b.x0, 0) << layer;
        EXPECT_GE(b.y0, 0) << layer;
        EXPECT_LE(b.x1, fs.x) << layer;
        EXPECT_LE(b.y1, fs.y) << layer;
    }
    // The lipstick's stroke shows on one sprite and is measured in the other.
    const json* mouth = directChild(*face, "mouth_makeup");
    const json* lipstick = directChild(*face, "lipstick_mouth_kongbai");
    ASSERT_TRUE(mouth && lipstick);
    EXPECT_EQ(position(*mouth).x, position(*lipstick).x);
    EXPECT_EQ(position(*mouth).y, position(*lipstick).y);
    EXPECT_EQ(sizeOf(*mouth).x, sizeOf(*lipstick).x);
    EXPECT_EQ(sizeOf(*mouth).y, sizeOf(*lipstick).y);
}

// Every painting tool on the desk, and every eyeliner colour of the tray, has its colour
// picture, of exactly its canvas's size and not empty.
TEST(MakeupPainting, EveryToolHasAColourPictureOfItsCanvasSize) {
    std::vector<std::pair<std::string, std::string>> pairs;  // colour picture, canvas
    for (int n = 1; n <= 12; ++n) {
        pairs.emplace_back(numbered("eyeliner", n, ".png"), "yanxian_makeup.png");
    }
    std::set<std::string> families;
    for (const PageItem& it : pageItems()) {
        Tool t;
        if (!toolFor(it.node->value("name", ""), t)) continue;
        families.insert(t.layer);
        pairs.emplace_back(t.colour, canvases().at(t.layer));
    }
    EXPECT_EQ(families.size(), 6u) << "the desk lacks a family of painting tools";
    for (const auto& [colour, canvas] : pairs) {
        const Picture& c = picture(colour);
        const Picture& blank = picture(canvas);
        ASSERT_TRUE(c.ok) << "missing colour picture " << colour;
        ASSERT_TRUE(blank.ok) << canvas;
        EXPECT_EQ(c.image.width(), blank.image.width()) << colour << " vs " << canvas;
        EXPECT_EQ(c.image.height(), blank.image.height()) << colour << " vs " << canvas;
        EXPECT_GT(opaquePixels(c.image), 200) << colour << " holds no make-up";
    }
}

// The brush paints at the drag icon's tip: it must fall on the tool's working end, and the
// rest of the tool must lie below and to the right of it (the tool points up and left).
TEST(MakeupPainting, ToolTipsLieOnTheWorkingEnd) {
    std::set<std::string> checked;
    for (const PageItem& it : pageItems()) {
        const std::string name = it.node->value("name", "");
        Tool t;
        if (!toolFor(name, t)) continue;
        const Picture& p = picture(it.node->value("picture", ""));
        ASSERT_TRUE(p.ok) << name;
        const double W = sizeOf(*it.node).x, H = sizeOf(*it.node).y;
        ASSERT_EQ(W, p.image.width()) << name << " is not shown at its pixel size";
        const Xy a = t.ownAnchor ? anchorOf(*it.node) : t.anchor;
        const Xy ab = t.tip(W, H, a);
        // The tip's offset from the finger on screen is (-A, +B), y up; turn it back into the
        // unturned icon (the turn is clockwise) and add the anchor point.
        const double r = t.rotation * M_PI / 180, ox = -ab.x, oy = ab.y;
        const double lx = ox * std::cos(r) - oy * std::sin(r) + a.x * W;
        const double ly = ox * std::sin(r) + oy * std::cos(r) + a.y * H;
        const int px = int(std::lround(lx)), py = int(std::lround(H - ly));
        int best = 0;
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = std::clamp(px + dx, 0, p.image.width() - 1);
                const int y = std::clamp(py + dy, 0, p.image.height() - 1);
                best = std::max<int>(best, p.image.pixel(x, y)[3]);
            }
        }
        EXPECT_GE(best, 200) << name << ": nothing of the tool under its tip at (" << px << ", "
                             << py << ")";
        // The tool's mass, turned as on screen, lies below and right of the tip.
        double sx = 0, sy = 0, count = 0;
        for (int y = 0; y < p.image.height(); ++y) {
            for (int x = 0; x < p.image.width(); ++x) {
                if (p.image.pixel(x, y)[3] < 128) continue;
                const double ux = x - lx, uy = (H - y) - ly;  // from the tip, y up
                sx += ux * std::cos(r) + uy * std::sin(r);
                sy += -ux * std::sin(r) + uy * std::cos(r);
                ++count;
            }
        }
        ASSERT_GT(count, 0) << name;
        EXPECT_GT(sx / count, 10) << name << " does not point to the left";
        EXPECT_LT(sy / count, -10) << name << " does not point upwards";
        checked.insert(t.layer);
    }
    EXPECT_EQ(checked.size(), 6u);
}

// ---- the girl and the tray ----

TEST(MakeupGirl, SwappedPicturesKeepOneSizePerFamily) {
    // The room swaps these pictures on the same sprite, which takes each picture's size.
    const struct {
        const char* prefix;
        const char* suffix;
        int first, last;
        const char* node;  // the sprite that shows them
    } families[] = {
        {"eye", ".png", 1, 10, "face_kongbai_makeup/eye_makeup"},
        {"hair", "_makeup.png", 1, 10, "hair_makeup"},
        {"earring", "_makeup.png", 1, 10, "earring_makeup"},
        {"necklace", "_makeup.png", 1, 10, "necklace_makeup"},
    };
    for (const auto& f : families) {
        const Picture& first = picture(numbered(f.prefix, f.first, f.suffix));
        ASSERT_TRUE(first.ok) << numbered(f.prefix, f.first, f.suffix);
        for (int n = f.first; n <= f.last; ++n) {
            const std::string name = numbered(f.prefix, n, f.suffix);
            const Picture& p = picture(name);
            ASSERT_TRUE(p.ok) << name;
            EXPECT_EQ(p.image.width(), first.image.width()) << name;
            EXPECT_EQ(p.image.height(), first.image.height()) << name;
            EXPECT_GT(opaquePixels(p.image), 100) << name << " is empty";
        }
        const json* n = lookup(sceneRoot("makeup.csb"), f.node);
        ASSERT_NE(n, nullptr) << f.node;
        EXPECT_EQ(pair(*n, "scale", {1, 1}).x, 1) << f.node;
    }
    EXPECT_EQ(opaquePixels(picture("touming.png").image), 0) << "touming.png must be transparent";
}

TEST(MakeupGirl, CaptureOrderOfHairAndJewellery) {
    // The capture of the face sets these z-orders; the layout uses them from the start, so the
    // screen does not change when the face is captured.
    const json& root = sceneRoot("makeup.csb");
    const struct {
        const char* node;
        int z;
    } cases[] = {{"necklace_makeup", 1}, {"hair_makeup", 2}, {"earring_makeup", 3}};
    for (const auto& c : cases) {
        const json* n = directChild(root, c.node);
        ASSERT_NE(n, nullptr) << c.node;
        EXPECT_EQ(n->value("z", 0), c.z) << c.node;
    }
    const json* face = directChild(root, "face_kongbai_makeup");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->value("z", 0), 0);
    // The face fills the upper part of the screen, above the desk.
    const Box b = boxOf(*face);
    EXPECT_GE(b.x1 - b.x0, 380);
    EXPECT_GT(b.y0, 1024 * 0.35);
}

TEST(MakeupTray, ListPicturesExistForEveryCell) {
    const struct {
        const char* list;
        int cells;
        std::function<std::string(int)> icon;  // cell i
    } lists[] = {
        {"eyes", 10, [](int i) { return numbered("eye_box", i + 1, ".png"); }},
        {"eyeliner", 12, [](int i) { return numbered("_eyeliner", i + 1, ".png"); }},
        {"hair", 10, [](int i) { return numbered("_hair", i + 1, ".png"); }},
        {"earrings", 11,
         [](int i) { return i == 0 ? std::string("x.png") : numbered("_earring", i, ".png"); }},
        {"necklaces", 11,
         [](int i) { return i == 0 ? std::string("x.png") : numbered("_necklace", i, ".png"); }},
    };
    const json* area = lookup(sceneRoot("makeup_ui2.csb"), "quyu_zhuomian2_makeup");
    ASSERT_NE(area, nullptr);
    const Xy areaSize = sizeOf(*area);
    for (const auto& l : lists) {
        for (int i = 0; i < l.cells; ++i) {
            const std::string name = l.icon(i);
            const Picture& p = picture(name);
            ASSERT_TRUE(p.ok) << l.list << " cell " << i << ": missing " << name;
            // An unlocked cell is 40 points wider than its picture and fits the list area.
            EXPECT_LE(p.image.width() + 40, areaSize.x) << name;
            EXPECT_GE(p.image.height(), 80) << name;
        }
    }
}

TEST(MakeupTray, TrayHidesWhenShiftedHalfAScreenRight) {
    const json& root = sceneRoot("makeup_ui2.csb");
    ASSERT_TRUE(root.is_object() && root.contains("children"));
    for (const json& c : root["children"]) {
        const Box b = boxOf(c);
        EXPECT_GE(b.x0, 384) << c.value("name", "") << " still shows when the tray is out";
        EXPECT_LE(b.x1, 768) << c.value("name", "");
    }
    const json* area = lookup(root, "quyu_zhuomian2_makeup");
    ASSERT_NE(area, nullptr);
    // The list is the area's child at (0, 0): the area's box is the list's box.
    EXPECT_EQ(anchorOf(*area).x, 0);
    EXPECT_EQ(anchorOf(*area).y, 0);
    EXPECT_GE(sizeOf(*area).y, 300);
    // Clear of the desk below and of the map button in the top corner.
    EXPECT_GE(boxOf(*area).y0, 1024 * 0.35);
    EXPECT_LE(boxOf(*area).y1, 1024 - 190);
}

}  // namespace
