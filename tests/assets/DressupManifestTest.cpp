// Checks the dress-up room's and the show stage's generated files against what their code looks
// up: every scene file, node, picture, sound and particle file they name (a missing one fails
// with its name), the list pictures for every cell of every list, and the layout rules the code
// relies on: the category badges at child positions 1, 3, ..., 11 paired with their clicked
// looks by tag, the list's touch area over the rack's list once the room has moved it to x = 52,
// outfit pictures that keep their node's size when the game swaps them in, a face the make-up
// capture fits, and the partner standing on the girl's ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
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

std::string numbered(const char* pattern, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

engine::Vec2 anchorOf(const SceneNodeDef& n) {
    if (n.anchor) return *n.anchor;
    const bool centred =
        n.kind == SceneNodeDef::Kind::Sprite || n.kind == SceneNodeDef::Kind::Particle;
    return centred ? engine::Vec2{0.5f, 0.5f} : engine::Vec2{0, 0};
}

engine::Size sizeOf(const SceneNodeDef& n) {
    return n.size ? *n.size : engine::Size{0, 0};
}

// An unturned box in its parent's space (every node checked here is unturned and unscaled).
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double w() const { return x1 - x0; }
    double h() const { return y1 - y0; }
};

Box boxInParent(const SceneNodeDef& n) {
    const engine::Size s = sizeOf(n);
    const engine::Vec2 a = anchorOf(n);
    const double x0 = n.position.x - a.x * s.width * n.scaleX;
    const double y0 = n.position.y - a.y * s.height * n.scaleY;
    return Box{x0, y0, x0 + s.width * n.scaleX, y0 + s.height * n.scaleY};
}

// A child's box moved into its parent's parent's space.
Box childInGrandparent(const SceneNodeDef& parent, const SceneNodeDef& child) {
    const Box p = boxInParent(parent), c = boxInParent(child);
    return Box{p.x0 + c.x0, p.y0 + c.y0, p.x0 + c.x1, p.y0 + c.y1};
}

double gapBetween(const Box& a, const Box& b) {
    const double dx = std::max(a.x0 - b.x1, b.x0 - a.x1);
    const double dy = std::max(a.y0 - b.y1, b.y0 - a.y1);
    return std::max(dx, dy);
}

void collectFiles(const SceneNodeDef& n, std::set<std::string>& pictures,
                  std::set<std::string>& files) {
    if (!n.picture.empty()) pictures.insert(n.picture);
    if (!n.file.empty()) files.insert(n.file);
    for (const SceneNodeDef& c : n.children) collectFiles(c, pictures, files);
}

// The opaque rows of a picture: the first and last row (from the top) with alpha above 32.
struct Rows {
    int top = -1, bottom = -1;
};
Rows opaqueRows(const engine::Image& image) {
    Rows r;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y)[3] > 32) {
                if (r.top < 0) r.top = y;
                r.bottom = y;
                break;
            }
        }
    }
    return r;
}

// ---- what the rooms name ----

// The lists of the dress-up room: cell count, list picture and the picture put on the girl.
struct OutfitList {
    const char* node;  // the girl's outfit node
    int cells;
    const char* icon;
    const char* picture;
};
const OutfitList kLists[] = {
    {"hair_dressup", 10, "_hair%d_dressup.png", "hair%d_dressup.png"},
    {"earring_dressup", 10, "_earring%d_dressup.png", "earring%d_dressup.png"},
    {"necklace_dressup", 10, "_necklace%d_dressup.png", "necklace%d_dressup.png"},
    {"dress_dressup", 12, "_dress%d_dressup.png", "dress%d_dressup.png"},
    {"shoes_dressup", 12, "_shose%d_dressup.png", "shoes%d_dressup.png"},
    {"penghua_dressup", 8, "_penghua%d_dressup.png", "penghua%d_dressup.png"},
};

