// The same game on every processor: a tour of every screen (the title, the street, each room
// with a stroke painted or a dress chosen, the show stage and the photo screen) played by this
// build and by the build machine's own game must give the same dumps (numbers within 1e-3) and
// shots that are equal or at most one level apart in at most 0.1% of their pixels.
//
// scripts/cross-test.sh builds the game for ARM, runs this test under qemu and names the build
// machine's game in SALON_REFERENCE_PROGRAM; without it there is nothing to compare and the test
// is skipped. The tour's tap points come from the reference game's dumps, step by step (fast,
// it runs natively); the whole tour then runs once on each game. The table of the screens goes
// to BUILD/arch-tour.md.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "support/RunSalon.h"

using testsupport::findDumpNode;
using testsupport::findDumpNodeIf;
using testsupport::runSalon;
using testsupport::runSalonCommand;
using testsupport::SalonRun;

namespace {

using nlohmann::json;

const json* byPicture(const json& scene, const std::string& picture) {
    return findDumpNodeIf(scene, [&](const json& n) {
        return n.value("picture", json()).is_string() && n["picture"] == picture &&
               n.value("visible", false);
    });
}

const json* byNameAndTag(const json& scene, const std::string& name, int tag) {
    return findDumpNodeIf(scene, [&](const json& n) {
        return n.value("name", "") == name && n.value("tag", -2) == tag;
    });
}

struct Point {
    float x, y;
};

Point centreOf(const json& node) {
    const json& box = node["box"];
    return {box["x"].get<float>() + box["w"].get<float>() / 2,
            box["y"].get<float>() + box["h"].get<float>() / 2};
}

std::string spot(Point p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

std::string tapOn(const json& node) {
    return "tap " + spot(centreOf(node)) + "\n";
}

// A drag of the finger from `from`, in `steps` moves of (dx, dy) a frame apart.
std::string stroke(Point from, Point hold, float dx, float dy, int steps) {
    std::string s = "down " + spot(hold) + "\nwait 0.2\n";
    for (int i = 0; i <= steps; ++i)
        s += "move " + spot({from.x + dx * i, from.y + dy * i}) + "\nwait 0.02\n";
    return s + "up " + spot({from.x + dx * steps, from.y + dy * steps}) + "\nwait 0.5\n";
}

// The tour, learnt on the reference game: each step runs the script so far with a dump at its
// end, and every screen of the tour adds a shot and a dump of its own.
class Tour {
  public:
    explicit Tour(std::string reference) : reference_({std::move(reference)}) {}

    json at(const std::string& more) {
        script_ += more;
        return peek("");
    }
    // The screen after `more`, which the tour does not take.
    json peek(const std::string& more) const {
        const SalonRun run = runSalonCommand(reference_, script_ + more + "dump here\n");
        EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
        return run.dump("here");
    }
    void screen(const std::string& name) {
        script_ += "shot " + name + "\ndump " + name + "\n";
        screens_.push_back(name);
    }
    const std::string& script() const { return script_; }
    const std::vector<std::string>& screens() const { return screens_; }
    const std::vector<std::string>& reference() const { return reference_; }

  private:
    std::vector<std::string> reference_;
    std::string script_;
    std::vector<std::string> screens_;
};

// Leaves a room by its map button and finds the street's marker of the next one.
const json* backOnTheStreet(Tour& tour, const json& room, int markerTag, json& street) {
    const json* map = byPicture(room["scene"], "map.png");
    if (!map) return nullptr;
    street = tour.at(tapOn(*map) + "wait 1.5\n");
    return byNameAndTag(street["scene"], "mogu_jiejing", markerTag);
}

// Plays the tour, with an ASSERT failure where a screen is not reached.
void learnTour(Tour& tour) {
    json title = tour.at("wait 4\n");
    const json* start = findDumpNode(title["scene"], "button_start");
    ASSERT_NE(start, nullptr) << "the title screen";
    tour.screen("title");

    json street = tour.at(tapOn(*start) + "wait 1.5\n");
    const json* spaShop = byNameAndTag(street["scene"], "mogu_jiejing", 69);
    ASSERT_NE(spaShop, nullptr) << "the street";
    tour.screen("street");

    // The facial spa: the sponge along the forehead (as SpaTest does).
    json spa = tour.at(tapOn(*spaShop) + "wait 4\n");
    const json* sponge = findDumpNode(spa["scene"], "spone1_mask");
    const json* canvas = findDumpNode(spa["scene"], "mianmo_kongbai");
    ASSERT_TRUE(sponge && canvas) << "the facial spa";
    const Point forehead = {(*canvas)["box"]["x"].get<float>() + 208.f,
                            (*canvas)["box"]["y"].get<float>() + 84.f};
    const float reach = (*sponge)["size"][1].get<float>() * 0.70710677f;
    spa = tour.at(
        stroke({forehead.x + reach - 60.f, forehead.y + reach}, centreOf(*sponge), 12.f, 0.f, 10));
    tour.screen("spa");

    // The make-up room: the eyebrow pencil taken by an upward swipe and drawn along the brows
    // (as MakeupTest does).
    const json* makeupShop = backOnTheStreet(tour, spa, 70, street);
    ASSERT_NE(makeupShop, nullptr) << "back on the street from the spa";
    // Where things lie once the desk has slid in.
    json makeup = tour.peek(tapOn(*makeupShop) + "wait 3.7\n");
    const json* pencil = findDumpNode(makeup["scene"], "eyebrow_pencil1");
    const json* brows = findDumpNode(makeup["scene"], "eyebrows_makeup");
    ASSERT_TRUE(pencil && brows) << "the make-up room";
    const Point p = centreOf(*pencil), b = centreOf(*brows);
    const float pencilReach = (*pencil)["box"]["h"].get<float>() * 0.5f * 0.70710677f;
    const float browsLeft = (*brows)["box"]["x"].get<float>();
    const float browsWidth = (*brows)["box"]["w"].get<float>();
    std::string draw =
        tapOn(*makeupShop) + "wait 1\n" + tapOn(*pencil) + "wait 2.7\ndown " + spot(p) + "\n";
    for (int i = 1; i <= 8; ++i) draw += "wait 0.0167\nmove " + spot({p.x, p.y - 10.f * i}) + "\n";
    for (float x = browsLeft; x <= browsLeft + browsWidth; x += 8)
        draw += "wait 0.0167\nmove " + spot({x + pencilReach, b.y + pencilReach}) + "\n";
    draw +=
        "up " + spot({browsLeft + browsWidth + pencilReach, b.y + pencilReach}) + "\nwait 0.6\n";
    makeup = tour.at(draw);
    tour.screen("makeup");

    // The dress-up room: the first dress chosen.
    const json* dressShop = backOnTheStreet(tour, makeup, 71, street);
    ASSERT_NE(dressShop, nullptr) << "back on the street from the make-up room";
    json dress = tour.at(tapOn(*dressShop) + "wait 4.5\n");
    const json* dressButton = findDumpNodeIf(dress["scene"], [](const json& n) {
        return n.value("name", "") == "dressbutton" && n.value("tag", 0) == 4;
    });
    ASSERT_NE(dressButton, nullptr) << "the dress-up room";
    json list = tour.at(tapOn(*dressButton) + "wait 0.7\n");
    const json* firstDress = findDumpNode(list["scene"], "_dress1_dressup.png");
    ASSERT_NE(firstDress, nullptr) << "the dress list";
    dress = tour.at(tapOn(*firstDress) + "wait 1\n");
    tour.screen("dressup");

    // The show stage with the partner, then the photo screen.
    const json* showShop = backOnTheStreet(tour, dress, 72, street);
    ASSERT_NE(showShop, nullptr) << "back on the street from the dress-up room";
    json stage = tour.at(tapOn(*showShop) + "wait 1\n");
    const json* partner = byPicture(stage["scene"], "man.png");
    ASSERT_NE(partner, nullptr) << "the show stage";
    stage = tour.at(tapOn(*partner) + "wait 3.5\n");
    tour.screen("show");
    const json* menuButton = byPicture(stage["scene"], "anniu3.png");
    ASSERT_NE(menuButton, nullptr);
    json menu = tour.at(tapOn(*menuButton) + "wait 1\n");
    const json* photoButton = byPicture(menu["scene"], "anniu8.png");
    ASSERT_NE(photoButton, nullptr);
    json photo = tour.at(tapOn(*photoButton) + "wait 0.6\n");
    ASSERT_NE(byPicture(photo["scene"], "print_photos.png"), nullptr) << "the photo screen";
    tour.screen("photo");
}

// ---------------------------------------------------------------- comparing

// Where two dumps differ: paths of differing values (the first few) and the largest difference
// of two numbers.
struct DumpDiff {
    std::vector<std::string> where;
    int count = 0;
    double largest = 0;

    void note(const std::string& path, const std::string& what) {
        if (where.size() < 8) where.push_back(path + ": " + what);
        ++count;
    }
};

void compareJson(const json& a, const json& b, const std::string& path, DumpDiff& diff) {
    if (a.is_number() && b.is_number()) {
        const double d = std::fabs(a.get<double>() - b.get<double>());
        if (d > diff.largest) diff.largest = d;
        if (!(d <= 1e-3)) diff.note(path, a.dump() + " vs " + b.dump());
    } else if (a.type() != b.type()) {
        diff.note(path, a.dump() + " vs " + b.dump());
    } else if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key()))
                diff.note(path + "/" + it.key(), "only here");
            else
                compareJson(it.value(), b[it.key()], path + "/" + it.key(), diff);
        }
        for (auto it = b.begin(); it != b.end(); ++it)
            if (!a.contains(it.key())) diff.note(path + "/" + it.key(), "only in the reference");
    } else if (a.is_array()) {
        if (a.size() != b.size())
            diff.note(path,
                      std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " items");
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            compareJson(a[i], b[i], path + "/" + std::to_string(i), diff);
    } else if (a != b) {
        diff.note(path, a.dump() + " vs " + b.dump());
    }
}

