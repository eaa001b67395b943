// The runner contract: scripts, shots, dumps and script errors, headless and in a real window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/RunSalon.h"

using testsupport::haveProgram;
using testsupport::runSalon;

namespace {

// A file that can't be opened yields an empty string rather than an error, so a caller that needs
// the file to exist must check for that itself.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(Runner, WritesTheShotsAndDumpsTheScriptAsksFor) {
    auto run = runSalon("wait 0.5\nshot first\ndump state\ntap 100 100\nwait 0.2\ndump later\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_TRUE(std::filesystem::exists(run.outDir + "/first.png"));
    nlohmann::json dump = run.dump("state");
    for (const char* key : {"scene", "game", "sounds", "host", "log"})
        EXPECT_TRUE(dump.contains(key)) << key;
    // Fatal, because without a scene object each of the key checks below would fail too and bury
    // the cause.
    ASSERT_TRUE(dump["scene"].is_object());
    // Only the root node is checked for these keys; its children are not visited.
    for (const char* key :
         {"kind", "name", "tag", "z", "visible", "opacity", "color", "position", "anchor", "size",
          "scale", "rotation", "picture", "box", "actions", "children"})
        EXPECT_TRUE(dump["scene"].contains(key)) << key;
    EXPECT_NEAR(dump["time"].get<double>(), 0.5, 1e-6);
    // The tap takes two frames of 1/60 s, while shots and dumps take no game time: 0.5 + 0.0333 +
    // 0.2 = 0.7333 s.
    EXPECT_NEAR(run.dump("later")["time"].get<double>(), 0.5 + 2.0 / 60 + 0.2, 1e-6);
}

struct BadScript {
    // Becomes the test's name suffix, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    const char* text;
    const char* expected;  // in the error message, after "script.txt:LINE:"
};

class RunnerErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(RunnerErrors, ABadLineStopsTheRunWithItsNumberAndStatusTwo) {
    auto run = runSalon(GetParam().text);
    EXPECT_EQ(run.exitStatus, 2);
    // A substring match, so a case may give just the start of the message.
    EXPECT_NE(run.stderrText.find(GetParam().expected), std::string::npos) << run.stderrText;
    // Each script begins with a valid "shot early", so this picture would exist if lines ran
    // before the whole script had been checked.
    EXPECT_FALSE(std::filesystem::exists(run.outDir + "/early.png"))
        << "nothing runs before the check";
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, RunnerErrors,
    ::testing::Values(BadScript{"unknownCommand", "shot early\n# fine\njump 1 2\n",
                                "script.txt:3: unknown command"},
                      BadScript{"notANumber", "shot early\ntap 10 ten\n",
                                "script.txt:2: \"ten\" is not a point"},
                      BadScript{"missingArgument", "shot early\n\ndrag 1 2 3 4\n",
                                "script.txt:3: expected: drag"},
                      BadScript{"pathInName", "shot early\nshot ../escape\n", "script.txt:2: name"},
                      BadScript{"badHostEvent", "shot early\nhost reward-cached maybe 2\n",
                                "script.txt:2: expected"},
                      BadScript{"pointBeyondFloatRange", "shot early\ntap 1e39 10\n",
                                "script.txt:2: \"1e39\" is not a point"},
                      BadScript{"negativeWait", "shot early\nwait -1\n",
                                "script.txt:2: \"-1\" is not a number of seconds"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Runner, TheSameSeedGivesTheSameRun) {
    const char* script = "wait 1\ntap 200 300\nwait 0.5\nshot s\n";
    auto a = runSalon(script, {"--seed", "7"});
    auto b = runSalon(script, {"--seed", "7"});
    ASSERT_EQ(a.exitStatus, 0) << a.stderrText;
    ASSERT_EQ(b.exitStatus, 0) << b.stderrText;
    // This compares the encoded files, so the PNG writer has to be deterministic as well as the
    // game.
    EXPECT_EQ(readBytes(a.outDir + "/s.png"), readBytes(b.outDir + "/s.png"));
}

TEST(Runner, ARealWindowUnderXvfbShowsExactlyTheHeadlessPicture) {
    // The test is skipped, not failed, on machines without a virtual X server.
    if (!haveProgram("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb xauth)";
    const char* script = "wait 0.4\ntap 300 500\nwait 0.6\nshot same\n";
    auto headless = runSalon(script);
    // The system's GL and SDL libraries keep memory until exit, which a sanitizer build reports.
    auto windowed =
        runSalon(script, {}, false, {"SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=detect_leaks=0"},
                 {"xvfb-run", "-a", "-s", "-screen 0 1280x1280x24"});
    ASSERT_EQ(headless.exitStatus, 0) << headless.stderrText;
    ASSERT_EQ(windowed.exitStatus, 0) << windowed.stderrText;
    // A run can exit with 0 and still have complained about the window capture, so stderr is
    // checked too.
    EXPECT_EQ(windowed.stderrText.find("window capture"), std::string::npos) << windowed.stderrText;
    std::string a = readBytes(headless.outDir + "/same.png"),
                b = readBytes(windowed.outDir + "/same.png");
    // Two unreadable files would both come back empty and compare equal below.
    ASSERT_FALSE(a.empty());
    // A plain comparison keeps a failure from printing both binary files, as EXPECT_EQ would.
    EXPECT_TRUE(a == b) << "the window's pixels differ from the headless frame";
}
