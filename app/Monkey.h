// The monkey: `salon --headless --monkey N --seed S` plays N random events against the running
// game on the fixed 1/60 s clock, as a child's fingers would, and visits every room in turn.
//
// Events: taps and holds on visible pictures and on random points, drags and swipes of random
// lengths, a second finger that comes and goes during a touch, the back key, the host's
// call-backs with random arguments, the menu's buttons (found by their pictures in the running
// scene), and the way between the screens: the title's start button, the street's shop markers
// ("mogu_jiejing", tags 69 to 72), the map button and the menu's home button.
//
// A room is stuck when, while it is idle (built, ready, no photo screen over it), no touch got a
// response for stuckSeconds of game time although at least stuckTaps of them were taps on
// visible pictures, and then a tap on its menu button (the corner button every room and the
// street has) gets none either: a room whose pictures ignore touches by design (the show stage's
// stars and petals) but whose menu answers is alive. A touch got a response when delivering one
// of its phases changed anything:
// an action started or stopped, a timer was scheduled or removed, a sound or host call was made,
// the scene was replaced, or a node of the running scene moved, turned, scaled, showed, hid,
// faded, changed its picture, its colour or its children. Only what the touch's own handlers do
// counts: the changes are measured around each delivery, between clock steps.
//
// Fast fingers (`--fast-fingers`): besides those events, the monkey often picks a button or item
// of the screen (app/FastFingers.h) and taps it two or three times, 0 to 0.3 s apart, as a small
// child does; and after every event it checks the invariants of app/Invariants.h. The first
// broken one ends the run with a dump of the game at that moment.
//
// The same seed gives the same run: the monkey's choices come from its own std::mt19937 seeded
// with S, and the game itself is seeded with S by main.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/SceneDump.h"

namespace runner {

class Runner;

struct MonkeyOptions {
    long events = 0;
    unsigned seed = 1;
    double stuckSeconds = 30.0;
    int stuckTaps = 10;
    // Steps between frames drawn (so drawing is exercised too); 0 draws none.
    int drawEvery = 15;
    // Delivers "banner-shown" and "reward-cached" as the runner's host command would.
    std::function<void(const std::string& event, const std::vector<std::string>& args)> hostEvent;
    // Taps like a child and checks the invariants after every event.
    bool fastFingers = false;
    // Where a broken invariant's dump goes, and what it holds besides the scene.
    std::string dumpDir = "out";
    DumpSources dump;
};

struct MonkeySummary {
    long events = 0;
    unsigned seed = 0;
    std::map<std::string, long> eventsByKind;
    std::vector<std::string> screensVisited;  // in order of first arrival
    std::map<std::string, int> arrivals;      // arrivals per screen
    double gameSeconds = 0.0;
    bool stuck = false;
    // What the stuck room was refusing, for the report.
    std::string stuckReport;
    // Fast fingers: the invariant checks made, in all and per invariant, and the first broken
    // invariant's one-line report (seed, event, invariant, what broke it, the dump's path).
    bool fastFingers = false;
    long checks = 0;
    std::map<std::string, long> checksByInvariant;
    bool broken = false;
    std::string breachLine;

    // The printed summary; equal for equal runs.
    std::string text() const;
};

// Plays the events; returns early when a room is stuck, an invariant breaks or the front end asks
// to quit.
MonkeySummary runMonkey(Runner& runner, const MonkeyOptions& options);

}  // namespace runner
