// The title screen as a player meets it: the start button ignores taps until it has popped
// up, one tap spins it and leads through the loading picture to the street, a second tap
// changes nothing, the title and the street play their own music, and the banner is hidden
// only when the title is reached from the menu's home button.
//
// Script points are window pixels from the top left; dump boxes are in the same space.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunSalon.h"

using nlohmann::json;
using testsupport::findDumpNode;
using testsupport::runSalon;
using testsupport::SalonRun;

namespace {

// The logo hands over to the title after 1.5 s; the button pops up 2 s later.
constexpr double kTitleAt = 1.5;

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

bool hasKind(const json& dump, const std::string& kind) {
    std::vector<const json*> out;
    collect(
        dump["scene"], [&](const json& n) { return text(n, "kind") == kind; }, out);
    return !out.empty();
}

std::vector<const json*> withPicture(const json& dump, const std::string& picture) {
    std::vector<const json*> out;
    collect(
        dump["scene"], [&](const json& n) { return text(n, "picture") == picture; }, out);
    return out;
}

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

Box boxOf(const json& node) {
    const json& b = node["box"];
    return {b["x"].get<float>(), b["y"].get<float>(), b["w"].get<float>(), b["h"].get<float>()};
}

std::string tapAt(const Box& b) {
    std::ostringstream s;
    s << "tap " << b.x + b.w / 2 << " " << b.y + b.h / 2 << "\n";
    return s.str();
}

int countEffects(const json& dump, const std::string& file) {
    int n = 0;
    for (const auto& e : dump["sounds"]) n += text(e, "op") == "effect" && text(e, "file") == file;
    return n;
}

struct Music {
    std::string file;
    double t;
};

std::vector<Music> music(const json& dump) {
    std::vector<Music> out;
    for (const auto& e : dump["sounds"])
        if (text(e, "op") == "music") out.push_back({text(e, "file"), e["t"].get<double>()});
    return out;
}

std::vector<double> hostCallTimes(const json& dump, const std::string& method) {
    std::vector<double> out;
    for (const auto& c : dump["host"])
        if (text(c, "method") == method) out.push_back(c["t"].get<double>());
    return out;
}

std::string sizeArg(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

SalonRun play(const std::string& script, const std::vector<std::string>& args = {}) {
    SalonRun run = runSalon(script, args);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    return run;
}

// Where the start button stands once it has popped up.
Box startButton(const std::vector<std::string>& args = {}) {
    SalonRun look = play("wait 4\ndump title\n", args);
    const json title = look.dump("title");
    const json* button = findDumpNode(title["scene"], "button_start");
    if (!button) {
        ADD_FAILURE() << "no start button on the title";
        return {};
    }
    return boxOf(*button);
}

TEST(TitleScenario, TapsBeforeTheStartButtonPopsUpMissIt) {
    const Box button = startButton();
    // At 1 s and at 1.9 s into the title the button is still at scale 0.
    const std::string script = "wait 2.5\n" + tapAt(button) + "wait 0.85\n" + tapAt(button) +
                               "dump early\nwait 1.5\ndump later\n";
    SalonRun run = play(script);
    json early = run.dump("early"), later = run.dump("later");
    ASSERT_LT(early["time"].get<double>(), kTitleAt + 2.0);
    const json* b = findDumpNode(early["scene"], "button_start");
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ((*b)["scale"][0].get<float>(), 0.f);
    EXPECT_EQ(countEffects(later, "buttonup.mp3"), 0);
    // Still the title, with its own music only.
    EXPECT_NE(findDumpNode(later["scene"], "button_start"), nullptr);
    EXPECT_FALSE(hasKind(later, "tableView"));
    std::vector<Music> played = music(later);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].file, "bg_start.mp3");
}

