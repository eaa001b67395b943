// Round trips: `salon --headless --round-trips N [--seed S]` walks from the street into every
// room and back (spa, make-up, dress-up, show; the show stage has no map button, so it goes home
// through its menu and back to the street through the title's start button), N times, and
// watches that memory stays flat.
//
// In each room it makes two drags between points drawn from the seed (painting, or dragging what
// is under the finger), opens the photo screen through the menu and closes it, and goes back.
// After every trip, with the street built and settled, it notes the resident memory (VmRSS of
// /proc/self/status), the texture cache's pixel bytes, the live nodes, running actions and
// timers. It prints trips 1 to 10 and every tenth after, and the last.
//
// It fails (status 1) when the way through the game is lost (a screen not reached in time), or
// when memory grows: in runs of 20 trips or more, resident memory after the last trip more than
// growthLimitMB above what it was after trip 10; in any run, more live nodes, running actions or
// timers after a trip than after trip 1. Every trip makes the same moves (the drags are drawn
// from the seed once per room), so those counts come back exactly.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace runner {

class Runner;

struct RoundTripOptions {
    long trips = 1;
    unsigned seed = 1;
    // Steps between frames drawn, so the compositor's copies are part of the figure; 0 draws
    // none.
    int drawEvery = 15;
    double growthLimitMB = 16.0;
    // Called with each report line as it is made (the summary comes back in the result too).
    std::function<void(const std::string& line)> print;
};

struct TripSample {
    long trip = 0;
    long residentKB = 0;
    long peakKB = 0;  // VmHWM: the most resident memory so far
    size_t cacheBytes = 0;
    size_t cacheUnusedBytes = 0;
    size_t cachePictures = 0;
    size_t filesDecoded = 0;
    size_t liveNodes = 0;
    size_t actions = 0;
    size_t timers = 0;

    std::string line() const;
};

struct RoundTripResult {
    std::vector<TripSample> samples;  // one per finished trip
    double gameSeconds = 0.0;
    bool ok = false;
    std::string failure;  // why not ok
    std::string summary;  // every printed line
};

RoundTripResult runRoundTrips(Runner& runner, const RoundTripOptions& options);

// VmRSS and VmHWM of this process in kB, or -1 when /proc/self/status cannot be read.
long residentKilobytes();
long peakResidentKilobytes();

}  // namespace runner
