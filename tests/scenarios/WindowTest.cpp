// The game in a real window under Xvfb: F11 and Alt+Enter switch fullscreen, a window of another
// shape shows the frame centred between patterned bars, and neither a resize nor fullscreen
// changes anything in the game: the street stays where it was and the desk on its page.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "support/RunSalon.h"

using nlohmann::json;
using testsupport::boxOf;
using testsupport::DumpBox;
using testsupport::findDumpNode;
using testsupport::findDumpNodeIf;
using testsupport::haveProgram;
using testsupport::runSalon;
using testsupport::SalonRun;

namespace {

const std::vector<std::string> kXvfb = {"xvfb-run", "-a", "-s", "-screen 0 1600x1200x24"};
// The system's GL and SDL libraries keep memory until exit, which a sanitizer build reports.
const std::vector<std::string> kWindowEnv = {"SDL_AUDIODRIVER=dummy",
                                             "LSAN_OPTIONS=detect_leaks=0"};

SalonRun inWindow(const std::string& script) {
    return runSalon(script, {"--size", "768x1024"}, false, kWindowEnv, kXvfb);
}

// The start button's centre, from a first look at the title.
std::string toStreet() {
    SalonRun look = runSalon("wait 4\ndump title\n");
    const json title = look.dump("title");
    const json* button = findDumpNode(title["scene"], "button_start");
    if (!button) return {};
    DumpBox b = boxOf(button);
    std::ostringstream s;
    s << "wait 4\ntap " << b.cx() << " " << b.cy() << "\nwait 1.2\n";
    return s.str();
}

// One step of game time, as each window command takes.
constexpr const char* kOneStep = "wait 0.0167\n";

}  // namespace

TEST(Window, FullscreenAndResizeFitTheFrameBetweenBarsAndChangeNothingInTheGame) {
    if (!haveProgram("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb xauth)";
    const std::string street = toStreet();
    ASSERT_FALSE(street.empty()) << "no start button on the title";
    // Into the make-up room, found from a first look at the street after the same drag.
    const std::string streetDrag =
        street + "tap 384 1000\nwait 0.5\ndrag 700 1000 100 1000 1.5\nwait 1.5\n";
    SalonRun look = runSalon(streetDrag + "dump street\n");
    const json streetDump = look.dump("street");
    const json* marker = findDumpNodeIf(streetDump["scene"], [](const json& n) {
        return n.value("name", "") == "mogu_jiejing" && n.value("tag", -1) == 70;
    });
    ASSERT_TRUE(marker) << "the make-up shop's marker is not on the street";
    std::ostringstream room;
    room << streetDrag << "tap " << boxOf(marker).cx() << " " << boxOf(marker).cy()
         << "\nwait 4\ndrag 600 900 150 900 0.4\n";

    struct Case {
        const char* name;
        std::string prefix;  // the state the window changes under
        const char* shown;   // a node that tells the state was reached
    };
    const Case cases[] = {
        {"street, drifting after a drag", street + "drag 600 700 200 700 0.4\n", "mogu_jiejing"},
        {"make-up desk, snapping to its next page", room.str(), "eyebrow_pencil1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resize to landscape, fullscreen by F11, back by Alt+Enter, a tall window: one step each.
        const std::string changes = std::string("window 1400 800\ndump wide\n") +
                                    "key f11\ndump full\nkey alt-enter\ndump back\n" +
                                    "window 700 1100\ndump tall\nwait 1\ndump end\n";
        const std::string steady = std::string(kOneStep) + "dump wide\n" + kOneStep + kOneStep +
                                   "dump back\n" + kOneStep + "dump tall\nwait 1\ndump end\n";
        SalonRun changed = inWindow(c.prefix + changes);
        SalonRun reference = inWindow(c.prefix + steady);
        ASSERT_EQ(changed.exitStatus, 0) << changed.stderrText;
        ASSERT_EQ(reference.exitStatus, 0) << reference.stderrText;

        ASSERT_TRUE(findDumpNode(changed.dump("wide")["scene"], c.shown) != nullptr);
        const json wide = changed.dump("wide")["window"], full = changed.dump("full")["window"],
                   back = changed.dump("back")["window"], tall = changed.dump("tall")["window"];
        EXPECT_EQ(wide["size"], json({1400, 800}));
        EXPECT_EQ(wide["frame"], json({{"x", 400}, {"y", 0}, {"w", 600}, {"h", 800}}));
        ASSERT_TRUE(wide["bars"].is_object()) << wide.dump();
        EXPECT_NE(wide["bars"]["ground"], wide["bars"]["motif"]);
        EXPECT_TRUE(full["fullscreen"].get<bool>()) << full.dump();
        EXPECT_EQ(full["size"], json({1600, 1200}));
        EXPECT_EQ(full["frame"], json({{"x", 350}, {"y", 0}, {"w", 900}, {"h", 1200}}));
        EXPECT_FALSE(back["fullscreen"].get<bool>()) << back.dump();
        EXPECT_EQ(tall["frame"], json({{"x", 0}, {"y", 83}, {"w", 700}, {"h", 933}}));

        // The game saw none of it: the same tree and store at every point.
        for (const char* point : {"wide", "back", "tall", "end"}) {
            SCOPED_TRACE(point);
            const json a = changed.dump(point), b = reference.dump(point);
            EXPECT_TRUE(a["scene"] == b["scene"]) << "the scene changed with the window";
            EXPECT_TRUE(a["game"] == b["game"]) << "the store changed with the window";
        }
    }
}

TEST(Window, TheWindowShowsTheFrameItselfWhenItHasTheFramesSize) {
    if (!haveProgram("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb xauth)";
    // After a resize and back, the window's own pixels are the headless frame again, bars gone.
    const char* script =
        "wait 0.4\nwindow 1000 700\nwait 0.2\nwindow 768 1024\nwait 0.4\nshot s\ndump d\n";
    SalonRun windowed = inWindow(script);
    SalonRun headless =
        runSalon("wait 0.4\nwait 0.0167\nwait 0.2\nwait 0.0167\nwait 0.4\nshot s\n");
    ASSERT_EQ(windowed.exitStatus, 0) << windowed.stderrText;
    ASSERT_EQ(headless.exitStatus, 0) << headless.stderrText;
    EXPECT_TRUE(windowed.dump("d")["window"]["bars"].is_null());
    EXPECT_EQ(windowed.stderrText.find("window capture"), std::string::npos) << windowed.stderrText;
    std::ifstream a(windowed.outDir + "/s.png", std::ios::binary),
        b(headless.outDir + "/s.png", std::ios::binary);
    std::string pa((std::istreambuf_iterator<char>(a)), {}),
        pb((std::istreambuf_iterator<char>(b)), {});
    ASSERT_FALSE(pa.empty());
    EXPECT_TRUE(pa == pb) << "the window's pixels differ from the headless frame";
}

TEST(Window, WindowCommandsNeedAWindow) {
    SalonRun run = runSalon("wait 0.1\nkey f11\n");
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.stderrText.find("there is no window"), std::string::npos) << run.stderrText;
}
