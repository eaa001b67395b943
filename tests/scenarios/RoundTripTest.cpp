// Round trips: street -> each room -> street, over and over (app/RoundTrips.h). Every trip plays
// the same, so with the street settled after each one the game must hold exactly what it held
// after the first: the same live nodes, actions and timers; and from the second trip on (the
// first starts from the title with a cache filled by the start) the same pictures in the texture
// cache, its unused pictures within its budget.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunSalon.h"

namespace {

struct TripRun {
    int exitStatus = -1;
    std::string report;  // stdout
    std::string log;     // stderr
};

// `salon --headless --round-trips TRIPS --seed SEED --out DIR [extra...]`.
TripRun runTrips(int trips, unsigned seed, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--round-trips", std::to_string(trips), "--seed",
                                     std::to_string(seed)};
    args.insert(args.end(), extra.begin(), extra.end());
    testsupport::ProgramRun run = testsupport::runSalonWithArgs(args);
    return {run.exitStatus, run.stdoutText, run.stderrText};
}

struct Trip {
    long trip = 0;
    double residentMB = 0, peakMB = 0, picturesMB = 0, unusedMB = 0;
    size_t held = 0, decoded = 0, nodes = 0, actions = 0, timers = 0;
};

std::vector<Trip> tripsOf(const std::string& report) {
    std::vector<Trip> trips;
    std::istringstream in(report);
    std::string l;
    while (std::getline(in, l)) {
        Trip t;
        if (std::sscanf(l.c_str(),
                        "trip %ld: resident %lf MB (peak %lf MB), pictures %lf MB (%lf MB unused, "
                        "%zu held, %zu decoded so far), nodes %zu, actions %zu, timers %zu",
                        &t.trip, &t.residentMB, &t.peakMB, &t.picturesMB, &t.unusedMB, &t.held,
                        &t.decoded, &t.nodes, &t.actions, &t.timers) == 10)
            trips.push_back(t);
    }
    return trips;
}

}  // namespace

TEST(RoundTrips, EveryTripLeavesTheGameHoldingWhatTheFirstLeft) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        double budgetMB;
    };
    const Case cases[] = {
        {"the cache's own budget", {}, 104.0},
        {"no budget: every unused picture goes", {"--picture-budget", "0"}, 0.0},
    };
    size_t decodesPerTrip[2] = {};
    for (size_t i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        TripRun run = runTrips(4, 4, c.args);
        ASSERT_EQ(run.exitStatus, 0) << run.report << testsupport::lastLines(run.log);
        EXPECT_NE(run.report.find("\nresult: ok\n"), std::string::npos) << run.report;
        std::vector<Trip> trips = tripsOf(run.report);
        ASSERT_EQ(trips.size(), 4u) << run.report;
        const Trip& first = trips[0];
        const Trip& second = trips[1];
        EXPECT_GT(first.residentMB, 0.0);
        EXPECT_GT(first.nodes, 0u);
        EXPECT_GT(first.held, 0u);
        for (const Trip& t : trips) {
            SCOPED_TRACE("trip " + std::to_string(t.trip));
            EXPECT_EQ(t.nodes, first.nodes);
            EXPECT_EQ(t.actions, first.actions);
            EXPECT_EQ(t.timers, first.timers);
            EXPECT_LE(t.unusedMB, c.budgetMB);
            if (t.trip < 2) continue;
            EXPECT_EQ(t.held, second.held);
            EXPECT_DOUBLE_EQ(t.picturesMB, second.picturesMB);
            EXPECT_DOUBLE_EQ(t.unusedMB, second.unusedMB);
        }
        // The cache starts trips 3 and 4 in the same state, so both decode the same pictures
        // again.
        decodesPerTrip[i] = trips[2].decoded - trips[1].decoded;
        EXPECT_EQ(trips[3].decoded - trips[2].decoded, decodesPerTrip[i]);
    }
    // What the budget is for: fewer pictures decoded again.
    EXPECT_LT(decodesPerTrip[0], decodesPerTrip[1]);
}
