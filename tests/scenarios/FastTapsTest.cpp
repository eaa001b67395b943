// Fast fingers: a small child taps the same thing two or three times within a fraction of a
// second. Each test plays one such sequence at several gaps between the taps and checks the
// state it leaves: which screen shows, the outfit in the store, the highlights, the tray and its
// list, where the desk strip stands, the host calls made and how often a room was built.
//
// Tap points come from dumps of the same runs up to that moment: the game runs on a fixed clock
// with a fixed seed, so replaying a script gives the same screen again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/RunSalon.h"

using nlohmann::json;
using testsupport::lastLines;
using testsupport::runSalon;

using testsupport::boxOf;
using testsupport::DumpBox;
using testsupport::dumpEffects;
using testsupport::dumpHostCalls;
using testsupport::dumpMusic;
using testsupport::dumpText;
using testsupport::findDumpNodes;

namespace {

// Seconds between the taps of one sequence: at once, inside the menu's fold and the tray's
// move (0.2 s), inside the loading picture (0.2 s), and just after them.
const double kGaps[] = {0.0, 0.05, 0.1, 0.15, 0.25};

std::string gapText(double gap) {
    std::ostringstream s;
    s << gap;
    return s.str();
}

std::string wait(double seconds) {
    return "wait " + gapText(seconds) + "\n";
}

std::vector<const json*> all(const json& dump, const std::function<bool(const json&)>& match) {
    return findDumpNodes(dump["scene"], match);
}

const json* first(const json& dump, const std::function<bool(const json&)>& match) {
    std::vector<const json*> out = all(dump, match);
    return out.empty() ? nullptr : out.front();
}

const json* named(const json& dump, const std::string& name, int tag = -2) {
    return first(dump, [&](const json& n) {
        return dumpText(n, "name") == name && (tag == -2 || n.value("tag", -2) == tag);
    });
}

// A shown node with that picture.
const json* showing(const json& dump, const std::string& picture) {
    return first(dump, [&](const json& n) {
        return dumpText(n, "picture") == picture && n.value("visible", false);
    });
}

int countShowing(const json& dump, const std::string& picture) {
    return static_cast<int>(all(dump, [&](const json& n) {
                                return dumpText(n, "picture") == picture &&
                                       n.value("visible", false);
                            }).size());
}

// "tap X Y" at the centre of a dumped node's box.
std::string tapOn(const json* node) {
    if (!node) return "# nothing to tap\n";
    const json& b = (*node)["box"];
    std::ostringstream s;
    s << "tap " << std::lround(b["x"].get<double>() + b["w"].get<double>() / 2) << " "
      << std::lround(b["y"].get<double>() + b["h"].get<double>() / 2) << "\n";
    return s.str();
}

double boxX(const json* node) {
    return node ? (*node)["box"]["x"].get<double>() : NAN;
}

int logLines(const json& dump, const std::string& line) {
    int n = 0;
    for (const json& l : dump["log"]) n += l.is_string() && l.get<std::string>() == line;
    return n;
}

// The room host's five layers, each present once.
void expectFiveLayersOnce(const json& dump, const std::string& label) {
    for (int tag = 1111; tag <= 1115; ++tag)
        EXPECT_EQ(all(dump, [&](const json& n) { return n.value("tag", -2) == tag; }).size(), 1u)
            << label << ": layer " << tag;
}

// The title screen shows (its start button), which only the menu's home button may bring.
bool onTitle(const json& dump) {
    return named(dump, "button_start") != nullptr;
}

// A folded menu shows none of home, sound, restart and photo.
void expectMenuFolded(const json& dump, const std::string& label) {
    for (const char* p : {"anniu10.png", "anniu5.png", "anniu6.png", "anniu7.png", "anniu8.png"})
        EXPECT_EQ(showing(dump, p), nullptr) << label << ": " << p;
    EXPECT_NE(showing(dump, "anniu3.png"), nullptr) << label;
}

// Runs the scripts side by side; each dump is the one named "end".
std::vector<json> playAll(const std::vector<std::string>& scripts) {
    std::vector<json> dumps(scripts.size());
    std::vector<std::thread> runs;
    for (size_t i = 0; i < scripts.size(); ++i)
        runs.emplace_back([&, i] {
            auto run = runSalon(scripts[i] + "dump end\n");
            EXPECT_EQ(run.exitStatus, 0) << lastLines(run.stderrText);
            dumps[i] = run.dump("end");
        });
    for (std::thread& t : runs) t.join();
    return dumps;
}

json play(const std::string& script) {
    return playAll({script}).front();
}

// The ways in, found once on the intact game.
struct Routes {
    bool found = false;
    std::string toStreet;    // the street, drifting stopped
    std::string onward;      // from there, one drag that brings three markers near
    std::string makeUpShop;  // then a tap on the make-up room's marker
    std::string dressShop;   // or on the dress-up room's
    json street;             // the street at the end of toStreet