TEST(TitleScenario, OneTapSpinsTheButtonAndLoadsTheStreetASecondTapChangesNothing) {
    const Box button = startButton();
    const std::string script = "wait 4\n" + tapAt(button) + "wait 0.25\ndump spinning\n" +
                               tapAt(button) + "wait 0.3\ndump loading\nwait 0.4\ndump street\n";
    SalonRun run = play(script);
    json spinning = run.dump("spinning"), loading = run.dump("loading"),
         street = run.dump("street");

    // Half way round after a quarter of a second, one press sound.
    const json* b = findDumpNode(spinning["scene"], "button_start");
    ASSERT_NE(b, nullptr);
    const float turned = (*b)["rotation"].get<float>();
    EXPECT_GT(turned, 90.f);
    EXPECT_LT(turned, 270.f);
    EXPECT_EQ(countEffects(spinning, "buttonup.mp3"), 1);
    EXPECT_TRUE(withPicture(spinning, "loading.png").empty());

    // After the spin the loading picture covers the title...
    std::vector<const json*> pictures = withPicture(loading, "loading.png");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE((*pictures[0])["visible"].get<bool>());
    EXPECT_NE(findDumpNode(loading["scene"], "button_start"), nullptr);

    // ...and 0.2 s later the street replaces the whole scene.
    EXPECT_TRUE(hasKind(street, "tableView"));
    EXPECT_EQ(findDumpNode(street["scene"], "button_start"), nullptr);
    EXPECT_EQ(countEffects(street, "buttonup.mp3"), 1) << "the second tap was ignored";

    // The title's music, then the street's, started once at the hand-over.
    std::vector<Music> played = music(street);
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played.front().file, "bg_start.mp3");
    EXPECT_LT(played.front().t, kTitleAt + 0.05);
    double streetAt = -1;
    for (const Music& m : played) {
        if (m.file != "jiejing.mp3") continue;
        if (streetAt < 0) streetAt = m.t;
        EXPECT_DOUBLE_EQ(m.t, streetAt) << "the street was loaded twice";
    }
    EXPECT_EQ(played.back().file, "jiejing.mp3");
    // Tap at 4 s, a spin of 0.5 s, the loading picture for 0.2 s.
    EXPECT_NEAR(streetAt, 4.0 + 2.0 / 60 + 0.5 + 0.2, 2.5 / 60);
}

TEST(TitleScenario, TheBannerIsHiddenOnlyWhenTheTitleComesFromTheMenusHomeButton) {
    const Box button = startButton();
    // To the street, then open the menu in its top left corner.
    const std::string prefix = "wait 4\n" + tapAt(button) + "wait 1\ntap 54 54\nwait 1.5\n";
    SalonRun look = play(prefix + "dump menu\n");
    const json menu = look.dump("menu");
    std::vector<const json*> home = withPicture(menu, "anniu10.png");
    ASSERT_EQ(home.size(), 1u) << "the menu did not unfold";
    const double homeAt = menu["time"].get<double>();

    SalonRun run = play(prefix + tapAt(boxOf(*home[0])) + "wait 0.5\ndump title\n");
    json title = run.dump("title");
    ASSERT_NE(findDumpNode(title["scene"], "button_start"), nullptr) << "not back at the title";
    std::vector<Music> played = music(title);
    EXPECT_EQ(played.back().file, "bg_start.mp3");

    // The logo hides it at launch; the title it hands over to does not; the street shows it;
    // the title reached from home hides it again.
    std::vector<double> hidden = hostCallTimes(title, "hideAdmobJNI");
    int fromLogo = 0, fromTitle = 0, fromHome = 0;
    for (double t : hidden) {
        if (t < kTitleAt) {
            ++fromLogo;
        } else if (t < homeAt) {
            ++fromTitle;
        } else {
            ++fromHome;
        }
    }
    EXPECT_GE(fromLogo, 1);
    EXPECT_EQ(fromTitle, 0);
    EXPECT_EQ(fromHome, 1);
    EXPECT_FALSE(hostCallTimes(title, "showAdmobJNI").empty());
}

struct WindowCase {
    int w, h;
};

class TitleWindows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(TitleWindows, TheStartButtonLeadsToTheStreetAtEveryWindowSize) {
    const WindowCase c = GetParam();
    const std::vector<std::string> size = {"--size", sizeArg(c.w, c.h)};
    const Box button = startButton(size);
    EXPECT_GE(button.x, 0.f);
    EXPECT_LE(button.x + button.w, c.w);
    EXPECT_GE(button.y, 0.f);
    EXPECT_LE(button.y + button.h, c.h);
    SalonRun run =
        play("wait 3.9\nshot title\nwait 0.1\n" + tapAt(button) + "wait 1\ndump street\n", size);
    EXPECT_TRUE(hasKind(run.dump("street"), "tableView"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, TitleWindows,
                         ::testing::Values(WindowCase{768, 1024}, WindowCase{1080, 1920},
                                           WindowCase{1536, 2048}),
                         [](const auto& info) { return sizeArg(info.param.w, info.param.h); });

}  // namespace
