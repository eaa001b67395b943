// The street as a player meets it: reached from the title, drifting until the first touch,
// the sky at a third of the street, the shops opened by taps on their markers, swipes that
// open nothing, the scroll position kept for the next street, the balloons' paces drawn from
// the seed, the poster, and the street filling windows of every shape.
//
// Script points are window pixels from the top left; dump boxes are in the same space.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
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

// --------------------------------------------------------------- reading dumps

// A text field of a dump object, or "" when it is missing or null.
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

std::vector<const json*> named(const json& tree, const std::string& name) {
    std::vector<const json*> out;
    collect(
        tree, [&](const json& n) { return text(n, "name") == name; }, out);
    return out;
}

const json* firstOfKind(const json& tree, const std::string& kind) {
    std::vector<const json*> out;
    collect(
        tree, [&](const json& n) { return text(n, "kind") == kind; }, out);
    return out.empty() ? nullptr : out.front();
}

const json* childWithTag(const json& node, int tag) {
    for (const auto& c : node["children"])
        if (c.value("tag", -1) == tag) return &c;
    return nullptr;
}

// The room host, its layer, and inside the background layer the sky and the table view.
const json* hostLayer(const json& dump, int tag) {
    const json& scene = dump["scene"];
    for (const auto& host : scene["children"])
        if (const json* layer = childWithTag(host, tag)) return layer;
    return nullptr;
}

const json* streetTable(const json& dump) {
    const json* bg = hostLayer(dump, 1111);
    return bg ? firstOfKind(*bg, "tableView") : nullptr;
}

// The table's container: the node the table moves when it scrolls.
const json* container(const json& dump) {
    const json* table = streetTable(dump);
    if (!table || (*table)["children"].empty()) return nullptr;
    return &(*table)["children"][0];
}

const json* sky(const json& dump) {
    const json* bg = hostLayer(dump, 1111);
    if (!bg || (*bg)["children"].empty()) return nullptr;
    return &(*bg)["children"][0];
}