const char* const kFiles[] = {
    // the room host's files for houses 2 and 3
    "bg_dressup.csb", "dressup.csb", "bg_show_dressup.csb",
    // the dress-up panel and rack, the plate, the lock badge, the sparkles, the sounds
    "dressup_ui.csb", "dressup_jiazi.csb", "2ban_dressup.png", "getfree.png", "cloth_stars.plist",
    "liftbutton.mp3", "jump.mp3", "buttonclothes.mp3", "bg_makeup.mp3",
    // the show stage: the partner, petals, stars, the partner button, the music
    "banlang_show_banniang.csb", "meiguihua.png", "star.png", "man.png", "_man.png", "bg_show.mp3"};

struct SceneNeeds {
    const char* file;
    std::vector<std::string> nodes;
};

const std::vector<SceneNeeds>& sceneNeeds() {
    static const std::vector<SceneNeeds> needs = {
        {"bg_dressup.csb", {}},
        {"dressup.csb",
         {"girl_kongbai_dressup", "girl_kongbai_dressup/girlface_kongbai_dressup",
          "girl_kongbai_dressup/hair_dressup", "girl_kongbai_dressup/earring_dressup",
          "girl_kongbai_dressup/necklace_dressup", "girl_kongbai_dressup/dress_dressup",
          "girl_kongbai_dressup/shoes_dressup", "girl_kongbai_dressup/penghua_dressup",
          "girl_kongbai_dressup/biyan_dressup"}},
        {"dressup_ui.csb", {"quyu_dressup", "dressbutton", "dressbutton_click"}},
        {"dressup_jiazi.csb", {"quyu_dressup", "5jiantou_dressup"}},
        {"bg_show_dressup.csb", {"huaban1", "huaban2", "huaban3"}},
        {"banlang_show_banniang.csb",
         {"boy_show_banniang", "boy_show_banniang/biyan_boy_banniang"}},
    };
    return needs;
}

TEST(DressupAssets, EveryNamedFileIsGenerated) {
    ASSERT_TRUE(fs::is_directory(assetDir()))
        << assetDir() << " is missing: build the assets target";
    for (const char* name : kFiles) {
        const fs::path p = assetDir() / name;
        EXPECT_TRUE(fs::is_regular_file(p)) << "missing asset " << name;
        if (fs::is_regular_file(p)) {
            EXPECT_GT(fs::file_size(p), 0u) << name << " is empty";
        }
    }
}

TEST(DressupAssets, ListPicturesExistForEveryCell) {
    for (const OutfitList& l : kLists) {
        for (int n = 1; n <= l.cells; ++n) {
            for (const char* pattern : {l.icon, l.picture}) {
                const std::string name = numbered(pattern, n);
                EXPECT_TRUE(fs::is_regular_file(assetDir() / name)) << "missing " << name;
            }
        }
    }
}

TEST(DressupAssets, ScenesHaveEveryNamedNode) {
    for (const SceneNeeds& s : sceneNeeds()) {
        std::optional<SceneNodeDef> root = loadScene(s.file);
        if (!root) continue;
        // The partner's layout is narrower by twice his step to the right of where the menu
        // walks him: placed by its middle, it stands him clear of the girl's hair.
        const bool partner = std::string(s.file) == "banlang_show_banniang.csb";
        EXPECT_EQ(root->size ? root->size->width : 0.f, partner ? 768.f - 2 * 132.f : 768.f)
            << s.file;
        EXPECT_EQ(root->size ? root->size->height : 0.f, 1024.f) << s.file;
        for (const std::string& path : s.nodes) {
            EXPECT_NE(lookup(*root, path), nullptr) << s.file << " lacks node " << path;
        }
    }
}

TEST(DressupAssets, ScenesNameOnlyGeneratedFiles) {
    for (const SceneNeeds& s : sceneNeeds()) {
        std::optional<SceneNodeDef> root = loadScene(s.file);
        if (!root) continue;
        std::set<std::string> pictures, files;
        collectFiles(*root, pictures, files);
        for (const std::string& p : pictures) {
            engine::Image image;
            EXPECT_TRUE(image.loadPng((assetDir() / p).string()))
                << s.file << " names picture " << p << ", which is not a generated PNG";
        }
        for (const std::string& f : files) {
            EXPECT_TRUE(fs::is_regular_file(assetDir() / f)) << s.file << " names " << f;
        }
    }
}

