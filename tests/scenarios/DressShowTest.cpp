// From the street into the dress-up room and on to the show stage, as a player goes: choosing a
// dress, seeing it on the stage with the partner, and taking a photo that is saved and mailed.
//
// Every tap point comes from a dump of the same run up to that moment: the game runs on a
// fixed clock with a fixed seed, so replaying the script gives the same screen again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/Image.h"
#include "support/RunSalon.h"

using testsupport::findDumpNode;
using testsupport::runSalon;

namespace {

using nlohmann::json;

// The first node in pre-order that satisfies `match`, or null.
const json* findNode(const json& node, const std::function<bool(const json&)>& match) {
    if (!node.is_object()) return nullptr;
    if (match(node)) return &node;
    if (auto it = node.find("children"); it != node.end())
        for (const json& child : *it)
            if (const json* found = findNode(child, match)) return found;
    return nullptr;
}

const json* byPicture(const json& scene, const std::string& picture) {
    return findNode(scene, [&](const json& n) {
        return n.value("picture", json()).is_string() && n["picture"] == picture &&
               n.value("visible", false);
    });
}

const json* byNameAndTag(const json& scene, const std::string& name, int tag) {
    return findNode(scene, [&](const json& n) {
        return n.value("name", "") == name && n.value("tag", -2) == tag;
    });
}

// "tap X Y" at the centre of a dumped node's box.
std::string tapOn(const json* node) {
    if (!node) return "# no node to tap\n";
    const json& box = (*node)["box"];
    int x = static_cast<int>(box["x"].get<double>() + box["w"].get<double>() / 2);
    int y = static_cast<int>(box["y"].get<double>() + box["h"].get<double>() / 2);
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

int hostCalls(const json& dump, const std::string& method) {
    int n = 0;
    for (const json& c : dump["host"])
        if (c.value("method", "") == method) ++n;
    return n;
}

// Effects played (not preloaded) with that file.
int effects(const json& dump, const std::string& file) {
    int n = 0;
    for (const json& s : dump["sounds"])
        if (s.value("op", "") == "effect" && s.value("file", json()).is_string() &&
            s["file"] == file)
            ++n;
    return n;
}

// The script so far; each step runs it with a dump at its end.
class Walk {
  public:
    json at(const std::string& more) {
        script_ += more;
        auto run = runSalon(script_ + "dump here\n");
        EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
        outDir_ = run.outDir;
        return run.dump("here");
    }
    const std::string& outDir() const { return outDir_; }

  private:
    std::string script_;
    std::string outDir_;
};

TEST(DressShow, ADressChosenInTheDressUpRoomIsWornOnTheShowStageAndPhotographed) {
    Walk walk;
    json title = walk.at("wait 4\n");
    const json* start = findDumpNode(title["scene"], "button_start");
    ASSERT_NE(start, nullptr) << "the title screen";

    json street = walk.at(tapOn(start) + "wait 1.5\n");
    const json* dressShop = byNameAndTag(street["scene"], "mogu_jiejing", 71);
    ASSERT_NE(dressShop, nullptr) << "the street's dress-up marker";

    json room = walk.at(tapOn(dressShop) + "wait 4.5\n");
    ASSERT_NE(findDumpNode(room["scene"], "dressbutton"), nullptr) << "the dress-up room";
    const json* dressButton = findNode(room["scene"], [](const json& n) {
        return n.value("name", "") == "dressbutton" && n.value("tag", 0) == 4;
    });
    ASSERT_NE(dressButton, nullptr);

    json list = walk.at(tapOn(dressButton) + "wait 0.7\n");
    const json* firstDress = findDumpNode(list["scene"], "_dress1_dressup.png");
    ASSERT_NE(firstDress, nullptr) << "the dress list";

    json dressed = walk.at(tapOn(firstDress) + "wait 0.2\n");
    EXPECT_EQ(dressed["game"]["dressIndex"], 1);
    EXPECT_EQ(effects(dressed, "liftbutton.mp3"), 1);
    EXPECT_EQ(effects(dressed, "buttonclothes.mp3"), 1);
    const json* dress = findDumpNode(dressed["scene"], "dress_dressup");
    ASSERT_NE(dress, nullptr);
    EXPECT_EQ((*dress)["picture"], "dress1_dressup.png");
    EXPECT_NE(findNode(dressed["scene"],
                       [](const json& n) { return n.value("kind", "") == "particles"; }),
              nullptr)
        << "the fireworks at the dress";

    // Back to the street by the map button, then into the show stage.
    json back = walk.at(tapOn(byPicture(dressed["scene"], "map.png")) + "wait 1\n");
    const json* showShop = byNameAndTag(back["scene"], "mogu_jiejing", 72);
    ASSERT_NE(showShop, nullptr) << "back on the street";

    json stage = walk.at(tapOn(showShop) + "wait 1\n");
    const json* stageDress = findDumpNode(stage["scene"], "dress_dressup");
    ASSERT_NE(stageDress, nullptr) << "the show stage";
    EXPECT_EQ((*stageDress)["picture"], "dress1_dressup.png");

    json partner = walk.at(tapOn(byPicture(stage["scene"], "man.png")) + "wait 3.5\n");
    const json* boy = findDumpNode(partner["scene"], "boy_show_banniang");
    ASSERT_NE(boy, nullptr);
    EXPECT_NEAR((*boy)["position"][0].get<double>(), 500.0, 0.01) << "he came in";

    json menu = walk.at(tapOn(byPicture(partner["scene"], "anniu3.png")) + "wait 1\n");
    json photo = walk.at(tapOn(byPicture(menu["scene"], "anniu8.png")) + "wait 0.6\n");
    const json* save = byPicture(photo["scene"], "print_photos.png");
    const json* mail = byPicture(photo["scene"], "print_email.png");
    ASSERT_NE(save, nullptr) << "the photo screen";
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(byPicture(photo["scene"], "print_facebook.png"), nullptr) << "share stays hidden";

    json handedOver = walk.at(tapOn(save) + "wait 0.3\n" + tapOn(mail) + "wait 0.3\n");
    EXPECT_EQ(hostCalls(handedOver, "getSDPictures"), 1);
    EXPECT_EQ(hostCalls(handedOver, "savePrintScreen"), 1);
    EXPECT_EQ(hostCalls(handedOver, "sendEmailPrintScreen"), 1);
    engine::Image picture;
    std::string error;
    ASSERT_TRUE(picture.loadPng(walk.outDir() + "/pictures/photo-1.png", &error)) << error;
    EXPECT_EQ(picture.width(), 768);
    EXPECT_EQ(picture.height(), 1024);
}

}  // namespace
