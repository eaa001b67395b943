// Things a child looks for: the street's markers on the shop doors, the photo screen's close
// button inside the window at every size, the partner beside the girl on the show stage rather
// than behind her hair, and the make-up room's lock badges on their brushes.
//
// Where a picture's box is wider than what it shows, the check reads the picture's own pixels:
// a box maps its picture linearly (none of these nodes is turned when it is measured).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "support/RunSalon.h"

using nlohmann::json;
using testsupport::findDumpNode;
using testsupport::findDumpNodeIf;
using testsupport::ScriptWalk;
using testsupport::tapOn;

namespace {

using Box = testsupport::DumpBox;
using testsupport::boxOf;

const json* named(const json& dump, const std::string& name, int tag) {
    return findDumpNodeIf(dump["scene"], [&](const json& n) {
        return n.value("name", "") == name && n.value("tag", -2) == tag;
    });
}

const json* byPicture(const json& dump, const std::string& picture) {
    return findDumpNodeIf(dump["scene"], [&](const json& n) {
        return n.value("picture", json()).is_string() && n["picture"] == picture &&
               n.value("visible", false);
    });
}

engine::Image picture(const std::string& file) {
    engine::Image image;
    std::string error;
    EXPECT_TRUE(image.loadPng(std::string(SALON_BUILD_DIR) + "/assets/" + file, &error))
        << file << ": " << error;
    return image;
}

// The first and last columns of a picture with a visibly drawn pixel, as window x in `box`.
std::pair<double, double> visibleColumns(const std::string& file, const Box& box) {
    engine::Image image = picture(file);
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y)[3] > 32) first = std::min(first, x), last = std::max(last, x);
    const double k = image.width() ? box.w / image.width() : 0;
    return {box.x + first * k, box.x + (last + 1) * k};
}

// Whether the window point lies on a visibly drawn pixel of the picture shown in `box`.
bool onPixels(const std::string& file, const Box& box, double x, double y) {
    engine::Image image = picture(file);
    if (image.empty() || box.w <= 0 || box.h <= 0) return false;
    int px = static_cast<int>((x - box.x) / box.w * image.width());
    int py = static_cast<int>((y - box.y) / box.h * image.height());
    if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) return false;
    return image.pixel(px, py)[3] > 128;
}

std::string toStreet(ScriptWalk& walk) {
    json title = walk.at("wait 4\n");
    return tapOn(findDumpNode(title["scene"], "button_start")) + "wait 1.5\n";
}

// ---------------------------------------------------------------- street

TEST(FindAndSee, EveryShopMarkerSitsOnItsDoorAtLeast120PointsAcrossAndSpins) {
    ScriptWalk walk;
    json street = walk.at(toStreet(walk) + "shot street\n");
    json later = walk.at("wait 0.25\n");
    for (int tag = 69; tag <= 72; ++tag) {
        const json* marker = named(street, "mogu_jiejing", tag);
        const json* door = named(street, "men_jiejing", tag);
        ASSERT_NE(marker, nullptr) << tag;
        ASSERT_NE(door, nullptr) << tag;
        // The box of a turning badge grows with its angle; its size does not.
        const double across =
            (*marker)["size"][0].get<double>() * (*marker)["scale"][0].get<double>();
        EXPECT_GE(across, 120) << tag;
        Box m = boxOf(marker), d = boxOf(door);
        EXPECT_NEAR(m.cx(), d.cx(), 0.5) << tag << ": in the middle of the door";
        EXPECT_GE(m.cy() - across / 2, d.y) << tag << ": below the top of the door";
        EXPECT_LE(m.cy() + across / 2, d.y + d.h) << tag << ": above the doorstep";
        EXPECT_GE(across, d.w - 20) << tag << ": about as wide as the door";

        EXPECT_GT((*marker)["actions"].get<int>(), 0) << tag;
        const json* turned = named(later, "mogu_jiejing", tag);
        ASSERT_NE(turned, nullptr);
        EXPECT_NE((*turned)["rotation"].get<double>(), (*marker)["rotation"].get<double>())
            << tag << ": it keeps spinning";
    }
}

// ---------------------------------------------------------------- photo screen

struct WindowSize {
    int w, h;
};

class CloseButton : public ::testing::TestWithParam<WindowSize> {};

