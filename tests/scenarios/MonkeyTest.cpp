// The monkey: random fingers on build/salon, headless (app/Monkey.h).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/RunSalon.h"

namespace {

// One finished run. The status starts at -1, so a value nobody filled in can't pass for success,
// which is 0.
struct MonkeyRun {
    int exitStatus = -1;
    std::string summary;  // stdout
    std::string log;      // stderr
};

// `salon --headless --monkey EVENTS --seed SEED --out DIR [--fast-fingers]`, with stdout and
// stderr kept.
MonkeyRun runMonkey(long events, unsigned seed, bool fastFingers = false) {
    std::vector<std::string> args{"--monkey", std::to_string(events), "--seed",
                                  std::to_string(seed)};
    if (fastFingers) args.push_back("--fast-fingers");
    testsupport::ProgramRun run = testsupport::runSalonWithArgs(args);
    return {run.exitStatus, run.stdoutText, run.stderrText};
}

// Returns the first line that begins with start, or an empty string when none does. Searching
// backwards from position 0 can match only at the very beginning of a line.
std::string line(const std::string& summary, const std::string& start) {
    std::istringstream in(summary);
    std::string l;
    while (std::getline(in, l))
        if (l.rfind(start, 0) == 0) return l;
    return {};
}

}  // namespace

TEST(Monkey, AShortRunPlaysEveryKindOfEventAndEndsWell) {
    MonkeyRun run = runMonkey(2000, 11);
    ASSERT_EQ(run.exitStatus, 0) << run.summary << testsupport::lastLines(run.log);
    EXPECT_EQ(line(run.summary, "result:"), "result: ok") << run.summary;
    EXPECT_EQ(line(run.summary, "monkey:").rfind("monkey: seed 11, 2000 events, ", 0), 0u)
        << run.summary;
    const std::string events = line(run.summary, "events:");
    // The space on each side makes a kind count only as a whole word.
    for (const char* kind : {"tap-item", "tap-point", "hold", "drag", "swipe", "two-finger",
                             "back-key", "host-banner", "host-reward", "menu-button"})
        EXPECT_NE(events.find(std::string(" ") + kind + " "), std::string::npos) << kind << "\n"
                                                                                 << events;
    // It gets past the logo and the title into the street on its own.
    const std::string screens = line(run.summary, "screens:");
    // Only the beginning is compared, so further screens may follow the street.
    EXPECT_EQ(screens.rfind("screens: logo title street", 0), 0u) << run.summary;
}

TEST(Monkey, TheSameSeedGivesTheSameRunAndAnotherSeedAnother) {
    MonkeyRun a = runMonkey(600, 5);
    MonkeyRun b = runMonkey(600, 5);
    MonkeyRun c = runMonkey(600, 6);
    ASSERT_EQ(a.exitStatus, 0) << a.summary << testsupport::lastLines(a.log);
    ASSERT_EQ(b.exitStatus, 0) << b.summary << testsupport::lastLines(b.log);
    ASSERT_EQ(c.exitStatus, 0) << c.summary << testsupport::lastLines(c.log);
    EXPECT_EQ(a.summary, b.summary);
    // Only the events are compared here: the "monkey:" line names the seed, so the whole summaries
    // of seeds 5 and 6 would differ even if both played the same events.
    EXPECT_NE(line(a.summary, "events:"), line(c.summary, "events:"));
}

TEST(FastFingers, TheSameSeedGivesTheSameRun) {
    MonkeyRun a = runMonkey(400, 21, true);
    MonkeyRun b = runMonkey(400, 21, true);
    EXPECT_EQ(a.exitStatus, b.exitStatus);
    // A breach names the run's own output folder; all before it must match.
    auto beforePaths = [](const std::string& s) { return s.substr(0, s.find("; dump ")); };
    EXPECT_EQ(beforePaths(a.summary), beforePaths(b.summary));
    EXPECT_FALSE(a.summary.empty()) << testsupport::lastLines(a.log);
}

// A few hundred events of quick double and triple taps on every screen leave no invariant
// broken, and every invariant was checked along the way.
TEST(FastFingers, ACleanRunChecksEveryInvariantAfterEveryEvent) {
    // Seed 3 once found the street keeping the marker a sideways drag began on, for a later touch
    // the menu took to open that shop (docs/reliability.md).
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        MonkeyRun run = runMonkey(400, seed, true);
        ASSERT_EQ(run.exitStatus, 0) << run.summary << testsupport::lastLines(run.log);
        EXPECT_EQ(line(run.summary, "result:"), "result: ok") << run.summary;
        const std::string checks = line(run.summary, "checks:");
        EXPECT_EQ(checks.rfind("checks: ", 0), 0u) << run.summary;
        for (const char* always :
             {"screen-doors 400", "one-build 400", "outfit 400", "reward-locks 400"})
            EXPECT_NE(checks.find(always), std::string::npos) << always << "\n" << checks;
        EXPECT_NE(line(run.summary, "events:").find(" fast-menu "), std::string::npos)
            << run.summary;
    }
}