// ---- the category panel ----

TEST(DressupPanel, BadgesSitAtOddChildPositionsPairedByTag) {
    std::optional<SceneNodeDef> root = loadScene("dressup_ui.csb");
    ASSERT_TRUE(root);
    const std::vector<SceneNodeDef>& kids = root->children;
    ASSERT_GE(kids.size(), 12u);
    std::set<int> tags;
    for (size_t k = 1; k <= 11; k += 2) {
        const SceneNodeDef& button = kids[k];
        EXPECT_EQ(button.name, "dressbutton") << "child " << k;
        EXPECT_TRUE(button.visible) << "child " << k;
        // The tag times the badge's arrival, so it is a positive number of 0.6-second steps.
        EXPECT_GT(button.tag, 0) << "child " << k;
        EXPECT_TRUE(tags.insert(button.tag).second)
            << "child " << k << " repeats tag " << button.tag;
        int clicks = 0;
        for (const SceneNodeDef& c : kids) {
            if (c.name != "dressbutton_click" || c.tag != button.tag) continue;
            ++clicks;
            EXPECT_FALSE(c.visible) << "the clicked look of tag " << c.tag << " starts hidden";
            EXPECT_FLOAT_EQ(c.position.y, button.position.y) << "tag " << c.tag;
        }
        EXPECT_EQ(clicks, 1) << "clicked looks with tag " << button.tag;
    }
    for (size_t k = 0; k < kids.size(); k += 2) {
        EXPECT_NE(kids[k].name, "dressbutton") << "even child " << k << " is a badge";
    }
}

TEST(DressupPanel, BadgesAreBigEnoughAndApartWhereTheRoomSlidesThem) {
    std::optional<SceneNodeDef> root = loadScene("dressup_ui.csb");
    ASSERT_TRUE(root);
    std::vector<Box> boxes;
    for (SceneNodeDef c : root->children) {
        if (c.name != "dressbutton") continue;
        c.position.x = 52;  // where the room moves every badge
        const Box b = boxInParent(c);
        EXPECT_GE(b.w(), 80) << "badge tag " << c.tag;
        EXPECT_GE(b.h(), 80) << "badge tag " << c.tag;
        EXPECT_GE(b.x0, 0) << "badge tag " << c.tag << " sticks out of the screen";
        // Below the menu button in the top left corner (88 points, 10 from the edges).
        EXPECT_LE(b.y1, 1024 - 10 - 88 - 16) << "badge tag " << c.tag;
        EXPECT_GE(b.y0, 0) << "badge tag " << c.tag;
        boxes.push_back(b);
    }
    ASSERT_EQ(boxes.size(), 6u);
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_GE(gapBetween(boxes[i], boxes[j]), 16) << "badges " << i << " and " << j;
        }
    }
}

TEST(DressupPanel, ListTouchAreaLiesOverTheRackListOnceMovedTo52) {
    std::optional<SceneNodeDef> panel = loadScene("dressup_ui.csb");
    std::optional<SceneNodeDef> rack = loadScene("dressup_jiazi.csb");
    ASSERT_TRUE(panel && rack);
    ASSERT_FALSE(panel->children.empty());
    SceneNodeDef area = panel->children[0];
    ASSERT_EQ(area.name, "quyu_dressup");
    area.position.x = 52;
    const Box touch = boxInParent(area);
    const SceneNodeDef* list = directChild(*rack, "quyu_dressup");
    ASSERT_NE(list, nullptr);
    const Box shown = boxInParent(*list);
    EXPECT_GT(shown.w(), 100);
    EXPECT_GT(shown.h(), 300);
    EXPECT_NEAR(touch.x0, shown.x0, 0.5);
    EXPECT_NEAR(touch.x1, shown.x1, 0.5);
    EXPECT_NEAR(touch.y0, shown.y0, 0.5);
    EXPECT_NEAR(touch.y1, shown.y1, 0.5);
    // The area must leave the badges to their own touches.
    for (SceneNodeDef c : panel->children) {
        if (c.name != "dressbutton") continue;
        c.position.x = 52;
        EXPECT_GE(gapBetween(touch, boxInParent(c)), 16) << "badge tag " << c.tag;
    }
}