float x(const json* node) {
    return node ? (*node)["position"][0].get<float>() : NAN;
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

const json* marker(const json& dump, int tag) {
    for (const json* m : named(dump["scene"], "mogu_jiejing"))
        if (m->value("tag", -1) == tag) return m;
    return nullptr;
}

int countEffects(const json& dump, const std::string& file) {
    int n = 0;
    for (const auto& e : dump["sounds"]) n += text(e, "op") == "effect" && text(e, "file") == file;
    return n;
}

std::vector<std::string> music(const json& dump) {
    std::vector<std::string> out;
    for (const auto& e : dump["sounds"])
        if (text(e, "op") == "music") out.push_back(text(e, "file"));
    return out;
}

bool logged(const json& dump, const std::string& line) {
    for (const auto& l : dump["log"])
        if (l.get<std::string>() == line) return true;
    return false;
}

int hostCalls(const json& dump, const std::string& method) {
    int n = 0;
    for (const auto& c : dump["host"]) n += text(c, "method") == method;
    return n;
}

// --------------------------------------------------------------- scripts

std::string sizeArg(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

// Where the title's start button stands once it has popped up, from a run that only looks.
Box startButton(int w, int h) {
    SalonRun look = runSalon("wait 4\ndump title\n", {"--size", sizeArg(w, h)});
    const json title = look.dump("title");
    const json* button = findDumpNode(title["scene"], "button_start");
    if (look.exitStatus != 0 || !button) {
        ADD_FAILURE() << "no start button on the title at " << w << "x" << h << ": "
                      << look.stderrText;
        return {};
    }
    return boxOf(*button);
}

// From launch to the street: the logo, the title, a tap on the start button at 4 s, its spin
// and the loading picture. The street is built at about 4.72 s.
std::string toStreet(int w = 768, int h = 1024) {
    Box b = startButton(w, h);
    std::ostringstream s;
    s << "wait 4\ntap " << b.cx() << " " << b.cy() << "\nwait 1\n";
    return s.str();
}

// The time the street was built: when its music started.
double streetBuiltAt(const json& dump) {
    double t = -1;
    for (const auto& e : dump["sounds"])
        if (text(e, "op") == "music" && text(e, "file") == "jiejing.mp3" && t < 0)
            t = e["t"].get<double>();
    return t;
}

std::string tapAt(const Box& b) {
    std::ostringstream s;
    s << "tap " << b.cx() << " " << b.cy() << "\n";
    return s.str();
}

// A tap on the pavement, away from every marker: it stops the drift and scrolls nothing.
const char* const kStopDrift = "tap 384 1000\nwait 0.5\n";

// Runs a script and checks that it ran.
SalonRun play(const std::string& script, std::vector<std::string> args = {}) {
    SalonRun run = runSalon(script, args);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    return run;
}

// --------------------------------------------------------------- drift and parallax

TEST(StreetScenario, TheFirstVisitDriftsLeftAtFiftyPointsASecondUntilTheFirstTouch) {
    const std::string script =
        toStreet() + "dump a\nwait 2\ndump b\n" + kStopDrift + "dump c\nwait 2\ndump d\n";
    SalonRun run = play(script);
    json a = run.dump("a"), b = run.dump("b"), c = run.dump("c"), d = run.dump("d");
    ASSERT_NE(container(a), nullptr) << "no street table in the dump";

    // It started at 0 on this first visit and went left at 50 points a second.
    const double built = streetBuiltAt(a);
    ASSERT_GT(built, 4.5);
    const double since = a["time"].get<double>() - built;
    EXPECT_NEAR(x(container(a)), -50.0 * since, 6.0);
    EXPECT_NEAR(x(container(b)) - x(container(a)), -100.f, 1.5f);
    EXPECT_FLOAT_EQ((*container(b))["position"][1].get<float>(), 0.f);

    // The tap stopped it for good.
    EXPECT_FLOAT_EQ(x(container(d)), x(container(c)));
    // ...at once: the step under way stopped with it.
    EXPECT_FLOAT_EQ(x(container(c)), x(container(b)));

    // The sky went along at a third.
    for (const json* dump : {&a, &b, &c, &d})
        EXPECT_NEAR(x(sky(*dump)), x(container(*dump)) / 3.f, 0.5f);
}

TEST(StreetScenario, TheSkyFollowsADragAtAThird) {
    const std::string script = toStreet() + kStopDrift +
                               "drag 700 1000 200 1000 1\nwait 0.1\ndump mid\nwait 2\ndump end\n";
    SalonRun run = play(script);
    for (const char* name : {"mid", "end"}) {
        json dump = run.dump(name);
        ASSERT_NE(container(dump), nullptr);
        EXPECT_LT(x(container(dump)), -300.f) << name;
        EXPECT_NEAR(x(sky(dump)), x(container(dump)) / 3.f, 0.5f) << name;
    }
    // A drag off the markers is the table's, so it keeps no position.
    json end = run.dump("end");
    EXPECT_EQ(end["game"]["streetVec2"], json::array({0, 0})) << end["game"]["streetVec2"];
}

// --------------------------------------------------------------- shop entry

struct ShopCase {
    const char* name;
    int tag;
    int house;
    const char* houseName;
    const char* music;
    // Drags (from x to x, on the pavement) that bring the marker into view.
    int drags;
};

class StreetShops : public ::testing::TestWithParam<ShopCase> {};

// The room host says so while a house has no room yet; once it has, the room's layer stands
// where the street was.
void expectHouse(const json& dump, const ShopCase& c) {
    EXPECT_EQ(music(dump).back(), c.music);
    EXPECT_EQ(streetTable(dump), nullptr) << "the street is still there";
    bool anyMissing = false;
    for (const auto& l : dump["log"]) {
        std::string line = l.get<std::string>();
        if (line.find("has no room controller yet") == std::string::npos) continue;
        anyMissing = true;
        EXPECT_EQ(line, std::string("GameScene: house ") + std::to_string(c.house) + " (" +
                            c.houseName + ") has no room controller yet");
    }
    if (!anyMissing) {
        EXPECT_NE(hostLayer(dump, 1113), nullptr);
    }
}

TEST_P(StreetShops, ATapOnAMarkerOpensItsRoomAfterTheLoadingPicture) {
    const ShopCase c = GetParam();
    std::string prefix = toStreet() + kStopDrift;
    for (int i = 0; i < c.drags; ++i) prefix += "drag 700 1000 100 1000 1.5\nwait 1.5\n";
    SalonRun look = play(prefix + "dump look\n");
    json seen = look.dump("look");
    const json* m = marker(seen, c.tag);
    ASSERT_NE(m, nullptr);
    Box b = boxOf(*m);
    ASSERT_GT(b.cx(), 0.f);
    ASSERT_LT(b.cx(), 768.f) << "the marker is not in view";

    SalonRun run =
        play(prefix + tapAt(b) + "dump tapped\nwait 0.1\ndump early\nwait 0.15\ndump room\n");
    json tapped = run.dump("tapped"), early = run.dump("early"), room = run.dump("room");
    EXPECT_EQ(countEffects(tapped, "mogu.mp3"), 1);
    EXPECT_EQ(hostCalls(tapped, "hideAdmobJNI"), hostCalls(seen, "hideAdmobJNI") + 1);
    // The tap keeps where the street was.
    EXPECT_EQ(tapped["game"]["streetVec2"], (*container(tapped))["position"]);

    // The loading picture shows for a fifth of a second, then the room is built in its place.
    EXPECT_FALSE(logged(early, "replaceLayer 240"));
    EXPECT_NE(streetTable(early), nullptr);
    EXPECT_TRUE(logged(room, "replaceLayer 240"));
    EXPECT_TRUE(logged(room, "replaceLayer 252"));
    expectHouse(room, c);
}

INSTANTIATE_TEST_SUITE_P(
    Markers, StreetShops,
    ::testing::Values(ShopCase{"facialSpa", 69, 1, "facial spa", "bg_makeup.mp3", 0},
                      ShopCase{"makeUp", 70, 0, "make-up room", "bg_makeup.mp3", 1},
                      ShopCase{"dressUp", 71, 2, "dress-up room", "bg_makeup.mp3", 2},
                      ShopCase{"showStage", 72, 3, "show stage", "bg_show.mp3", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StreetScenario, ADragThatBeganOnAMarkerOpensNothingAndScrollsNothing) {
    const std::string prefix = toStreet() + kStopDrift;
    SalonRun look = play(prefix + "dump look\n");
    const json seen = look.dump("look");
    const json* m = marker(seen, 69);
    ASSERT_NE(m, nullptr);
    Box b = boxOf(*m);

    std::ostringstream drag;
    drag << "dump before\ndrag " << b.cx() << " " << b.cy() << " " << b.cx() + 150 << " " << b.cy()
         << " 0.5\nwait 0.5\ndump after\n";
    SalonRun run = play(prefix + drag.str());
    json before = run.dump("before"), after = run.dump("after");
    ASSERT_NE(container(after), nullptr) << "the street is gone";
    EXPECT_EQ(countEffects(after, "mogu.mp3"), 0);
    EXPECT_FALSE(logged(after, "replaceLayer 240"));
    // The street claimed the touch: the table did not move, and the position was kept.
    EXPECT_EQ((*container(after))["position"], (*container(before))["position"]);
    EXPECT_EQ(after["game"]["streetVec2"], (*container(after))["position"]);
}

// --------------------------------------------------------------- the kept position

TEST(StreetScenario, ANewStreetStartsWhereTheLastClaimedTouchLeftIt) {
    // Scroll by hand, then open the menu (a touch the street claims) and restart the street.
    const std::string prefix =
        toStreet() + kStopDrift + "drag 700 1000 300 1000 1\nwait 1.5\ntap 54 54\nwait 1.5\n";
    SalonRun look = play(prefix + "dump menu\n");
    json menu = look.dump("menu");
    const json* restart = nullptr;
    std::vector<const json*> sprites;
    collect(
        menu["scene"], [](const json& n) { return text(n, "picture") == "anniu7.png"; }, sprites);
    ASSERT_EQ(sprites.size(), 1u) << "the menu did not unfold";
    restart = sprites.front();
    const json kept = menu["game"]["streetVec2"];
    EXPECT_EQ(kept, (*container(menu))["position"]);
    EXPECT_LT(kept[0].get<float>(), -300.f);

    SalonRun run =
        play(prefix + tapAt(boxOf(*restart)) + "wait 0.1\ndump again\nwait 0.1\ndump later\n");
    json again = run.dump("again");
    ASSERT_NE(container(again), nullptr);
    // A new room host with a new street, drifting on from the kept position.
    EXPECT_NEAR(x(container(again)), kept[0].get<float>(), 5.f);
    EXPECT_LE(x(container(again)), kept[0].get<float>());
    EXPECT_NEAR(x(sky(again)), x(container(again)) / 3.f, 0.5f);
}

TEST(StreetScenario, ComingBackFromARoomRestoresThePositionOfTheTap) {
    const std::string prefix = toStreet() + "wait 0.5\n";
    SalonRun look = play(prefix + "dump look\n");
    const json seen = look.dump("look");
    const json* m = marker(seen, 69);
    ASSERT_NE(m, nullptr);
    // The spa slides its desk in for 3 s before it takes touches.
    const std::string inRoom = prefix + tapAt(boxOf(*m)) + "wait 4.5\ndump room\n";
    SalonRun entered = play(inRoom);
    json room = entered.dump("room");
    if (logged(room, "GameScene: house 1 (facial spa) has no room controller yet"))
        GTEST_SKIP() << "the facial spa has no room yet, so its map button cannot be tapped";
    const json kept = room["game"]["streetVec2"];
    std::vector<const json*> maps;
    collect(
        room["scene"], [](const json& n) { return text(n, "picture") == "map.png"; }, maps);
    ASSERT_EQ(maps.size(), 1u);

    SalonRun back = play(inRoom + tapAt(boxOf(*maps.front())) + "wait 0.5\ndump street\n");
    json street = back.dump("street");
    ASSERT_EQ(countEffects(street, "buttonup.mp3"), countEffects(room, "buttonup.mp3") + 1)
        << "the facial spa did not hand the tap on its map button to the menu";
    ASSERT_NE(container(street), nullptr) << "the map button did not lead back to the street";
    // The drift runs again from where the tap left it.
    EXPECT_NEAR(x(container(street)), kept[0].get<float>(), 30.f);
    EXPECT_LE(x(container(street)), kept[0].get<float>());
}

// --------------------------------------------------------------- decorations

// The balloons' paces, measured from their climb between two dumps in their first second.
std::vector<double> balloonPaces(const SalonRun& run) {
    json a = run.dump("a"), b = run.dump("b");
    std::vector<const json*> first = named(a["scene"], "qiqiu"),
                             second = named(b["scene"], "qiqiu");
    EXPECT_EQ(first.size(), second.size());
    EXPECT_FALSE(first.empty());
    std::vector<double> paces;
    const double dt = b["time"].get<double>() - a["time"].get<double>();
    for (size_t i = 0; i < first.size() && i < second.size(); ++i) {
        double climb =
            (*second[i])["position"][1].get<double>() - (*first[i])["position"][1].get<double>();
        paces.push_back(climb > 0 ? 100.0 * dt / climb : -1.0);
    }
    return paces;
}

// Where in the seed's run of lrand48 draws the paces appear as consecutive draws, or -1.
long findPacesInDraws(unsigned seed, const std::vector<long>& tenths) {
    srand48(seed);
    std::vector<long> draws;
    for (int i = 0; i < 20000; ++i) draws.push_back(lrand48() % 30 + 10);
    for (size_t k = 0; k + tenths.size() <= draws.size(); ++k) {
        bool all = true;
        for (size_t i = 0; i < tenths.size() && all; ++i) all = draws[k + i] == tenths[i];
        if (all) return static_cast<long>(k);
    }
    return -1;
}

TEST(StreetScenario, TheBalloonsBobAtPacesDrawnFromTheSeed) {
    // Both dumps fall within a second of the street's build, before any balloon turns round.
    const std::string script = toStreet() + "dump a\nwait 0.6\ndump b\n";
    std::vector<std::vector<long>> perSeed;
    for (unsigned seed : {3u, 11u}) {
        SCOPED_TRACE(seed);
        SalonRun run = play(script, {"--seed", std::to_string(seed)});
        ASSERT_LT(run.dump("b")["time"].get<double>() - streetBuiltAt(run.dump("b")), 0.99);
        std::vector<long> tenths;
        for (double pace : balloonPaces(run)) {
            EXPECT_GE(pace, 1.0 - 1e-3);
            EXPECT_LE(pace, 3.9 + 1e-3);
            long t = std::lround(pace * 10.0);
            EXPECT_NEAR(pace * 10.0, static_cast<double>(t), 0.01) << "a pace of whole tenths";
            tenths.push_back(t);
        }
        // The paces are consecutive draws of the C library's generator under this seed.
        EXPECT_GE(findPacesInDraws(seed, tenths), 0) << ::testing::PrintToString(tenths);
        // And the same seed gives the same paces.
        EXPECT_EQ(balloonPaces(play(script, {"--seed", std::to_string(seed)})), balloonPaces(run));
        perSeed.push_back(tenths);
    }
    EXPECT_NE(perSeed[0], perSeed[1]);
}

TEST(StreetScenario, ThePostersTwoPicturesAreNeverBothFullyVisible) {
    // The pictures change 5 s and 10 s after the street is built: look at every frame around
    // both changes, and at the middle of each picture's turn.
    const std::string prefix = toStreet();
    SalonRun look = play(prefix + "dump look\n");
    const json seen = look.dump("look");
    const double built = streetBuiltAt(seen);
    ASSERT_GT(built, 4.5);
    double now = seen["time"].get<double>();
    std::string script = prefix;
    std::vector<std::string> names;
    auto waitUntil = [&](double t) {
        std::ostringstream w;
        w << "wait " << (t - now) << "\n";
        script += w.str();
        now = t;
    };
    auto dumpHere = [&](const std::string& name) {
        script += "dump " + name + "\n";
        names.push_back(name);
    };
    waitUntil(built + 2.5);
    dumpHere("firstTurn");
    for (double change : {5.0, 10.0}) {
        waitUntil(built + change - 3.0 / 60.0);
        for (int f = 0; f < 8; ++f) {
            dumpHere("change" + std::to_string(static_cast<int>(change)) + "_" + std::to_string(f));
            script += "wait 0.0166667\n";
            now += 1.0 / 60.0;
        }
        if (change == 5.0) {
            waitUntil(built + 7.5);
            dumpHere("secondTurn");
        }
    }
    SalonRun run = play(script);

    auto full = [](const json* n) {
        return (*n)["visible"].get<bool>() && (*n)["opacity"].get<int>() == 255;
    };
    for (const std::string& name : names) {
        json dump = run.dump(name);
        std::vector<const json*> ones = named(dump["scene"], "zhaopianqiang1_1jiejing");
        std::vector<const json*> twos = named(dump["scene"], "zhaopianqiang1_2jiejing");
        ASSERT_EQ(ones.size(), twos.size());
        ASSERT_FALSE(ones.empty()) << name;
        for (size_t k = 0; k < ones.size(); ++k) {
            EXPECT_FALSE(full(ones[k]) && full(twos[k])) << name << ", pair " << k;
            if (name == "firstTurn") {
                EXPECT_TRUE(full(ones[k]) && !full(twos[k])) << k;
            }
            if (name == "secondTurn") {
                EXPECT_TRUE(full(twos[k]) && !full(ones[k])) << k;
            }
        }
    }
}

// --------------------------------------------------------------- windows

struct WindowCase {
    int w, h;
};

class StreetWindows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(StreetWindows, TheStreetFillsTheWindow) {
    const WindowCase c = GetParam();
    SalonRun run =
        play(toStreet(c.w, c.h) + "dump street\nshot street\n", {"--size", sizeArg(c.w, c.h)});
    json dump = run.dump("street");
    const json* table = streetTable(dump);
    ASSERT_NE(table, nullptr);
    Box view = boxOf(*table);
    EXPECT_EQ(view.w, c.w);
    EXPECT_EQ(view.h, c.h);
    // The content stands on the window's bottom edge and is as tall as the window.
    const json* cell = firstOfKind(*table, "tableViewCell");
    ASSERT_NE(cell, nullptr);
    Box content = boxOf((*cell)["children"][0]);
    EXPECT_NEAR(content.h, c.h, 0.5f);
    EXPECT_NEAR(content.y, 0.f, 0.5f);
    // The sky covers the window.
    const json* sky = findDumpNode(dump["scene"], "tiankong_jiejing");
    ASSERT_NE(sky, nullptr);
    Box s = boxOf(*sky);
    EXPECT_LE(s.x, 0.f);
    EXPECT_GE(s.x + s.w, c.w);
    EXPECT_LE(s.y, 0.f);
    EXPECT_GE(s.y + s.h, c.h - 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StreetWindows,
                         ::testing::Values(WindowCase{768, 1024}, WindowCase{1080, 1920},
                                           WindowCase{1536, 2048}),
                         [](const auto& info) { return sizeArg(info.param.w, info.param.h); });

class StreetDriftPixels : public ::testing::TestWithParam<WindowCase> {};

// While it drifts, the street, the sky, the buildings, the street lamps and the clouds move by
// whole window pixels from frame to frame, so none of their pictures is resampled on the way; the
// drift keeps its 50 points a second and the sky its third.
TEST_P(StreetDriftPixels, TheDriftMovesEverythingByWholePixels) {
    const WindowCase c = GetParam();
    std::string script = toStreet(c.w, c.h);
    constexpr int kDumps = 8;
    for (int i = 0; i < kDumps; ++i) script += "dump f" + std::to_string(i) + "\nwait 0.05\n";
    script += "wait 2\ndump last\n";
    SalonRun run = play(script, {"--size", sizeArg(c.w, c.h)});
    const json first = run.dump("f0");
    ASSERT_NE(container(first), nullptr) << "no street table in the dump";
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
    // Where each watched node is on the window, in pixels.
    auto boxes = [](const json& dump) {
        std::vector<std::pair<std::string, Box>> out;
        for (const char* name : {"jianzhu1_jiejing", "jianzhu2_jiejing", "yuncai1_jiejing",
                                 "yuncai2_jiejing", "tiankong_jiejing", "ludeng_jiejing"})
            for (const json* node : named(dump["scene"], name)) out.push_back({name, boxOf(*node)});
        return out;
    };
    const auto start = boxes(first);
    ASSERT_GE(start.size(), 6u);
    for (int i = 0; i < kDumps; ++i) {
        const std::string name = "f" + std::to_string(i);
        const json dump = run.dump(name);
        EXPECT_TRUE(whole(boxOf(*container(dump)).x)) << name << ": " << boxOf(*container(dump)).x;
        EXPECT_TRUE(whole(boxOf(*sky(dump)).x)) << name << ": " << boxOf(*sky(dump)).x;
        const auto now = boxes(dump);
        ASSERT_EQ(now.size(), start.size()) << name;
        for (size_t k = 0; k < now.size(); ++k) {
            EXPECT_TRUE(whole(now[k].second.x - start[k].second.x))
                << name << ": " << now[k].first << " moved " << now[k].second.x - start[k].second.x;
            EXPECT_TRUE(whole(now[k].second.y - start[k].second.y))
                << name << ": " << now[k].first << " moved " << now[k].second.y - start[k].second.y;
        }
        EXPECT_NEAR(x(sky(dump)), x(container(dump)) / 3.f, 0.5f + 1e-3f) << name;
    }
    // 50 points a second, to the pixel.
    const json last = run.dump("last");
    const double seconds = last["time"].get<double>() - first["time"].get<double>();
    EXPECT_NEAR(x(container(last)) - x(container(first)), -50.0 * seconds, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StreetDriftPixels,
                         ::testing::Values(WindowCase{768, 1024}, WindowCase{1536, 2048}),
                         [](const auto& info) { return sizeArg(info.param.w, info.param.h); });

}  // namespace