    std::string toMakeUp() const { return toStreet + onward + makeUpShop + wait(4); }
    std::string toDressUp() const { return toStreet + onward + dressShop + wait(4.5); }
};

const Routes& routes() {
    static Routes r = [] {
        Routes r;
        const json title = play(wait(3.8));
        const json* start = named(title, "button_start");
        r.toStreet = wait(3.8) + tapOn(start) + wait(1.5) + "tap 384 1000\n" + wait(0.5);
        r.onward = "drag 700 1000 100 1000 1.5\n" + wait(1.5);
        std::vector<json> streets = playAll({r.toStreet, r.toStreet + r.onward});
        r.street = streets[0];
        const json* makeUp = named(streets[1], "mogu_jiejing", 70);
        const json* dress = named(streets[1], "mogu_jiejing", 71);
        r.makeUpShop = tapOn(makeUp);
        r.dressShop = tapOn(dress);
        r.found = start && makeUp && dress;
        return r;
    }();
    return r;
}

#define NEED_ROUTES(r) \
    if (!(r).found) GTEST_SKIP() << "the title or the street's markers are not there to be played"

// The tray's root: the parent of its arrow.
const json* dressTray(const json& dump) {
    return first(dump, [](const json& n) {
        if (auto it = n.find("children"); it != n.end())
            for (const json& c : *it)
                if (dumpText(c, "name") == "5jiantou_dressup") return true;
        return false;
    });
}

// The tray shows a list: its "quyu_dressup" holds a child tagged 100.
bool dressTrayHasList(const json& dump) {
    const json* tray = dressTray(dump);
    if (!tray) return false;
    for (const json& c : (*tray)["children"])
        if (dumpText(c, "name") == "quyu_dressup")
            for (const json& l : c["children"])
                if (l.value("tag", -2) == 100) return true;
    return false;
}

std::vector<int> highlighted(const json& dump) {
    std::vector<int> tags;
    for (const json* n : all(dump, [](const json& n) {
             return dumpText(n, "name") == "dressbutton_click" && n.value("visible", false);
         }))
        tags.push_back(n->value("tag", -2));
    return tags;
}

}  // namespace

// Open the menu, then tap the menu button twice: the second tap comes while the four buttons
// fly home over it. It is a tap on the menu button, never on home: the room stays, with its
// outfit, and in the dress-up room the open category alone shows its selected look.
TEST(FastTaps, TheMenuButtonTappedWhileTheMenuFoldsKeepsTheRoom) {
    const Routes& r = routes();
    NEED_ROUTES(r);
    struct Room {
        const char* name;
        std::string way;
        const char* roomNode;  // a node that only this room has
    };
    const json dressRoom = play(r.toDressUp());
    const std::string dressed = tapOn(named(dressRoom, "dressbutton", 4)) + wait(0.7);
    const json dressList = play(r.toDressUp() + dressed);
    const std::string chosen = dressed + tapOn(showing(dressList, "_dress3_dressup.png")) + wait(1);
    const Room rooms[] = {
        {"make-up", r.toMakeUp(), "zhuomian1_makeup"},
        {"dress-up", r.toDressUp() + chosen, "girl_kongbai_dressup"},
    };

    for (const Room& room : rooms) {
        const json before = play(room.way);
        const std::string menu = tapOn(showing(before, "anniu3.png"));
        ASSERT_NE(menu, "# nothing to tap\n") << room.name;
        std::vector<std::string> scripts;
        for (double gap : kGaps)
            scripts.push_back(room.way + menu + wait(1.2) + menu + wait(gap) + menu + wait(1) +
                              "dump open\n" + menu + wait(4));
        const std::vector<json> ends = playAll(scripts);
        for (size_t i = 0; i < ends.size(); ++i) {
            const json& end = ends[i];
            const std::string label = std::string(room.name) + ", gap " + gapText(kGaps[i]);
            EXPECT_FALSE(onTitle(end)) << label;
            EXPECT_NE(named(end, room.roomNode), nullptr) << label;
            EXPECT_EQ(dumpMusic(end), dumpMusic(before)) << label;
            EXPECT_EQ(end["game"], before["game"]) << label << ": the store changed";
            expectMenuFolded(end, label);
            if (std::string(room.name) == "dress-up") {
                EXPECT_EQ(end["game"]["dressIndex"], 3) << label;
                EXPECT_EQ(highlighted(end), std::vector<int>{4}) << label;
                EXPECT_TRUE(dressTrayHasList(end)) << label;
            }
        }
    }
}