// ---- the rack ----

TEST(DressupRack, HidesWhenMovedHalfItsWidthRightAndFitsItsCells) {
    std::optional<SceneNodeDef> rack = loadScene("dressup_jiazi.csb");
    ASSERT_TRUE(rack);
    for (const SceneNodeDef& c : rack->children) {
        // Moved right by 384 points, the whole rack is past the right edge.
        EXPECT_GE(boxInParent(c).x0, 384) << c.name << " still shows with the rack out";
        EXPECT_LE(boxInParent(c).x1, 768) << c.name << " is cut off with the rack in";
    }
    const SceneNodeDef* list = directChild(*rack, "quyu_dressup");
    const SceneNodeDef* arrow = directChild(*rack, "5jiantou_dressup");
    ASSERT_TRUE(list && arrow);
    const Box a = boxInParent(*arrow), l = boxInParent(*list);
    EXPECT_GE(a.w(), 80);
    EXPECT_GE(a.h(), 80);
    EXPECT_GE(gapBetween(a, l), 16) << "the close arrow is too near the list";
    // A cell is as wide as the list; its picture and the plate under it must fit, and cells of
    // at least 100 points are tall enough for a finger.
    std::optional<engine::Image> plate = loadPicture("2ban_dressup.png");
    ASSERT_TRUE(plate);
    EXPECT_LE(plate->width(), l.w());
    for (const OutfitList& o : kLists) {
        for (int n = 1; n <= o.cells; ++n) {
            const std::string name = numbered(o.icon, n);
            std::optional<engine::Image> icon = loadPicture(name);
            if (!icon) continue;
            EXPECT_LE(icon->width(), l.w()) << name;
            EXPECT_GE(icon->height() + 50, 100) << name;
            EXPECT_LE(icon->height() + 50, l.h() / 3) << name << ": fewer than three cells show";
        }
    }
}

// ---- the girl ----

TEST(DressupGirl, SwappedPicturesKeepTheirNodesSize) {
    // The game swaps an outfit node's picture, and a sprite then takes the picture's pixel size:
    // every picture of a kind must have the pixel size of the node that shows it.
    std::optional<SceneNodeDef> root = loadScene("dressup.csb");
    ASSERT_TRUE(root);
    for (const OutfitList& o : kLists) {
        const SceneNodeDef* node = lookup(*root, std::string("girl_kongbai_dressup/") + o.node);
        ASSERT_NE(node, nullptr) << o.node;
        const engine::Size size = sizeOf(*node);
        for (int n = 1; n <= o.cells; ++n) {
            const std::string name = numbered(o.picture, n);
            std::optional<engine::Image> p = loadPicture(name);
            if (!p) continue;
            EXPECT_EQ(p->width(), size.width) << name << " on " << o.node;
            EXPECT_EQ(p->height(), size.height) << name << " on " << o.node;
        }
    }
}

TEST(DressupGirl, StartsInTheDefaultOutfitWithNothingElseOn) {
    std::optional<SceneNodeDef> root = loadScene("dressup.csb");
    ASSERT_TRUE(root);
    const SceneNodeDef* girl = directChild(*root, "girl_kongbai_dressup");
    ASSERT_NE(girl, nullptr);
    // Hair 5, dress 2 and shoes 12 are the store's first outfit; earrings, necklace and bouquet
    // index 0 leave the layout's picture, which must show nothing.
    EXPECT_EQ(directChild(*girl, "hair_dressup")->picture, "hair5_dressup.png");
    EXPECT_EQ(directChild(*girl, "dress_dressup")->picture, "dress2_dressup.png");
    EXPECT_EQ(directChild(*girl, "shoes_dressup")->picture, "shoes12_dressup.png");
    for (const char* empty : {"earring_dressup", "necklace_dressup", "penghua_dressup"}) {
        std::optional<engine::Image> p = loadPicture(directChild(*girl, empty)->picture);
        ASSERT_TRUE(p) << empty;
        EXPECT_EQ(opaqueRows(*p).top, -1) << empty << " shows something with nothing on";
    }
    const SceneNodeDef* eyes = directChild(*girl, "biyan_dressup");
    EXPECT_FALSE(eyes->visible) << "the closed eyes start hidden";
}