TEST_P(CloseButton, LiesWhollyInsideTheWindow) {
    const WindowSize win = GetParam();
    ScriptWalk walk({"--size", std::to_string(win.w) + "x" + std::to_string(win.h)});
    json street = walk.at(toStreet(walk));
    json menu = walk.at(tapOn(byPicture(street, "anniu3.png")) + "wait 1\n");
    json photo = walk.at(tapOn(byPicture(menu, "anniu8.png")) + "wait 0.6\nshot photo\n");
    const json* close = byPicture(photo, "print_close.png");
    ASSERT_NE(close, nullptr) << "the photo screen";
    Box b = boxOf(close);
    EXPECT_GE(b.x, 0);
    EXPECT_GE(b.y, 0);
    EXPECT_LE(b.x + b.w, win.w);
    EXPECT_LE(b.y + b.h, win.h);
    // Still in the sheet's top-right corner, where a close button is looked for.
    EXPECT_GT(b.cx(), win.w * 0.8);
    EXPECT_LT(b.cy(), win.h * 0.2);

    json closed = walk.at(tapOn(close) + "wait 0.3\n");
    EXPECT_EQ(byPicture(closed, "print_close.png"), nullptr) << "the button still closes it";
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseButton,
                         // Portrait, a small portrait window and landscape: each cut the
                         // button before.
                         ::testing::Values(WindowSize{768, 1024}, WindowSize{480, 640},
                                           WindowSize{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

// ---------------------------------------------------------------- show stage

TEST(FindAndSee, ThePartnerStandsBesideTheGirlNotBehindAnyHairSheCanWear) {
    ScriptWalk walk;
    json street = walk.at(toStreet(walk));
    json stage = walk.at(tapOn(named(street, "mogu_jiejing", 72)) + "wait 1\n");
    json partner = walk.at(tapOn(byPicture(stage, "man.png")) + "wait 3.5\nshot stage\n");
    const json* boy = findDumpNode(partner["scene"], "boy_show_banniang");
    const json* hair = findDumpNode(partner["scene"], "hair_dressup");
    ASSERT_NE(boy, nullptr);
    ASSERT_NE(hair, nullptr);
    const double boyLeft = visibleColumns("boy_show_banniang.png", boxOf(boy)).first;
    // Every hair picture fills the same box over the head; the widest one counts.
    double hairRight = 0;
    for (int n = 1; n <= 10; ++n)
        hairRight = std::max(
            hairRight,
            visibleColumns("hair" + std::to_string(n) + "_dressup.png", boxOf(hair)).second);
    EXPECT_GT(hairRight, boxOf(hair).x) << "the hair is seen";
    EXPECT_GE(boyLeft, hairRight) << "the partner's left edge is clear of the girl's hair";
    EXPECT_LE(boxOf(boy).x + boxOf(boy).w, 768) << "and he stays on the stage";
}

// ---------------------------------------------------------------- make-up room

TEST(FindAndSee, TheMakeUpLockBadgesSitOnTheirBrushes) {
    ScriptWalk walk;
    json street = walk.at(toStreet(walk));
    json room = walk.at(tapOn(named(street, "mogu_jiejing", 70)) +
                        "wait 4\nhost reward-cached true 1\nwait 0.2\n" +
                        "drag 700 1000 100 1000 0.6\nwait 1.5\n"
                        "drag 700 1000 100 1000 0.6\nwait 1.5\n"
                        "drag 700 1000 100 1000 0.6\nwait 1.5\nshot locks\n");
    int badges = 0;
    for (const char* name :
         {"eye_shadow_brush4", "eye_shadow_brush5", "eye_shadow_brush9", "eye_shadow_brush10"}) {
        const json* brush = findDumpNode(room["scene"], name);
        ASSERT_NE(brush, nullptr) << name;
        const json* badge = findDumpNode(*brush, "RewardLock");
        ASSERT_NE(badge, nullptr) << name << " is locked";
        ++badges;
        Box b = boxOf(brush), lock = boxOf(badge);
        const std::string file = (*brush)["picture"].get<std::string>();
        EXPECT_TRUE(onPixels(file, b, lock.cx(), lock.cy()))
            << name << ": the badge's middle is on the brush, not beside it";
        EXPECT_GE(lock.x, b.x);
        EXPECT_LE(lock.x + lock.w, b.x + b.w) << name << ": within the brush's picture";
    }
    EXPECT_EQ(badges, 4);
}

}  // namespace
