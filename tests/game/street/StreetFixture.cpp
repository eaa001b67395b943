/*
 * Writes a small street scene, sky scene and skeleton as files, runs the street on them, and gives
 * tests ways to find nodes and send touches. The scene is built as JSON by the free helpers, then
 * dumped to the file names the street loads. SetUp writes a default set, so a test that wants
 * other content overwrites a file before runStreet. After that, the lookups read the live node
 * tree and return null or an empty list when a part is absent. Touches go straight to the event
 * dispatcher at world points, usually ones computed by centreOf.
 */
#include "game/street/StreetFixture.h"

#include <cmath>
#include <sstream>

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/TableView.h"
#include "shell/GameBGLayer.h"

using nlohmann::json;

namespace streettest {

namespace {

// The nested braces become a JSON object because each inner pair starts with a string, while {x,
// y} and {w, h} become two-number arrays.
json sprite(const std::string& name, float x, float y, float w, float h) {
    return {{"kind", "sprite"}, {"name", name}, {"position", {x, y}}, {"size", {w, h}}};
}

json group(const std::string& name, json children) {
    return {{"kind", "node"}, {"name", name}, {"children", std::move(children)}};
}

// Takes the node by value, so the flag is set on a copy and the result can be nested directly in a
// child list.
json hidden(json node) {
    node["visible"] = false;
    return node;
}

json withOpacity(json node, int opacity) {
    node["opacity"] = opacity;
    return node;
}

// The root is 1024 high, and the street scales its content by window height over that: a window
// 1920 high gives 1.875.
json sceneFile(json children) {
    return {{"format", "salon-scene"},
            {"version", 1},
            {"root",
             {{"kind", "node"},
              {"name", "Scene"},
              {"size", {768, 1024}},
              {"children", std::move(children)}}}};
}

// Lays the buildings edge to edge. Widths 700 and 600 give x 0 and 700, with names numbered from
// 1.
json buildings(const std::vector<float>& widths) {
    json list = json::array();
    float x = 0.f;
    for (size_t i = 0; i < widths.size(); ++i) {
        json b = sprite("jianzhu" + std::to_string(i + 1) + "_jiejing", x, 0, widths[i], 900);
        // With the anchor in the corner, x is the building's left edge, so the running sum of
        // widths leaves neither gaps nor overlaps.
        b["anchor"] = {0, 0};
        list.push_back(b);
        x += widths[i];
    }
    return group("jianzhu", list);
}

}  // namespace

// Measures the distance to the nearest whole number on either side, so it works for the negative
// positions of a scrolled street: -5.0004 passes, -7.5 does not.
bool onWholePixel(float pixels) {
    return std::fabs(pixels - std::round(pixels)) < 1e-3f;
}

void StreetTest::SetUp() {
    HostTest::SetUp();
    registerStreet();
    writeColourPicture("yinghua.png", 8, 8, engine::Color4B(255, 200, 220, 255));

    // The first part has no position and so starts at 0. The build then shifts the parts 100 left,
    // which puts the first cloud at 100 instead of 200.
    json sky = sceneFile({
        {{"kind", "node"}, {"name", "tiankong"}, {"size", {600, 1024}}},
        sprite("yuncai1_jiejing", 200, 900, 100, 50),
        sprite("yuncai2_jiejing", 500, 850, 120, 60),
        sprite("yuncai3_jiejing", 900, 950, 140, 70),
    });
    writeFile("bg_jiejing.csb", sky.dump());
    writeStreetScene(streetScene());
    writeFigure(1.f);
}

json StreetTest::streetScene() const {
    json markers = json::array();
    for (int i = 0; i < 4; ++i) {
        // Gives x 400, 600, 800 and 1000 inside the group. The build moves the group, not the
        // markers, so these numbers still hold afterwards.
        json m = sprite("mogu_jiejing", 400.f + 200.f * i, kMarkerY, kMarkerSize, kMarkerSize);
        // The tag decides which room a tap opens, 69 to 72 from left to right; a marker tagged 68
        // plays its sound and opens nothing.
        m["tag"] = 69 + i;
        markers.push_back(m);
    }
    json spotlight1 = sprite("makeup_shedeng1_jiejing", 1020, 800, 150, 480);
    spotlight1["rotation"] = -18;
    json spotlight2 = sprite("makeup_shedeng2_jiejing", 1400, 800, 150, 480);
    spotlight2["rotation"] = 18;
    json glow = sprite("dressup_guang_jiejing", 1665, 280, 400, 400);
    glow["scale"] = 0.8;

    // These three must stay in front of the glows, since they take indexes 0 to 2 and so make the
    // first glow child 3.
    json show = json::array({hidden(sprite("show1_jiejing", 2380, 672, 420, 174)),
                             hidden(sprite("show2_jiejing", 2380, 672, 420, 174)),
                             hidden(sprite("show3_jiejing", 2380, 672, 420, 174))});
    // Children 3 to 8 of "show": the first four start by growing, the last two by shrinking.
    for (int i = 0; i < 6; ++i) {
        json g = sprite("guangmang_jiejing", 2150.f + 60.f * i, 760, 200, 200);
        g["scale"] = 0.2;
        g["rotation"] = 10 * i;
        show.push_back(g);
    }

    // The buildings group must stay first, because writeStreetWithBuildings replaces child 0. The
    // vector is made with parentheses to get five widths of 600; braces would make a list of the
    // two numbers 5 and 600. Some names repeat on purpose of lookup by group, such as the three
    // "qiqiu", which contentNodes can return together.
    json children = json::array({
        buildings(std::vector<float>(kBuildings, kBuildingWidth)),
        hidden(sprite("street_two_light_1", 900, 454, 120, 120)),
        hidden(sprite("street_two_light_2", 2120, 454, 120, 120)),
        group("facial", {hidden(sprite("facial1_jiejing", 605, 645, 370, 158)),
                         hidden(sprite("facial2_jiejing", 605, 645, 370, 158)),
                         hidden(sprite("facial3_jiejing", 605, 645, 370, 158)),
                         sprite("facial_deng2_jiejing", 705, 302, 64, 64),
                         sprite("facial_shanguang_jiejing", 756, 698, 72, 72)}),
        group("makeup",
              {spotlight1, spotlight2, hidden(sprite("makeup1_jiejing", 1210, 645, 510, 158)),
               hidden(sprite("makeup2_jiejing", 1210, 645, 510, 158)),
               hidden(sprite("makeup3_jiejing", 1210, 645, 510, 158)),
               withOpacity(sprite("makeup_deng1_jiejing", 1060, 722, 64, 64), 0),
               withOpacity(sprite("makeup_deng2_jiejing", 1210, 722, 64, 64), 0),
               withOpacity(sprite("makeup_deng3_jiejing", 1360, 722, 64, 64), 0),
               withOpacity(sprite("makeup_guangtiao1_jiejing", 1036, 736, 187, 46), 0),
               withOpacity(sprite("makeup_guangtiao2_jiejing", 1210, 736, 187, 46), 0),
               withOpacity(sprite("makeup_guangtiao3_jiejing", 1383, 736, 187, 46), 0),
               sprite("makeup_pai1_jiejing", 1556, 566, 130, 170)}),
        group("dressup", {hidden(sprite("dressup1_jiejing", 1820, 645, 510, 158)),
                          hidden(sprite("dressup2_jiejing", 1820, 645, 510, 158)),
                          hidden(sprite("dressup3_jiejing", 1820, 645, 510, 158)), glow,
                          sprite("dressup_shanguang1_jiejing", 1601, 698, 72, 72),
                          sprite("dressup_shanguang2_jiejing", 1860, 482, 84, 76)}),
        group("show", show),
        group("zhaopianqiang", {sprite("zhaopianqiang1_1jiejing", 2220, 262, 104, 140),
                                hidden(sprite("zhaopianqiang1_2jiejing", 2220, 262, 104, 140)),
                                sprite("zhaopianqiang1_1jiejing", 2540, 262, 104, 140),
                                hidden(sprite("zhaopianqiang1_2jiejing", 2540, 262, 104, 140)),
                                sprite("zhaopianqiang2_jiejing", 2380, 262, 440, 176)}),
        group("piaodai", {sprite("piaodai1_jiejing", 910, 905, 560, 130),
                          sprite("piaodai2_jiejing", 2120, 935, 600, 130)}),
        group("mogu", markers),
        sprite("qiqiu", 380, 700, 76, 230),
        sprite("qiqiu", 960, 760, 76, 230),
        sprite("qiqiu", 1480, 720, 76, 230),
        {{"kind", "node"}, {"name", "huaban1"}, {"position", {500, 1040}}},
        {{"kind", "node"}, {"name", "huaban2"}, {"position", {1200, 1040}}},
        {{"kind", "node"}, {"name", "huaban3"}, {"position", {1900, 1040}}},
        {{"kind", "node"}, {"name", "huaban4"}, {"position", {2600, 1040}}},
    });
    return sceneFile(children);
}

void StreetTest::writeStreetScene(const json& scene) {
    writeFile("jiejing.csb", scene.dump());
}

void StreetTest::writeStreetWithBuildings(const std::vector<float>& widths) {
    json scene = streetScene();
    // Swaps the whole group. The street measures 600 less than the sum of the widths, so {800,
    // 600} makes a street 800 wide at scale 1.
    scene["root"]["children"][0] = buildings(widths);
    writeStreetScene(scene);
}

void StreetTest::writeFigure(float seconds) {
    // One bone that rises 10 points over the animation.
    json skeleton = json::parse(R"({
        "skeleton": {"format": "salon-skeleton", "version": 1, "name": "figure",
                     "width": 40, "height": 40},
        "bones": [{"name": "root"}, {"name": "body", "parent": "root", "x": 20}],
        "slots": [{"name": "bodySlot", "bone": "body", "attachment": "plain"}],
        "skins": {"default": {"bodySlot": {"plain": {"width": 40, "height": 20}}}},
        "animations": {"animation": {"bones": {"body": {"translate": [
            {"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 10}]}}}}
    })");
    // Key 1 is the last key of the one timeline, so its time sets the length of the animation; the
    // rise stays 10 points.
    skeleton["animations"]["animation"]["bones"]["body"]["translate"][1]["time"] = seconds;
    writeFile("skeleton.json", skeleton.dump());
    writeFile("skeleton.atlas",
              "\nskeleton.png\nsize: 16, 8\nformat: RGBA8888\nfilter: Linear, Linear\n"
              "repeat: none\nplain\n  rotate: false\n  xy: 0, 0\n  size: 4, 2\n"
              "  orig: 4, 2\n  offset: 0, 0\n  index: -1\n");
    // The picture must keep the 16 by 8 size that the atlas page declares, as the region is given
    // in pixels of that page.
    writeColourPicture("skeleton.png", 16, 8, engine::Color4B(90, 160, 220, 255));
}

GameScene* StreetTest::runStreet() {
    return runHost(HOUSE_STREET, false);
}

// Null before the street exists, after it has gone, and when its scene file did not load.
engine::Node* StreetTest::content() const {
    return street() ? street()->getReaderUINode() : nullptr;
}

// The table scrolls by moving this node: x is 0 at the left end and goes negative as the street
// moves on, -50 after about a second of drift.
engine::Node* StreetTest::container() const {
    engine::TableView* table = street() ? street()->getStreetTable() : nullptr;
    return table ? table->getContainer() : nullptr;
}

// Read from the background layer, not from the street, so a test can check that both hold the same
// node.
engine::Node* StreetTest::sky() const {
    GameBGLayer* bg = GameBGLayer::gameBGLayer.get();
    return bg ? bg->getBgNode() : nullptr;
}

// Goes down one level per name and stops with null at the first one missing. An empty path yields
// the content itself.
engine::Node* StreetTest::contentNode(const std::string& path) const {
    engine::Node* node = content();
    std::stringstream parts(path);
    std::string part;
    while (node && std::getline(parts, part, '/')) node = node->getChildByName(part);
    return node;
}

// Looks at direct children, not deeper ones. An empty group name means the content's own children,
// so "" with "qiqiu" finds all three.
std::vector<engine::Node*> StreetTest::contentNodes(const std::string& groupName,
                                                    const std::string& name) const {
    std::vector<engine::Node*> out;
    engine::Node* parent = groupName.empty() ? content() : contentNode(groupName);
    if (!parent) return out;
    for (engine::Node* child : parent->getChildren())
        if (child->getName() == name) out.push_back(child);
    return out;
}

engine::Node* StreetTest::marker(int tag) const {
    engine::Node* markers = contentNode("mogu");
    return markers ? markers->getChildByTag(tag) : nullptr;
}

// The node must not be null. The result includes the current scroll and scale, so take it right
// before the touch: while the street drifts, an earlier point goes stale.
engine::Vec2 StreetTest::centreOf(engine::Node* node) {
    engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

// Each touch gets a new id, which moveTo and up then reuse. So down comes first, and one touch
// must end before the next begins.
void StreetTest::down(engine::Vec2 at) {
    ++touchId_;
    director()->getEventDispatcher()->touchBegan(touchId_, at);
}

void StreetTest::moveTo(engine::Vec2 at) {
    director()->getEventDispatcher()->touchMoved(touchId_, at);
}

void StreetTest::up(engine::Vec2 at) {
    director()->getEventDispatcher()->touchEnded(touchId_, at);
}

// No frame runs after the release, so a test must step on to see what the tap sets off later, such
// as a room opening.
void StreetTest::tap(engine::Vec2 at) {
    down(at);
    steps(2);
    up(at);
}

void StreetTest::drag(engine::Vec2 from, engine::Vec2 to, int frames) {
    down(from);
    for (int i = 1; i <= frames; ++i) {
        steps(1);
        // The frame passes before the move, and the last fraction is 1, so the touch reaches the
        // end point before it lifts. From 0 to 200 in 20 frames it moves 10 a frame. Without the
        // casts, integer division would hold it at the start until the last frame.
        moveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    }
    up(to);
}

}  // namespace streettest