// Tap the tray's arrow, then the category button again at once: the button never shows as
// selected without its list. The tray comes back with the list, and a cell of it dresses her.
TEST(FastTaps, ACategoryPressedWhileTheTrayLeavesBringsItBackWithItsList) {
    const Routes& r = routes();
    NEED_ROUTES(r);
    const json room = play(r.toDressUp());
    const std::string button = tapOn(named(room, "dressbutton", 4));
    const json open = play(r.toDressUp() + button + wait(0.7));
    const json* arrow = named(open, "5jiantou_dressup");
    ASSERT_NE(arrow, nullptr);
    const double trayIn = boxX(dressTray(open));
    const std::string cell = tapOn(showing(open, "_dress1_dressup.png"));

    std::vector<std::string> scripts;
    for (double gap : kGaps)
        scripts.push_back(r.toDressUp() + button + wait(0.7) + tapOn(arrow) + wait(gap) + button +
                          wait(1) + "dump back\n" + cell + wait(0.5));
    const std::vector<json> ends = playAll(scripts);
    for (size_t i = 0; i < ends.size(); ++i) {
        const json& end = ends[i];
        const std::string label = "gap " + gapText(kGaps[i]);
        EXPECT_EQ(highlighted(end), std::vector<int>{4}) << label;
        EXPECT_TRUE(dressTrayHasList(end)) << label;
        const json* tray = dressTray(end);
        ASSERT_NE(tray, nullptr) << label;
        EXPECT_TRUE((*tray)["visible"].get<bool>()) << label;
        EXPECT_NEAR(boxX(tray), trayIn, 0.5) << label;
        EXPECT_EQ(dumpEffects(end, "jump.mp3"), 2) << label;
        EXPECT_EQ(end["game"]["dressIndex"], 1) << label << ": the list's cell did not dress her";
    }
}

// The same in the make-up room: a tap on the desk sends the tray out, and a tap on the eye box
// at once after it brings the tray back with the eye list.
TEST(FastTaps, ABoxTappedWhileTheTrayLeavesBringsItBackWithItsList) {
    const Routes& r = routes();
    NEED_ROUTES(r);
    const json desk = play(r.toMakeUp());
    const std::string box = tapOn(named(desk, "eyebox_makeup"));
    const std::string away = "tap 384 690\n";  // the bare desk between the first page's items
    const std::string opened = r.toMakeUp() + box + wait(0.7);
    const std::vector<json> looks = playAll({opened, opened + away + wait(0.5)});
    auto listArea = [](const json& dump) { return named(dump, "quyu_zhuomian2_makeup"); };
    auto hasList = [&](const json& dump) {
        const json* area = listArea(dump);
        if (!area) return false;
        for (const json& child : (*area)["children"])
            if (child.value("tag", -2) == 100) return true;
        return false;
    };
    ASSERT_TRUE(hasList(looks[0]));
    ASSERT_FALSE(hasList(looks[1])) << "the tap on the desk no longer sends the tray out";
    const double trayIn = boxX(listArea(looks[0]));

    std::vector<std::string> scripts;
    for (double gap : kGaps) scripts.push_back(opened + away + wait(gap) + box + wait(1));
    const std::vector<json> ends = playAll(scripts);
    for (size_t i = 0; i < ends.size(); ++i) {
        const std::string label = "gap " + gapText(kGaps[i]);
        EXPECT_TRUE(hasList(ends[i])) << label;
        EXPECT_NEAR(boxX(listArea(ends[i])), trayIn, 0.5) << label;
    }
}

// Three taps on a shop marker, then two on the map button: each house is built once, its music
// starts once, and the host keeps one of each of its five layers.
TEST(FastTaps, EachRequestWhileTheLoadingShowsBuildsNothingMore) {
    const Routes& r = routes();
    NEED_ROUTES(r);
    const std::string shop = r.makeUpShop;
    const json room = play(r.toMakeUp());
    const std::string map = tapOn(showing(room, "map.png"));
    ASSERT_NE(map, "# nothing to tap\n");

    std::vector<std::string> scripts;
    for (double gap : kGaps)
        scripts.push_back(r.toStreet + r.onward + shop + wait(gap) + shop + wait(gap) + shop +
                          wait(4.5) + "dump room\n" + map + wait(gap) + map + wait(1));
    const std::vector<json> ends = playAll(scripts);
    const std::vector<std::string> street = dumpMusic(r.street);
    for (size_t i = 0; i < ends.size(); ++i) {
        const json& end = ends[i];
        const std::string label = "gap " + gapText(kGaps[i]);
        EXPECT_EQ(logLines(end, "replaceLayer 240"), 2) << label;
        EXPECT_EQ(logLines(end, "replaceLayer 252"), 2) << label;
        std::vector<std::string> expected = street;
        expected.push_back("bg_makeup.mp3");
        expected.push_back("jiejing.mp3");
        EXPECT_EQ(dumpMusic(end), expected) << label;
        expectFiveLayersOnce(end, label);
        EXPECT_NE(named(end, "mogu_jiejing", 70), nullptr) << label << ": not back on the street";
        // The painted face went with her.
        EXPECT_FALSE(end["game"]["makeUpRender"].is_null()) << label;
    }
}