TEST(DressupGirl, FaceTakesTheMakeupCaptureUnstretched) {
    // The capture has the make-up face's size and is scaled to this node's size.
    std::optional<SceneNodeDef> root = loadScene("dressup.csb");
    ASSERT_TRUE(root);
    const SceneNodeDef* girl = directChild(*root, "girl_kongbai_dressup");
    ASSERT_NE(girl, nullptr);
    const SceneNodeDef* face = directChild(*girl, "girlface_kongbai_dressup");
    const SceneNodeDef* eyes = directChild(*girl, "biyan_dressup");
    ASSERT_TRUE(face && eyes);
    EXPECT_TRUE(face->children.empty()) << "the face's children are removed for the capture";
    std::optional<SceneNodeDef> makeup = loadScene("makeup.csb");
    ASSERT_TRUE(makeup);
    const SceneNodeDef* makeupFace = directChild(*makeup, "face_kongbai_makeup");
    ASSERT_NE(makeupFace, nullptr);
    const engine::Size f = sizeOf(*face), m = sizeOf(*makeupFace);
    const double ours = f.width / f.height;
    const double theirs = m.width / m.height;
    EXPECT_NEAR(ours, theirs, theirs * 0.005) << "the painted face would be stretched";
    // The closed eyes lie on the face, above its middle, and over the face in drawing order.
    const Box fb = boxInParent(*face), eb = boxInParent(*eyes);
    EXPECT_GE(eb.x0, fb.x0);
    EXPECT_LE(eb.x1, fb.x1);
    EXPECT_GE(eb.y0, fb.y0 + fb.h() * 0.3);
    EXPECT_LE(eb.y1, fb.y1);
    EXPECT_GT(eyes->z, face->z);
}

TEST(DressupGirl, StandsOnTheLowerEdgeAboutAHalfScreenTall) {
    // The room scales the layout by 0.95 round the screen's centre (on a 768 x 1024 window).
    std::optional<SceneNodeDef> root = loadScene("dressup.csb");
    ASSERT_TRUE(root);
    const SceneNodeDef* girl = directChild(*root, "girl_kongbai_dressup");
    ASSERT_NE(girl, nullptr);
    auto placed = [](double y) { return 512 + (y - 512) * 0.95; };
    // Head to toe: the top of the default hair to the bottom of the body's soles.
    const SceneNodeDef* hair = directChild(*girl, "hair_dressup");
    std::optional<engine::Image> hairPic = loadPicture(hair->picture);
    std::optional<engine::Image> bodyPic = loadPicture(girl->picture);
    ASSERT_TRUE(hairPic && bodyPic);
    const Box hb = childInGrandparent(*girl, *hair), gb = boxInParent(*girl);
    const double hairTop = hb.y1 - opaqueRows(*hairPic).top * hb.h() / hairPic->height();
    const double soles = gb.y1 - (opaqueRows(*bodyPic).bottom + 1) * gb.h() / bodyPic->height();
    const double height = placed(hairTop) - placed(soles);
    EXPECT_GT(height, 0.40 * 1024);
    EXPECT_LT(height, 0.50 * 1024);
    EXPECT_LT(placed(soles), 60) << "she should stand near the lower edge";
    EXPECT_NEAR(gb.x0 + gb.w() / 2, 384, 2) << "she stands in the middle";
}

// ---- the show stage ----

