// The facial spa played through the game itself: logo, title, start, street, the spa's shop
// marker, then a mask painted with the sponge and washed with the shower, the back key, and
// the way back to the street by the map button.
//
// Each run replays the same script from launch (the runs are deterministic), and the later
// runs aim at what the earlier runs' dumps showed: the start button, the shop marker, the tools.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Image.h"
#include "support/RunSalon.h"

using testsupport::findDumpNode;
using testsupport::runSalon;

namespace {

struct Point {
    float x = 0, y = 0;  // window pixels, origin top left
};

std::string at(Point p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

Point centreOfBox(const nlohmann::json& node) {
    const auto& b = node["box"];
    return {b["x"].get<float>() + b["w"].get<float>() / 2,
            b["y"].get<float>() + b["h"].get<float>() / 2};
}

// The first node in pre-order with that name and tag.
const nlohmann::json* findTagged(const nlohmann::json& node, const std::string& name, int tag) {
    if (!node.is_object()) return nullptr;
    if (node.value("name", "") == name && node.value("tag", -2) == tag) return &node;
    if (auto it = node.find("children"); it != node.end())
        for (const auto& child : *it)
            if (const nlohmann::json* found = findTagged(child, name, tag)) return found;
    return nullptr;
}

// The first node in pre-order that shows that picture.
const nlohmann::json* findByPicture(const nlohmann::json& node, const std::string& picture) {
    if (!node.is_object()) return nullptr;
    if (node["picture"].is_string() && node["picture"] == picture) return &node;
    if (auto it = node.find("children"); it != node.end())
        for (const auto& child : *it)
            if (const nlohmann::json* found = findByPicture(child, picture)) return found;
    return nullptr;
}

bool playedEffect(const nlohmann::json& dump, const std::string& file) {
    for (const auto& s : dump["sounds"])
        if (s.value("op", "") == "effect" && s["file"].is_string() && s["file"] == file)
            return true;
    return false;
}

int hostCalls(const nlohmann::json& dump, const std::string& method) {
    int n = 0;
    for (const auto& h : dump["host"]) n += h.value("method", "") == method;
    return n;
}

// The colour of a shot at a window pixel.
std::vector<int> pixelOf(const std::string& png, Point p) {
    engine::Image image;
    std::string error;
    if (!image.loadPng(png, &error)) {
        ADD_FAILURE() << error;
        return {0, 0, 0};
    }
    const uint8_t* c = image.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    return {c[0], c[1], c[2]};
}

class SpaScenario : public ::testing::Test {
  protected:
    // Launch to the street: logo 1.5 s, the title's start button shows after 2 s, loading.
    std::string toStreet;

    void SetUp() override {
        auto title = runSalon("wait 3.8\ndump title\n");
        ASSERT_EQ(title.exitStatus, 0) << title.stderrText;
        const nlohmann::json titleDump = title.dump("title");
        const nlohmann::json* start = findDumpNode(titleDump["scene"], "button_start");
        ASSERT_NE(start, nullptr) << "the title has no start button";
        toStreet = "wait 3.8\ntap " + at(centreOfBox(*start)) + "\nwait 1.5\n";

        auto street = runSalon(toStreet + "dump street\n");
        ASSERT_EQ(street.exitStatus, 0) << street.stderrText;
        const nlohmann::json streetDump = street.dump("street");
        const nlohmann::json* marker = findTagged(streetDump["scene"], "mogu_jiejing", 69);
        if (!marker)
            GTEST_SKIP() << "the street shows no facial spa marker (mogu_jiejing, tag 69) yet: "
                            "the street controller is not registered in this build";
        toSpa = toStreet + "tap " + at(centreOfBox(*marker)) + "\nwait 0.5\n";
    }

    std::string toSpa;
};

TEST_F(SpaScenario, AChildEntersTheSpaPaintsAMaskWashesItAndGoesBack) {
    // The intro: the desk slides in for 3 s and refuses touches meanwhile.
    auto spa = runSalon(toSpa + "dump entered\nwait 3.2\nshot ready\ndump ready\n");
    ASSERT_EQ(spa.exitStatus, 0) << spa.stderrText;
    const nlohmann::json ready = spa.dump("ready");
    const nlohmann::json* sponge = findDumpNode(ready["scene"], "spone1_mask");
    const nlohmann::json* shower = findDumpNode(ready["scene"], "shower1_mask");
    const nlohmann::json* canvas = findDumpNode(ready["scene"], "mianmo_kongbai");
    const nlohmann::json* map = findByPicture(ready["scene"], "map.png");
    ASSERT_TRUE(sponge && shower && canvas && map) << "the spa did not open";
    const nlohmann::json entered = spa.dump("entered");
    EXPECT_TRUE(findDumpNode(entered["scene"], "zhuomian_mask"));

    // The forehead, 400 canvas points up its 484: the sponge's tip reaches up and left of the
    // finger by its height times cos 45 (the drag icon is the tool at the window's big scale 1).
    const auto& box = (*canvas)["box"];
    const Point forehead = {box["x"].get<float>() + 208.f, box["y"].get<float>() + 84.f};
    const float reach = (*sponge)["size"][1].get<float>() * 0.70710677f;
    const Point spongeHand = {forehead.x + reach, forehead.y + reach};

    std::string play = toSpa + "wait 3.2\nshot before\n";
    play += "down " + at(centreOfBox(*sponge)) + "\nwait 0.2\n";
    for (int i = 0; i <= 10; ++i)
        play += "move " + at({spongeHand.x - 60.f + 12.f * i, spongeHand.y}) + "\nwait 0.02\n";
    play += "shot masked\ndump masked\nup " + at(spongeHand) + "\nwait 0.5\n";
    // The shower over the same line, twice. Its drag icon is held at (0.85, 0.4) and washes at
    // the nozzle, left of and a little above the finger.
    const float w = (*shower)["size"][0].get<float>(), h = (*shower)["size"][1].get<float>();
    const float nozzleLeft = h * 0.6f * 0.34202012f + w * 0.85f * 0.34202012f - 20.f;
    const float nozzleUp = h * 0.6f * 0.9396926f - w * 0.85f * 0.34202012f - 20.f;
    const Point showerHand = {forehead.x + nozzleLeft, forehead.y + nozzleUp};
    play += "down " + at(centreOfBox(*shower)) + "\nwait 0.2\n";
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i <= 10; ++i)
            play += "move " + at({showerHand.x - 60.f + 12.f * i, showerHand.y}) + "\nwait 0.02\n";
    play += "up " + at(showerHand) + "\nwait 0.5\nshot washed\n";
    play += "key back\nwait 0.1\ndump end\n";
    play += "tap " + at(centreOfBox(*map)) + "\nwait 0.6\ndump back\n";
    auto run = runSalon(play);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;

    const auto before = pixelOf(run.outDir + "/before.png", forehead);
    const auto masked = pixelOf(run.outDir + "/masked.png", forehead);
    int change = 0;
    for (int i = 0; i < 3; ++i) change += std::abs(before[i] - masked[i]);
    EXPECT_GT(change, 40) << "no mask on the forehead";
    EXPECT_NE(pixelOf(run.outDir + "/washed.png", forehead), masked) << "the shower washed nothing";

    const nlohmann::json end = run.dump("end");
    EXPECT_TRUE(playedEffect(end, "mianmo.mp3"));
    EXPECT_TRUE(playedEffect(end, "penshui.mp3"));
    EXPECT_GE(hostCalls(end, "showAdmobJNI"), 1);
    EXPECT_EQ(hostCalls(end, "showMessage"), 1);
    const nlohmann::json maskedDump = run.dump("masked");
    const nlohmann::json* closedEyes = findDumpNode(maskedDump["scene"], "biyan_mask");
    ASSERT_NE(closedEyes, nullptr);
    EXPECT_TRUE((*closedEyes)["visible"].get<bool>())
        << "the girl keeps her eyes open under the mask";

    // The map button leads back to the street.
    const nlohmann::json back = run.dump("back");
    EXPECT_NE(findTagged(back["scene"], "mogu_jiejing", 69), nullptr);
    EXPECT_EQ(findDumpNode(back["scene"], "zhuomian_mask"), nullptr);
}

}  // namespace