// With a video ready and the desk on the locked brushes' page, a level sideways drag that
// starts on a locked brush turns the page or snaps back, and never unlocks it; only a touch
// that stays put unlocks it. The strip then stands on a whole page.
TEST(FastTaps, ADragFromALockedBrushIsNoTapAndTheDeskSnapsToAPage) {
    const Routes& r = routes();
    NEED_ROUTES(r);
    const std::string turn = "drag 600 700 100 690 0.4\n" + wait(0.5);
    const std::string onPage4 =
        r.toMakeUp() + "host reward-cached true 1\n" + wait(0.1) + turn + turn + turn;
    const json desk = play(onPage4);
    const json* brush = named(desk, "eye_shadow_brush4");
    ASSERT_NE(brush, nullptr);
    ASSERT_EQ(countShowing(desk, "getfree.png"), 4);
    const long x = std::lround(boxX(brush) + (*brush)["box"]["w"].get<double>() / 2);
    const long y =
        std::lround((*brush)["box"]["y"].get<double>() + (*brush)["box"]["h"].get<double>() / 2);

    struct Drag {
        long dx;         // level: the finger never leaves the brush's row
        double seconds;  // how long it takes
        bool unlocks;    // a tap unlocks it
        long page;       // where the strip comes to rest: 0 first page, -3 the fourth
    };
    const Drag drags[] = {
        {325, 0.4, false, -2}, {325, 0.1, false, -2}, {-260, 0.1, false, -4},
        {100, 0.4, false, -3}, {10, 0.1, true, -3},
    };
    std::vector<std::string> scripts;
    for (const Drag& d : drags) {
        std::ostringstream s;
        s << "drag " << x << " " << y << " " << x + d.dx << " " << y << " " << d.seconds << "\n";
        scripts.push_back(onPage4 + s.str() + wait(1));
    }
    const std::vector<json> ends = playAll(scripts);
    for (size_t i = 0; i < ends.size(); ++i) {
        const json& end = ends[i];
        const std::string label = "drag by " + std::to_string(drags[i].dx);
        const json* strip = named(end, "page");
        ASSERT_NE(strip, nullptr) << label;
        EXPECT_EQ((*strip)["actions"], 0) << label;
        EXPECT_NEAR((*strip)["position"][0].get<double>(), drags[i].page * 768.0, 0.5) << label;
        EXPECT_EQ(dumpHostCalls(end, "showCBRewardJNI"), drags[i].unlocks ? 1 : 0) << label;
        EXPECT_EQ(end["game"]["huazhuangADVector"][0].get<bool>(), drags[i].unlocks) << label;
        EXPECT_EQ(countShowing(end, "getfree.png"), drags[i].unlocks ? 0 : 4) << label;
    }
}

// The back key on the photo screen closes it, as its close button does, at any moment after it
// opened; the host's exit alert is not asked for, and the room below stays.
TEST(FastTaps, TheBackKeyClosesThePhotoScreen) {
    const Routes& r = routes();
    NEED_ROUTES(r);
    const std::string menu = tapOn(showing(r.street, "anniu3.png"));
    const json unfolded = play(r.toStreet + menu + wait(1.2));
    const std::string photo = tapOn(showing(unfolded, "anniu8.png"));
    ASSERT_NE(photo, "# nothing to tap\n");

    std::vector<std::string> scripts;
    for (double gap : kGaps)
        scripts.push_back(r.toStreet + menu + wait(1.2) + photo + wait(gap) + "key back\n" +
                          wait(0.7));
    const std::vector<json> ends = playAll(scripts);
    for (size_t i = 0; i < ends.size(); ++i) {
        const json& end = ends[i];
        const std::string label = "gap " + gapText(kGaps[i]);
        EXPECT_EQ(showing(end, "print_close.png"), nullptr) << label << ": still open";
        EXPECT_EQ(dumpHostCalls(end, "showMessage"), 0) << label;
        EXPECT_NE(named(end, "mogu_jiejing", 69), nullptr) << label;
        EXPECT_FALSE(onTitle(end)) << label;
        expectMenuFolded(end, label);
    }
}