TEST(ShowStage, PartnerStandsOnTheGirlsGroundAtHisMark) {
    std::optional<SceneNodeDef> partner = loadScene("banlang_show_banniang.csb");
    std::optional<SceneNodeDef> girlLayout = loadScene("dressup.csb");
    ASSERT_TRUE(partner && girlLayout);
    const SceneNodeDef* boy = directChild(*partner, "boy_show_banniang");
    const SceneNodeDef* girl = directChild(*girlLayout, "girl_kongbai_dressup");
    ASSERT_TRUE(boy && girl);
    // The menu walks him to (500, 489) in his layout, which is placed like hers.
    EXPECT_FLOAT_EQ(boy->position.x, 500);
    EXPECT_FLOAT_EQ(boy->position.y, 489);
    std::optional<engine::Image> boyPic = loadPicture(boy->picture);
    std::optional<engine::Image> girlPic = loadPicture(girl->picture);
    ASSERT_TRUE(boyPic && girlPic);
    auto lowest = [](const Box& b, const engine::Image& p) {
        return b.y1 - (opaqueRows(p).bottom + 1) * b.h() / p.height();
    };
    EXPECT_NEAR(lowest(boxInParent(*boy), *boyPic), lowest(boxInParent(*girl), *girlPic), 8)
        << "his feet and hers should stand on one floor";
    // Off stage at x 1000 he is out of sight on the right.
    SceneNodeDef away = *boy;
    away.position.x = 1000;
    EXPECT_GE(384 + (boxInParent(away).x0 - 384) * 0.95, 768);
    const SceneNodeDef* eyes = directChild(*boy, "biyan_boy_banniang");
    ASSERT_NE(eyes, nullptr);
    EXPECT_FALSE(eyes->visible) << "his closed eyes start hidden";
    const Box eb = boxInParent(*eyes);
    const engine::Size bs = sizeOf(*boy);
    EXPECT_GE(eb.x0, 0);
    EXPECT_LE(eb.x1, bs.width);
    EXPECT_GT(eb.y0, bs.height / 2) << "his eyes are in the upper half of his picture";
}

TEST(ShowStage, PetalsStartAlongTheTopOverTheStage) {
    std::optional<SceneNodeDef> stage = loadScene("bg_show_dressup.csb");
    ASSERT_TRUE(stage);
    for (const char* name : {"huaban1", "huaban2", "huaban3"}) {
        const SceneNodeDef* p = directChild(*stage, name);
        ASSERT_NE(p, nullptr) << name;
        // Each petal starts up to 119 points right of its point and falls to y = 0.
        EXPECT_GE(p->position.y, 1000) << name;
        EXPECT_GE(p->position.x, 0) << name;
        EXPECT_LE(p->position.x + 119, 768) << name;
    }
}

// ---- the sparkles ----

TEST(DressupEffects, ClothStarsIsAShortModestBurst) {
    // The sparkles are added once per dress and left to finish by themselves.
    const char* file = "cloth_stars.plist";
    engine::PlistValue dict;
    std::string error;
    ASSERT_TRUE(engine::parsePlist(readText(assetDir() / file), file, dict, &error)) << error;
    engine::ParticleConfig config;
    ASSERT_TRUE(engine::readParticleConfig(dict, file, config, &error)) << error;
    EXPECT_TRUE(fs::is_regular_file(assetDir() / config.textureFileName))
        << file << " names texture " << config.textureFileName;
    EXPECT_LE(config.maxParticles, 150);
    EXPECT_GT(config.duration, 0) << "a burst must end";
    engine::RefPtr<engine::ParticleSystem> system =
        engine::ParticleSystem::createWithConfig(config, nullptr);
    size_t most = 0;
    for (int step = 0; step < 180; ++step) {
        system->update(1.f / 60);
        most = std::max(most, system->getParticleCount());
    }
    EXPECT_GE(most, 15u);
    EXPECT_LE(most, 150u);
    EXPECT_TRUE(system->isFinished()) << file << " is still going after three seconds";
    engine::AutoreleasePool::drain();
}

}  // namespace
