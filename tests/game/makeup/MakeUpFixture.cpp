/*
 * Builds a small make-up room out of generated one-colour pictures and JSON scene files, then
 * drives it with simulated touches. SetUp has to run first: it readies the host, clears static
 * state, registers the room and writes the files that the room loads once enterRoom starts the
 * host. Tests look nodes up by name, turn them into world points with centre, and pass those to
 * the touch helpers, which share one running touch id. Results are read back from the canvases,
 * the node tree and the audio log.
 */
#include "game/makeup/MakeUpFixture.h"

#include <nlohmann/json.hpp>

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Image.h"
#include "framework/DrawImageManager.h"
#include "framework/GameListIconMediator.h"
#include "framework/GameOther.h"
#include "services/GameData.h"
#include "shell/GameMain.h"

using engine::Color4B;
using engine::Node;
using engine::Vec2;
using nlohmann::json;

namespace makeuptest {

namespace {

// The JSON library turns a braced list of pairs that start with a string into an object, while the
// two plain numbers of the position become an array.
json sprite(const std::string& name, const std::string& picture, float x, float y) {
    return {{"kind", "sprite"}, {"name", name}, {"picture", picture}, {"position", {x, y}}};
}

// The empty array is written out, so that pages without items, such as page 3, still carry a list
// of children.
json node(const std::string& name, float x, float y) {
    return {{"kind", "node"}, {"name", name}, {"position", {x, y}}, {"children", json::array()}};
}

json sceneFile(json children) {
    return {{"format", "salon-scene"},
            {"version", 1},
            {"root",
             {{"kind", "node"}, {"name", "Scene"}, {"size", {768, 1024}}, {"children", children}}}};
}

// One desk item with its shadow under it: a tool (40 x 120) or a box (60 x 60).
void addItem(json& page, const std::string& name, float x, bool box) {
    // The shadow goes in before its item, at the same x and 75 points lower. Its "_" prefix keeps
    // a search for the item's name from finding the shadow.
    page["children"].push_back(sprite("_" + name, "shadow.png", x, 125));
    page["children"].push_back(sprite(name, box ? "box.png" : "tool.png", x, 200));
}

// Sprite name and the picture it starts with. The last two sprites share mouth_makeup.png, so
// seven sprites show six canvases; the file is merely written twice with the same contents.
const char* const kLayers[][2] = {
    {"blush_kongbai", "blush_kongbai.png"},
    {"eye_shadow_kongbai", "eye_shadow_kongbai.png"},
    {"brow_kongbai", "brow_kongbai.png"},
    {"yanxian_makeup", "yanxian_makeup.png"},
    {"eyebrows_makeup", "eyebrows_makeup.png"},
    {"mouth_makeup", "mouth_makeup.png"},
    {"lipstick_mouth_kongbai", "mouth_makeup.png"},
};

}  // namespace

void MakeUpTest::SetUp() {
    HostTest::SetUp();
    // These pointers and the list callbacks are static and outlive a test, so they are cleared
    // both here and in TearDown to keep one test's room out of the next.
    MakeUpMediator::makeupMediatorInstance.reset();
    MakeUpMediator::_node.reset();
    GameListIconMediator::makeUpListClick = nullptr;
    GameListIconMediator::dressUpListClick = nullptr;
    registerMakeUpRoom();
    // Twice the 768 x 1024 design size of the scene files, which is the factor that world()
    // applies.
    setWindow(1536, 2048);
    writeScenes();
}

void MakeUpTest::TearDown() {
    GameListIconMediator::makeUpListClick = nullptr;
    GameListIconMediator::dressUpListClick = nullptr;
    HostTest::TearDown();
    MakeUpMediator::makeupMediatorInstance.reset();
    MakeUpMediator::_node.reset();
}

void MakeUpTest::writeSolid(const std::string& name, int w, int h, Color4B colour) {
    writeColourPicture(name, w, h, colour);
}

// Derives the colour from the name by an FNV-1a hash, so a test can work out the expected colour
// without reading the picture. Each channel falls between 40 and 239 and alpha is 255, so the
// result can equal neither kBlank nor the (1, 2, 3, 4) of canvasAt.
Color4B MakeUpTest::colourOf(const std::string& picture) {
    unsigned h = 2166136261u;
    for (char c : picture) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return Color4B(static_cast<uint8_t>(40 + h % 200), static_cast<uint8_t>(40 + (h >> 8) % 200),
                   static_cast<uint8_t>(40 + (h >> 16) % 200), 255);
}

void MakeUpTest::writeScenes() {
    const Color4B grey(150, 150, 150, 255);
    writePicture("face_makeup.png", 400, 400);
    // The canvases start fully transparent, so any stroke on them can be told from the blank
    // state.
    for (const auto& layer : kLayers) writeSolid(layer[1], 160, 120, kBlank);
    for (const char* picture :
         {"eyeliner1.png", "eyeliner4.png", "eyebrows2.png", "brow3.png", "eye_shadow2.png",
          "eye_shadow6.png", "eye_shadow4.png", "blush12.png", "mouth3.png"})
        writeSolid(picture, 160, 120, colourOf(picture));
    writeSolid("desk.png", 768, 360, Color4B(240, 220, 200, 255));
    writeSolid("tool.png", 40, 120, grey);
    writeSolid("box.png", 60, 60, grey);
    writeSolid("shadow.png", 40, 10, Color4B(0, 0, 0, 80));
    writeSolid("tray.png", 178, 452, Color4B(255, 200, 220, 255));
    writeSolid("dotBlue.png", 24, 24, Color4B(120, 180, 255, 255));
    writeSolid("getfree.png", 30, 20, Color4B(255, 220, 0, 255));
    writeSolid("touming.png", 4, 4, kBlank);
    writeSolid("x.png", 40, 40, grey);
    // The eyeliner list has 12 cells, the other lists use ten pictures each; the check on i ends
    // the shared part after 10.
    for (int i = 1; i <= 12; ++i) {
        const std::string n = std::to_string(i);
        writeSolid("_eyeliner" + n + ".png", 40, 40, grey);
        if (i > 10) continue;
        writeSolid("eye" + n + ".png", 40, 20, colourOf("eye" + n + ".png"));
        // The colour comes from "hair1", not from the file name "hair1_makeup.png"; a test that
        // compares hair colours has to pass the short form.
        writeSolid("hair" + n + "_makeup.png", 20, 20, colourOf("hair" + n));
        writeSolid("earring" + n + "_makeup.png", 8, 8, grey);
        writeSolid("necklace" + n + "_makeup.png", 8, 8, grey);
        for (const char* icon : {"eye_box", "_hair", "_earring", "_necklace"})
            writeSolid(icon + n + ".png", 40, 40, grey);
    }

    // The face sits at a design point, but its children use its own 400 x 400 space, where (200,
    // 200) is the middle.
    json face = sprite("face_kongbai_makeup", "face_makeup.png", 384, 700);
    face["children"] = json::array();
    for (const auto& layer : kLayers)
        face["children"].push_back(sprite(layer[0], layer[1], 200, 200));
    face["children"].push_back(sprite("eye_makeup", "eye1.png", 200, 260));
    writeFile("makeup.csb",
              sceneFile(json::array({face, sprite("necklace_makeup", "touming.png", 384, 480),
                                     sprite("hair_makeup", "hair1_makeup.png", 384, 950),
                                     sprite("earring_makeup", "touming.png", 384, 600)}))
                  .dump());

    json strip = node("page", 0, 0);
    for (int k = 1; k <= 10; ++k)
        strip["children"].push_back(node("page" + std::to_string(k), 768.f * (k - 1), 0));
    // A reference into the array stays valid only while the array does not grow. All ten pages are
    // in place by now, and addItem extends only a page's own children.
    json& p1 = strip["children"][0];
    addItem(p1, "eyeliner_pencil1", 60, false);
    addItem(p1, "eyeliner_bottle1", 130, true);
    addItem(p1, "eyebox_makeup", 200, true);
    addItem(p1, "eyebrow_pencil2", 270, false);
    addItem(p1, "3browbrush_pink", 340, true);
    addItem(p1, "browbrush3", 410, false);
    addItem(p1, "eye_shadow_box2", 480, true);
    addItem(p1, "eye_shadow_brush2", 550, false);
    addItem(p1, "blush_box12", 620, true);
    addItem(p1, "blush_brush12", 690, false);
    json& p2 = strip["children"][1];
    addItem(p2, "lipstick3", 100, false);
    addItem(p2, "eye_shadow_brush6", 250, false);
    addItem(p2, "hairbox_makeup", 400, true);
    addItem(p2, "earringbox_makeup", 500, true);
    addItem(p2, "necklacebox_makeup", 600, true);
    // Index 3 is the node "page4", three swipes from the first page.
    addItem(strip["children"][3], "eye_shadow_brush4", 200, false);
    addItem(strip["children"][3], "eye_shadow_brush5", 400, false);
    addItem(strip["children"][4], "eye_shadow_brush9", 200, false);
    addItem(strip["children"][4], "eye_shadow_brush10", 400, false);
    writeFile(
        "makeup_ui.csb",
        sceneFile(json::array({sprite("zhuomian1_makeup", "desk.png", 384, 180), strip})).dump());

    // Counted from its lower left corner, the area has its middle at 604 + 75 = 679 and 408 + 202
    // = 610, the tray's own position.
    json area = node("quyu_zhuomian2_makeup", 604, 408);
    area["size"] = {150, 404};
    writeFile(
        "makeup_ui2.csb",
        sceneFile(json::array({sprite("zhuomian2_makeup", "tray.png", 679, 610), area})).dump());
}

void MakeUpTest::enterRoom(bool waitForDesk) {
    runHost(HOUSE_MAKEUP, false);
    // One step lets the host build the room. Without the wait that follows, the caller gets the
    // room while its intro is still running.
    steps(1);
    if (waitForDesk) seconds(3.1f);
}

Node* MakeUpTest::desk(const std::string& name) const {
    MakeUpMediator* r = room();
    if (!r) return nullptr;
    // The desk is searched before the tray, so a name present in both gives the desk's node.
    if (Node* n = GameOther::seekNodeByName(r->deskNode.get(), name)) return n;
    return GameOther::seekNodeByName(r->trayNode.get(), name);
}

Node* MakeUpTest::girl(const std::string& name) const {
    GameMain* main = GameMain::gameMainInstance.get();
    return main ? GameOther::seekNodeByName(main->getUINode(), name) : nullptr;
}

Vec2 MakeUpTest::centre(Node* n) {
    // A missing node gives (0, 0) rather than a crash, so a touch would land in the window's
    // corner; tests that depend on the node should assert it first.
    if (!n) return {};
    engine::Size s = n->getContentSize();
    return n->convertToWorldSpace(Vec2(s.width * 0.5f, s.height * 0.5f));
}

void MakeUpTest::down(Vec2 p) {
    director()->getEventDispatcher()->touchBegan(touchId_, p);
}
void MakeUpTest::move(Vec2 p) {
    director()->getEventDispatcher()->touchMoved(touchId_, p);
}
void MakeUpTest::up(Vec2 p) {
    director()->getEventDispatcher()->touchEnded(touchId_, p);
    // The id moves on only when the finger lifts, so down, move and up of one gesture share an id
    // and the next gesture gets a fresh one.
    ++touchId_;
}

void MakeUpTest::tap(Vec2 p) {
    down(p);
    steps(2);
    up(p);
}

// The finger stays down afterwards; the caller has to finish the gesture with up().
void MakeUpTest::hold(Vec2 p) {
    down(p);
    steps(8);
}

void MakeUpTest::nextPage() {
    // Design y 40 lies below the items and their shadows, so the drag starts on bare desk. It goes
    // from world x 1400 to 200 in 60 moves of 20 points, with a step after each.
    Vec2 from = world(700, 40), to = world(100, 40);
    down(from);
    for (float x = from.x - 20; x >= to.x; x -= 20) {
        move(Vec2(x, from.y));
        steps(1);
    }
    up(to);
    seconds(0.3f);
}

int MakeUpTest::effectCount(const std::string& file) const {
    int n = 0;
    for (const auto& e : audio->entries())
        if (e.op == "effect" && e.file == file) ++n;
    return n;
}

Color4B MakeUpTest::canvasAt(const std::string& layer, const std::string& canvas, Vec2 worldPoint) {
    Node* sprite = girl(layer);
    engine::Image* image = DrawImageManager::getInstance()->getDrawImageIcon(canvas);
    // A marker for a missing sprite or canvas, which callers can tell from paint and from blank.
    if (!sprite || !image) return Color4B(1, 2, 3, 4);
    // The sprite only supplies the coordinates, so another layer's canvas can be read at the same
    // spot. This works because all canvases are 160 x 120: the centre (80, 60) reads column 80,
    // row 120 - 60 = 60.
    Vec2 local = sprite->convertToNodeSpace(worldPoint);
    // Node row k is picture row height - k.
    return image->getPixel(static_cast<int>(local.x), image->height() - static_cast<int>(local.y));
}

}  // namespace makeuptest