// Once the host reports that no video is ready, the locks leave the desk and the badges the open
// list, and quick taps on what they marked use it: no video is asked for, no flag changes.
TEST(FastTaps, AWithdrawnVideoTakesTheLocksOffAndTapsUseTheItems) {
    const Routes& r = routes();
    NEED_ROUTES(r);
    const std::string withdrawn = "host reward-cached false 0\n" + wait(0.1);
    const std::string turn = "drag 600 700 100 690 0.4\n" + wait(0.5);
    const std::string onPage4 =
        r.toMakeUp() + "host reward-cached true 1\n" + wait(0.1) + turn + turn + turn;
    const std::string dressList = r.toDressUp() + "host reward-cached true 1\n" + wait(0.1) +
                                  tapOn(named(play(r.toDressUp()), "dressbutton", 4)) + wait(0.7);
    const json desk = play(onPage4), list = play(dressList);
    ASSERT_EQ(countShowing(desk, "getfree.png"), 4);
    ASSERT_GE(countShowing(list, "getfree.png"), 1);  // the cells in view
    const std::string brush = tapOn(named(desk, "eye_shadow_brush4"));
    const std::string cell = tapOn(showing(list, "_dress3_dressup.png"));

    std::vector<std::string> scripts;
    for (double gap : kGaps) {
        scripts.push_back(onPage4 + withdrawn + brush + wait(gap) + brush + wait(1));
        scripts.push_back(dressList + withdrawn + cell + wait(gap) + cell + wait(1));
    }
    const std::vector<json> ends = playAll(scripts);
    for (size_t i = 0; i < ends.size(); ++i) {
        const json& end = ends[i];
        const bool onDesk = i % 2 == 0;
        const std::string label =
            std::string(onDesk ? "desk" : "list") + ", gap " + gapText(kGaps[i / 2]);
        EXPECT_EQ(countShowing(end, "getfree.png"), 0) << label;
        EXPECT_EQ(dumpHostCalls(end, "showCBRewardJNI"), 0) << label;
        EXPECT_TRUE(end["game"]["rewardLockSprites"].empty()) << label;
        EXPECT_TRUE(end["game"]["rewardBadges"].empty()) << label;
        for (const char* flags : {"huazhuangADVector", "dressADVector"})
            for (const json& f : end["game"][flags]) EXPECT_FALSE(f.get<bool>()) << label;
        if (onDesk) {
            const json* strip = named(end, "page");
            ASSERT_NE(strip, nullptr) << label;
            EXPECT_NEAR((*strip)["position"][0].get<double>(), -3 * 768.0, 0.5) << label;
        } else {
            EXPECT_EQ(end["game"]["dressIndex"], 3) << label << ": the cell did not dress her";
        }
    }
}

// A swipe that starts on a shop marker opens nothing, and the marker is not kept for the next
// touch: a tap on the menu button after it opens the menu on the street, never the shop.
TEST(FastTaps, ASwipeFromAMarkerLeavesNoShopForTheNextTouch) {
    const Routes& r = routes();
    NEED_ROUTES(r);
    const json* spa = named(r.street, "mogu_jiejing", 69);
    ASSERT_NE(spa, nullptr);
    const DumpBox m = boxOf(spa);
    const json* menu = showing(r.street, "anniu3.png");
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> scripts;
    for (double gap : kGaps) {
        for (int travel : {160, 300}) {
            std::ostringstream drag;
            drag << "drag " << m.cx() << " " << m.cy() << " " << m.cx() + travel << " " << m.cy()
                 << " 0.3\n";
            scripts.push_back(r.toStreet + drag.str() + wait(gap) + tapOn(menu) + wait(1.5));
        }
    }
    const std::vector<json> ends = playAll(scripts);
    for (size_t i = 0; i < ends.size(); ++i) {
        const std::string label = "gap " + gapText(kGaps[i / 2]) + (i % 2 ? ", long" : ", short");
        // The street was built from the title without the loading step; a room would add one.
        EXPECT_EQ(logLines(ends[i], "replaceLayer 240"), 0) << label << ": a room was built";
        EXPECT_NE(named(ends[i], "mogu_jiejing", 69), nullptr) << label << ": left the street";
        EXPECT_NE(showing(ends[i], "anniu10.png"), nullptr) << label << ": the menu is not open";
    }
}