struct ShotDiff {
    std::string error;  // the shots could not be compared
    long long pixels = 0, differing = 0;
    int largest = 0;  // the largest difference of one channel
};

ShotDiff compareShots(const std::string& a, const std::string& b) {
    ShotDiff diff;
    engine::Image ia, ib;
    if (!ia.loadPng(a, &diff.error) || !ib.loadPng(b, &diff.error)) return diff;
    if (ia.width() != ib.width() || ia.height() != ib.height()) {
        diff.error = "the shots have different sizes";
        return diff;
    }
    diff.pixels = static_cast<long long>(ia.width()) * ia.height();
    for (int y = 0; y < ia.height(); ++y)
        for (int x = 0; x < ia.width(); ++x) {
            int most = 0;
            for (int c = 0; c < 4; ++c)
                most = std::max(most, std::abs(ia.pixel(x, y)[c] - ib.pixel(x, y)[c]));
            if (most > 0) ++diff.differing;
            diff.largest = std::max(diff.largest, most);
        }
    return diff;
}

TEST(ArchTour, EveryScreenIsTheSameAsOnTheBuildMachine) {
    const char* reference = std::getenv("SALON_REFERENCE_PROGRAM");
    if (!reference || !*reference)
        GTEST_SKIP() << "SALON_REFERENCE_PROGRAM names no build machine's game to compare with "
                        "(scripts/cross-test.sh sets it for an ARM build)";
    Tour tour(reference);
    learnTour(tour);
    if (HasFatalFailure()) return;

    const SalonRun expected = runSalonCommand(tour.reference(), tour.script());
    ASSERT_EQ(expected.exitStatus, 0) << expected.stderrText;
    const SalonRun run = runSalon(tour.script());
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;

    std::ostringstream table;
    table << "| screen | dump equal | pixels differing | largest difference |\n"
          << "| --- | --- | --- | --- |\n";
    for (const std::string& screen : tour.screens()) {
        SCOPED_TRACE(screen);
        DumpDiff dump;
        compareJson(run.dump(screen), expected.dump(screen), "", dump);
        const ShotDiff shot = compareShots(run.outDir + "/" + screen + ".png",
                                           expected.outDir + "/" + screen + ".png");
        table << "| " << screen << " | " << (dump.count == 0 ? "yes" : "no") << " (largest "
              << dump.largest << ") | " << shot.differing << " of " << shot.pixels << " | "
              << shot.largest << " |\n";
        std::string where;
        for (const std::string& w : dump.where) where += "\n  " + w;
        EXPECT_EQ(dump.count, 0) << "values differ:" << where;
        ASSERT_EQ(shot.error, "");
        EXPECT_LE(shot.largest, 1);
        EXPECT_LE(shot.differing * 1000, shot.pixels) << "more than 0.1% of the pixels differ";
    }
    std::ofstream(SALON_BUILD_DIR "/arch-tour.md") << table.str();
    std::cout << table.str();
}

}  // namespace
