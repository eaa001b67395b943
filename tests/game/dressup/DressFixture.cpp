/*
 * Writes the pictures and scene files that the dress-up tests run on, and plays the player's
 * finger. SetUp brings up the room host, registers the real rooms and then writes the layouts, so
 * the files are in place before open() builds a room. The touch helpers go straight to the event
 * dispatcher and share one finger counter, which ties a move or a release to the last press. Child
 * order, sizes and colours matter here, because the tests find buttons by index and compare
 * pixels.
 */
#include "game/dressup/DressFixture.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Texture.h"
#include "rooms/dressup/DressUpMediator.h"
#include "rooms/show/PrintScreenManager.h"
#include "rooms/show/ShowMediator.h"
#include "services/GameData.h"

namespace dresstest {

using nlohmann::json;

namespace {

// Holds only the fields that every entry shares; the caller adds size, anchor, tag, visibility or
// children to the returned object.
json node(const char* kind, const std::string& name, float x, float y) {
    return json{{"kind", kind}, {"name", name}, {"position", {x, y}}};
}

json sprite(const std::string& name, const std::string& picture, float x, float y) {
    json n = node("sprite", name, x, y);
    n["picture"] = picture;
    return n;
}

// Pass json::array({...}): a one-element braced list of json is an array under g++ but a copy
// of that element under clang.
json sceneFile(json children) {
    // The root is as large as the window, so the positions of its children read as design points.
    return json{{"format", "salon-scene"},
                {"version", 1},
                {"root",
                 {{"kind", "node"},
                  {"name", "Scene"},
                  {"size", {768, 1024}},
                  {"children", std::move(children)}}}};
}

// Outfit pictures: (pattern, count, w, h).
struct Pictures {
    // A printf pattern with one %d, which runs from 1 to count.
    const char* pattern;
    int count;
    int w, h;
};
// The patterns with a leading underscore are the list icons, and the tests expect one cell per
// icon: 10, 10, 10, 12, 12 and 8. The lists ask for "_shose" in just this spelling, so it has to
// stay.
const Pictures kOutfitPictures[] = {
    {"hair%d_dressup.png", 10, 120, 150},    {"earring%d_dressup.png", 10, 90, 30},
    {"necklace%d_dressup.png", 10, 60, 40},  {"dress%d_dressup.png", 12, 140, 200},
    {"shoes%d_dressup.png", 12, 80, 30},     {"penghua%d_dressup.png", 8, 70, 90},
    {"_hair%d_dressup.png", 10, 60, 80},     {"_earring%d_dressup.png", 10, 60, 80},
    {"_necklace%d_dressup.png", 10, 60, 80}, {"_dress%d_dressup.png", 12, 60, 80},
    {"_shose%d_dressup.png", 12, 60, 80},    {"_penghua%d_dressup.png", 8, 60, 80},
};

std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

}  // namespace

void DressTest::SetUp() {
    HostTest::SetUp();
    // The click handlers are static and outlive the test, so they are saved before the rooms are
    // registered and put back in TearDown.
    savedMakeUpClick_ = GameListIconMediator::makeUpListClick;
    savedDressUpClick_ = GameListIconMediator::dressUpListClick;
    GameListIconMediator::makeUpListClick = nullptr;
    registerDressUpRoom();
    registerShowStage();
    PrintScreenManager::getInstance()->resetToDefaults();
    // Stars and petals fall the same way in every run.
    engine::seedRandom(7);
    writeLayouts();
}

// Undoes this class's own changes first and leaves the base class for last, the reverse of SetUp.
void DressTest::TearDown() {
    PrintScreenManager::getInstance()->resetToDefaults();
    GameListIconMediator::makeUpListClick = savedMakeUpClick_;
    GameListIconMediator::dressUpListClick = savedDressUpClick_;
    HostTest::TearDown();
}

void DressTest::writeLayouts() {
    const engine::Color4B grey(128, 128, 128, 255);
    writeColourPicture("bg_test.png", 768, 1024, kBackground);
    writeColourPicture("girl_test.png", 200, 400, engine::Color4B(240, 180, 200, 255));
    writeColourPicture("face_test.png", 100, 100, kFacePicture);
    writeColourPicture("biyan_test.png", 60, 20, engine::Color4B(120, 60, 60, 255));
    writeColourPicture("layout_outfit.png", 50, 50, engine::Color4B(200, 200, 100, 255));
    writeColourPicture("btn_test.png", 80, 80, grey);
    writeColourPicture("btnclick_test.png", 80, 80, engine::Color4B(255, 255, 255, 255));
    writeColourPicture("arrow_test.png", 60, 60, grey);
    writeColourPicture("boy_test.png", 150, 380, engine::Color4B(60, 60, 160, 255));
    writeColourPicture("boyeyes_test.png", 50, 20, engine::Color4B(30, 30, 30, 255));
    writeColourPicture("2ban_dressup.png", 90, 30, grey);
    writeColourPicture("getfree.png", 40, 40, engine::Color4B(250, 200, 0, 255));
    writeColourPicture("meiguihua.png", 20, 20, engine::Color4B(230, 60, 90, 255));
    writeColourPicture("star.png", 30, 30, engine::Color4B(255, 240, 120, 255));
    writeColourPicture("spark_test.png", 4, 4, engine::Color4B(255, 255, 255, 255));
    // Red is ten times the number, so the pictures of one pattern differ in colour; the highest,
    // 12, gives 120 and still fits a byte.
    for (const Pictures& p : kOutfitPictures)
        for (int i = 1; i <= p.count; ++i)
            writeColourPicture(numbered(p.pattern, i), p.w, p.h,
                               engine::Color4B(static_cast<uint8_t>(10 * i), 120, 200, 255));
    // The seventh letter tells the two names apart: 'b' gives the 384 x 512 background, 'w' the 1
    // x 1 white picture.
    for (const char* name : {"print_bg.png", "print_white.png"})
        writeColourPicture(name, name[6] == 'b' ? 384 : 1, name[6] == 'b' ? 512 : 1,
                           engine::Color4B(255, 255, 255, 255));
    for (const char* name :
         {"print_close.png", "print_email.png", "print_facebook.png", "print_photos.png"})
        writeColourPicture(name, 88, 88, engine::Color4B(217, 72, 125, 255));

    // A short burst: sparks are emitted for 0.3 s and live 0.5 s.
    writeFile("cloth_stars.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key> <integer>10</integer>
  <key>duration</key> <real>0.3</real>
  <key>particleLifespan</key> <real>0.5</real>
  <key>speed</key> <real>50</real>
  <key>textureFileName</key> <string>spark_test.png</string>
</dict></plist>)");

    json girl = sprite("girl_kongbai_dressup", "girl_test.png", 384, 250);
    girl["children"] = {
        sprite("shoes_dressup", "layout_outfit.png", 100, 20),
        sprite("dress_dressup", "layout_outfit.png", 100, 160),
        sprite("necklace_dressup", "layout_outfit.png", 100, 260),
        sprite("girlface_kongbai_dressup", "face_test.png", 100, 320),
        [] {
            json eyes = sprite("biyan_dressup", "biyan_test.png", 100, 330);
            eyes["visible"] = true;
            return eyes;
        }(),
        sprite("hair_dressup", "layout_outfit.png", 100, 470),
        sprite("earring_dressup", "layout_outfit.png", 30, 300),
        sprite("penghua_dressup", "layout_outfit.png", 60, 150),
    };
    writeFile("dressup.csb", sceneFile(json::array({girl})).dump());

    json panel = json::array();
    // The room moves every panel child to x = 52; the anchor keeps this area over the tray's
    // list (560 ... 740) from there, as the game's own panel does.
    json area = node("node", "quyu_dressup", 52, 150);
    area["size"] = {180, 700};
    // The left edge is the position less anchor times width. The anchor is -508 / 180, so the edge
    // lies at 52 + 508 = 560 although the node's x is 52.
    area["anchor"] = {(52.f - 560.f) / 180.f, 0.f};
    area["tag"] = 0;
    // The area must go in first: as child 0 it puts the button with tag t at index 2t - 1 and its
    // clicked look at 2t, which is how the tests find them.
    panel.push_back(area);
    for (int i = 0; i < 6; ++i) {
        float y = 900.f - 120.f * static_cast<float>(i);
        json button = sprite("dressbutton", "btn_test.png", 52, y);
        button["tag"] = i + 1;
        json clicked = sprite("dressbutton_click", "btnclick_test.png", 52, y);
        clicked["tag"] = i + 1;
        clicked["visible"] = false;
        panel.push_back(button);
        panel.push_back(clicked);
    }
    writeFile("dressup_ui.csb", sceneFile(panel).dump());

    json listArea = node("node", "quyu_dressup", 560, 150);
    listArea["size"] = {180, 700};
    writeFile("dressup_jiazi.csb",
              sceneFile({listArea, sprite("5jiantou_dressup", "arrow_test.png", 500, 512)}).dump());

    writeFile("bg_dressup.csb",
              sceneFile(json::array({sprite("bg", "bg_test.png", 384, 512)})).dump());
    writeFile("bg_show_dressup.csb",
              sceneFile({sprite("bg", "bg_test.png", 384, 512), node("node", "huaban1", 100, 900),
                         node("node", "huaban2", 384, 950), node("node", "huaban3", 650, 900)})
                  .dump());

    json boy = sprite("boy_show_banniang", "boy_test.png", 1000, 489);
    json boyEyes = sprite("biyan_boy_banniang", "boyeyes_test.png", 75, 330);
    boyEyes["visible"] = false;
    boy["children"] = json::array({boyEyes});
    writeFile("banlang_show_banniang.csb", sceneFile(json::array({boy})).dump());
}

GameScene* DressTest::open(int house) {
    GameScene* host = runHost(house, false);
    // Releases what only the autorelease pool still holds, so a test starts from objects that
    // something really owns.
    engine::AutoreleasePool::drain();
    return host;
}

void DressTest::down(engine::Vec2 at) {
    // Each press takes a new touch id, the first being 1. move() and up() reuse the current id, so
    // they need a down() before them.
    director()->getEventDispatcher()->touchBegan(++finger, at);
}
void DressTest::move(engine::Vec2 at) {
    director()->getEventDispatcher()->touchMoved(finger, at);
}
void DressTest::up(engine::Vec2 at) {
    director()->getEventDispatcher()->touchEnded(finger, at);
}
// No step runs between press and release, so whatever the tap sets moving is still at its start
// when this returns.
void DressTest::tap(engine::Vec2 at) {
    down(at);
    up(at);
}

// Goes through the node's own space, so the result holds for any anchor, scale or parent. An 80 x
// 80 button is hit at its local (40, 40).
engine::Vec2 DressTest::centreOf(engine::Node* node) {
    engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width * 0.5f, s.height * 0.5f));
}

// Call it before open() when the room should find the face as it starts.
engine::RenderTarget* DressTest::paintFace(int w, int h, engine::Color4B colour) {
    engine::RenderTarget* face = engine::RenderTarget::create(w, h);
    face->clear(colour);
    GameData::getInstance()->setMakeUpRender(face);
    return face;
}

// Draws the scene as it stands without running a step, so no game time passes. Row 0 of the image
// is the top, so callers turn a world y into 1024 - y.
engine::Image DressTest::frame() {
    engine::Size win = director()->getWinSize();
    engine::RefPtr<engine::Texture> target(
        engine::Texture::createBlank(static_cast<int>(win.width), static_cast<int>(win.height)));
    director()->drawFrame(*target);
    return target->toImage();
}

// Counts over the whole recording, so a test that cares about one action takes the number before
// it and compares.
int DressTest::effectsPlayed(const std::string& file) const {
    int n = 0;
    for (const auto& e : audio->entries())
        if (e.op == "effect" && e.file == file) ++n;
    return n;
}

// Matches any part of a line, so a test can look for a file name alone.
bool DressTest::logged(const std::string& part) const {
    const auto& lines = engine::logLines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
    });
}

}  // namespace dresstest
