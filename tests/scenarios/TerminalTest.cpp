// What a run prints to the terminal: its start line, then only faults. The engine's progress
// lines stay in the log (dumps show them) and reach stderr only with --verbose; ALSA's own
// messages about a missing sound card go to the log too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/RunSalon.h"

using testsupport::linesAfterStart;
using testsupport::runSalon;

namespace {

// From the logo through the title and the street into the facial spa.
constexpr const char* kIntoTheSpa =
    "wait 4\ntap 384 700\nwait 1.5\ntap 269 769\nwait 4\nshot spa\ndump spa\n";

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

}  // namespace

TEST(Terminal, ACleanRunPrintsItsStartLineAndNothingElse) {
    auto run = runSalon(kIntoTheSpa);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    ASSERT_TRUE(std::filesystem::exists(run.outDir + "/spa.png"));
    EXPECT_EQ(run.stderrText.rfind("salon ", 0), 0u) << run.stderrText;
    EXPECT_NE(run.stderrText.find(": assets in /"), std::string::npos) << run.stderrText;
    EXPECT_TRUE(linesAfterStart(run.stderrText).empty()) << run.stderrText;
    // The progress lines are still in the log.
    const auto log = run.dump("spa")["log"].get<std::vector<std::string>>();
    for (const char* line : {"Default.png", "replaceLayer 240", "replaceLayer 252"})
        EXPECT_TRUE(has(log, line)) << line << " is not in the dump's log:\n" << joined(log);
}

TEST(Terminal, VerbosePrintsTheProgressLinesInTheirOrder) {
    auto run = runSalon(kIntoTheSpa, {"--verbose"});
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const std::vector<std::string> lines = linesAfterStart(run.stderrText);
    const std::vector<std::string> expected = {"Default.png", "replaceLayer 240",
                                               "replaceLayer 252"};
    EXPECT_EQ(lines, expected) << run.stderrText;
}

TEST(Terminal, AFaultStillReachesTheTerminal) {
    // An empty asset folder: the logo's picture is missing, and the run says so.
    const std::string empty = std::filesystem::temp_directory_path() / "salon-terminal-no-assets";
    std::filesystem::create_directories(empty);
    auto run = runSalon("wait 1\nshot logo\n", {"--assets", empty});
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const std::vector<std::string> lines = linesAfterStart(run.stderrText);
    EXPECT_TRUE(has(lines, "Default.png: cannot open file")) << run.stderrText;
    EXPECT_FALSE(has(lines, "Default.png")) << "a progress line was printed:\n" << run.stderrText;
}

TEST(Terminal, AlsaSaysNothingWhenNoSoundCardOpens) {
    if (!testsupport::haveProgram("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb xauth)";
    // SDL's ALSA driver on its own, as on a computer whose only sound system is ALSA.
    auto run = runSalon("wait 0.5\ndump state\n", {}, false,
                        {"SDL_AUDIODRIVER=alsa", "LSAN_OPTIONS=detect_leaks=0"},
                        {"xvfb-run", "-a", "-s", "-screen 0 1280x1280x24"});
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(run.stderrText.find("ALSA lib"), std::string::npos) << run.stderrText;
    // Without a card, what ALSA said is in the log.
    const auto log = run.dump("state")["log"].get<std::vector<std::string>>();
    const bool noDevice = std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.rfind("audio: cannot open the sound device", 0) == 0;
    });
    if (noDevice) {
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
            return l.rfind("ALSA ", 0) == 0;
        })) << joined(log);
    }
}
