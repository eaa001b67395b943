// The make-up room as a player meets it: entered from the street's make-up shop, the desk
// sliding in (touches wait for it), a pencil swiped up and drawn over the brows, the map button
// that captures the painted face and goes back to the street, and the next visit with a clean
// face.
//
// Script points are window pixels from the top left; dump boxes are in the same space.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "support/RunSalon.h"

using nlohmann::json;
using testsupport::findDumpNode;
using testsupport::runSalon;
using testsupport::SalonRun;

namespace {

std::string text(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void collect(const json& node, const std::function<bool(const json&)>& match,
             std::vector<const json*>& out) {
    if (!node.is_object()) return;
    if (match(node)) out.push_back(&node);
    if (auto it = node.find("children"); it != node.end())
        for (const auto& child : *it) collect(child, match, out);
}

const json* first(const json& tree, const std::function<bool(const json&)>& match) {
    std::vector<const json*> out;
    collect(tree, match, out);
    return out.empty() ? nullptr : out.front();
}

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float cx() const { return x + w / 2; }
    float cy() const { return y + h / 2; }
};

Box boxOf(const json& node) {
    const json& b = node["box"];
    return {b["x"].get<float>(), b["y"].get<float>(), b["w"].get<float>(), b["h"].get<float>()};
}

int effects(const json& dump, const std::string& file) {
    int n = 0;
    for (const auto& e : dump["sounds"]) n += text(e, "op") == "effect" && text(e, "file") == file;
    return n;
}

bool logMentions(const json& dump, const std::string& part) {
    for (const auto& l : dump["log"])
        if (l.get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

std::string tapAt(float x, float y) {
    std::ostringstream s;
    s << "tap " << x << " " << y << "\n";
    return s.str();
}

// How many pixels of the box differ between two shots.
int differingPixels(const std::string& a, const std::string& b, const Box& box) {
    engine::Image ia, ib;
    std::string error;
    if (!ia.loadPng(a, &error) || !ib.loadPng(b, &error)) {
        ADD_FAILURE() << error;
        return -1;
    }
    int n = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x)
            if (x >= 0 && y >= 0 && x < ia.width() && y < ia.height() &&
                !(ia.getPixel(x, y) == ib.getPixel(x, y)))
                ++n;
    return n;
}

SalonRun play(const std::string& script) {
    SalonRun run = runSalon(script);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    return run;
}

// From launch to the street with the make-up shop's marker in view: the title's start button
// (where a first run finds it), the loading, a tap that stops the street's drift and one drag.
// Empty when the title or the street is not there to be played.
std::string toMakeUpShop(float& markerX, float& markerY) {
    SalonRun look = play("wait 4\ndump title\n");
    const json title = look.dump("title");
    const json* button = findDumpNode(title["scene"], "button_start");
    if (!button) return {};
    Box b = boxOf(*button);
    std::ostringstream s;
    s << "wait 4\n"
      << tapAt(b.cx(), b.cy()) << "wait 1\ntap 384 1000\nwait 0.5\n"
      << "drag 700 1000 100 1000 1.5\nwait 1.5\n";
    SalonRun street = play(s.str() + "dump street\n");
    const json streetDump = street.dump("street");
    const json* marker = first(streetDump["scene"], [](const json& n) {
        return text(n, "name") == "mogu_jiejing" && n.value("tag", -1) == 70;
    });
    if (!marker) return {};
    Box m = boxOf(*marker);
    markerX = m.cx();
    markerY = m.cy();
    return s.str();
}

TEST(MakeupScenario, PaintLeaveByTheMapAndComeBackToACleanFace) {
    float mx = 0, my = 0;
    const std::string toShop = toMakeUpShop(mx, my);
    if (toShop.empty()) GTEST_SKIP() << "the street cannot open the make-up shop yet";

    // A first visit to learn where things are.
    SalonRun look = play(toShop + tapAt(mx, my) + "wait 0.5\ndump entered\nwait 3.2\ndump desk\n");
    const json entered = look.dump("entered"), desk = look.dump("desk");
    if (logMentions(entered, "house 0 (make-up room) has no room controller yet"))
        GTEST_SKIP() << "the make-up room is not registered with the room host yet";
    const json* pencil = findDumpNode(desk["scene"], "eyebrow_pencil1");
    const json* brows = findDumpNode(desk["scene"], "eyebrows_makeup");
    const json* face = findDumpNode(desk["scene"], "face_kongbai_makeup");
    const json* map =
        first(desk["scene"], [](const json& n) { return text(n, "picture") == "map.png"; });
    ASSERT_TRUE(pencil && brows && face && map);
    const Box p = boxOf(*pencil), b = boxOf(*brows), m = boxOf(*map);
    ASSERT_GT(p.cy(), b.cy()) << "the pencil lies below the brows";

    // The pencil is held at its middle and its tip is up and to the left of the finger (turned
    // 45 degrees, half its height away in both axes). An upward swipe from the pencil takes it;
    // the finger then draws the tip along the middle of the brows, from one end to the other.
    const float reach = p.h * 0.5f * 0.70710677f;
    std::ostringstream s;
    s << toShop << tapAt(mx, my) << "wait 1\n"
      << tapAt(p.cx(), p.cy()) << "dump intro\n"
      << "wait 2.7\nshot before\n"
      << "down " << p.cx() << " " << p.cy() << "\n";
    for (int i = 1; i <= 8; ++i)
        s << "wait 0.0167\nmove " << p.cx() << " " << p.cy() - 10 * i << "\n";
    for (float x = b.x; x <= b.x + b.w; x += 4)
        s << "wait 0.0167\nmove " << x + reach << " " << b.cy() + reach << "\n";
    s << "up " << b.x + b.w + reach << " " << b.cy() + reach << "\n"
      << "wait 0.6\nshot painted\n"
      << tapAt(m.cx(), m.cy()) << "wait 0.1\ndump left\nwait 0.6\n"
      << tapAt(mx, my) << "wait 3.5\nshot again\ndump again\n";
    SalonRun run = play(s.str());

    EXPECT_EQ(effects(run.dump("intro"), "jump.mp3"), 0) << "the desk waits for its intro";
    EXPECT_GT(differingPixels(run.outDir + "/before.png", run.outDir + "/painted.png", b), 100)
        << "the brows were drawn";

    const json left = run.dump("left");
    ASSERT_TRUE(left["game"]["makeUpRender"].is_object()) << left["game"]["makeUpRender"];
    EXPECT_EQ(left["game"]["makeUpRender"]["size"], (*face)["size"]);

    const json again = run.dump("again");
    EXPECT_NE(findDumpNode(again["scene"], "eyebrow_pencil1"), nullptr) << "back in the room";
    EXPECT_TRUE(again["game"]["makeUpRender"].is_object()) << "the capture stays";
    EXPECT_EQ(differingPixels(run.outDir + "/before.png", run.outDir + "/again.png", boxOf(*face)),
              0)
        << "the face is clean again";
}

}  // namespace
