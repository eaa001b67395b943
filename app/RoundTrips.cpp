/*
 * Plays the game through synthetic touches and measures what it holds after each trip. Every move
 * follows one pattern: find a button or marker in the running scene, touch its middle, then step
 * the clock until the expected screen is ready or the time runs out. A trip visits the rooms in
 * table order and ends on a settled street, where the figures are sampled; the verdict is worked
 * out from those samples after the last trip. Each stage relies on the screen the one before left
 * behind, so the first failure ends the run. Points are kept in window coordinates with y
 * downwards and turned over only when handed to the event dispatcher.
 */
#include "app/RoundTrips.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>

#include "app/Runner.h"
#include "app/ScreenQuery.h"
#include "engine/actions/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "shell/GameScene.h"

namespace runner {

namespace {
// Finds the line that starts with the field name and a colon; the colon keeps a longer name with
// the same beginning from matching. atol skips the blanks after it and stops at the unit, so
// "VmRSS:   5120 kB" gives 5120. A field that is not listed gives -1, the same as a file that does
// not open.
long statusKilobytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::atol(line.c_str() + n + 1);
    return -1;
}
}  // namespace

long residentKilobytes() {
    return statusKilobytes("VmRSS");
}

// The peak does not fall when memory is released, so it is only reported; judge() works on the
// resident figure.
long peakResidentKilobytes() {
    return statusKilobytes("VmHWM");
}

// The resident figures come in kB and the cache figures in bytes, hence the two divisors: 2048 kB
// and 2097152 bytes both print as 2.0 MB. Text past 255 characters would be cut off.
std::string TripSample::line() const {
    char text[256];
    std::snprintf(text, sizeof text,
                  "trip %ld: resident %.1f MB (peak %.1f MB), pictures %.1f MB (%.1f MB unused, "
                  "%zu held, %zu decoded so far), nodes %zu, actions %zu, timers %zu",
                  trip, residentKB / 1024.0, peakKB / 1024.0, cacheBytes / 1048576.0,
                  cacheUnusedBytes / 1048576.0, cachePictures, filesDecoded, liveNodes, actions,
                  timers);
    return text;
}

namespace {

using engine::Node;
using engine::Vec2;

// Ties a house number to the tag that its marker carries on the street.
struct Room {
    int house;
    int markerTag;
};
// enter() lists the same four tags when it looks for free ground below the markers, so a change
// here has to be made there too. Each house also needs a name in houseName(), because arrival is
// recognised by that name.
const Room kRooms[] = {{HOUSE_SPA, 69}, {HOUSE_MAKEUP, 70}, {HOUSE_DRESSUP, 71}, {HOUSE_SHOW, 72}};

class RoundTrips {
  public:
    // The seed is mixed with a fixed constant, so equal seeds give equal drags.
    RoundTrips(Runner& runner, const RoundTripOptions& options)
        : runner_(runner), options_(options), rng_(options.seed ^ 0x74726970u) {}

    // A trip is sampled only when all its rooms succeeded. judge() can still turn a good run into
    // a failed one, so the result line has to come after it. With 0 trips only the way to the
    // street is tested, and judge() has nothing to compare.
    RoundTripResult run() {
        result_.ok = toStreetFromStart();
        for (long trip = 1; result_.ok && trip <= options_.trips; ++trip) {
            for (const Room& room : kRooms) {
                if (!(result_.ok = visit(room))) break;
            }
            if (!result_.ok) break;
            sample(trip);
        }
        result_.gameSeconds = engine::Director::getInstance()->getTotalTime();
        if (result_.ok) judge();
        say(result_.ok ? "result: ok" : "result: FAILED: " + result_.failure);
        return result_;
    }

  private:
    // ------------------------------------------------------------------ the clock

    void steps(int count) {
        // stepCount_ runs on across calls, so with drawEvery at 15 a frame is drawn on every 15th
        // step even when the steps come in ones and twos. Testing drawEvery first keeps 0 out of
        // the modulo. After a quit request no more steps are made.
        for (int i = 0; i < count && !runner_.quitRequested(); ++i) {
            runner_.step();
            if (options_.drawEvery > 0 && ++stepCount_ % options_.drawEvery == 0)
                runner_.renderFrame();
        }
    }
    // Rounded, not truncated: kStep as a float is slightly more than 1/60, so 0.5 / kStep falls
    // just short of 30 and a plain cast would give 29 steps.
    void pause(double seconds) { steps(static_cast<int>(std::lround(seconds / kStep))); }
    // Steps until done() holds, at most `seconds` of game time.
    template <typename Pred>
    bool waitFor(Pred done, double seconds) {
        // The condition is tested before each step, so one that already holds costs no game time.
        // The test after the loop catches a condition that the last step made true.
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            if (done()) return true;
            if (runner_.quitRequested()) return false;
            steps(1);
        }
        return done();
    }

    // ------------------------------------------------------------------ fingers

    engine::Size window() const { return engine::Director::getInstance()->getWinSize(); }
    // The dispatcher counts y from the bottom: in a window 1024 high, a point 100 below the top
    // becomes 924.
    Vec2 toWorld(Vec2 p) const { return {p.x, window().height - p.y}; }
    engine::EventDispatcher* input() const {
        return engine::Director::getInstance()->getEventDispatcher();
    }
    static Vec2 middle(const Box& b) { return {b.midX(), b.midY()}; }

    // The two steps let the game tick with the finger down before it lifts. Nothing is stepped
    // after the release, so the caller has to wait for the effect.
    void tap(Vec2 p) {
        input()->touchBegan(0, toWorld(p));
        steps(2);
        input()->touchEnded(0, toWorld(p));
    }
    // One second makes 60 moves, one after each step, and the last lands exactly on the end point
    // because i / count is then 1. The minimum of 1 keeps a very short drag from having no move at
    // all.
    void drag(Vec2 from, Vec2 to, double seconds) {
        int count = std::max(1, static_cast<int>(std::lround(seconds / kStep)));
        input()->touchBegan(0, toWorld(from));
        for (int i = 1; i <= count; ++i) {
            steps(1);
            input()->touchMoved(0, toWorld(from.lerp(to, static_cast<float>(i) / count)));
        }
        input()->touchEnded(0, toWorld(to));
    }
    // A point across the middle 80 % of the window, between two heights (fractions of the
    // window from the top).
    Vec2 randomPoint(double top, double bottom) {
        // In a window 768 wide, x falls between 76.8 and 691.2. The top fraction must not be
        // greater than the bottom one, since the distribution needs its bounds in order.
        engine::Size win = window();
        std::uniform_real_distribution<float> x(win.width * 0.1f, win.width * 0.9f);
        std::uniform_real_distribution<float> y(win.height * static_cast<float>(top),
                                                win.height * static_cast<float>(bottom));
        return {x(rng_), y(rng_)};
    }

    // ------------------------------------------------------------------ screens

    bool fail(const std::string& why) {
        // Keeps the first reason given and returns false, so a caller can report and leave in one
        // statement. It does not touch result_.ok: run() takes that from the returned value, and
        // judge() has to clear it itself.
        if (result_.failure.empty()) result_.failure = why;
        return false;
    }
    // While the photo screen's close button shows, screenName() gives "photo", so a room does not
    // count as ready until that screen is gone. The name alone is not enough, as the scene may be
    // up before its host reports itself built.
    static bool ready(const char* screen) {
        GameScene* host = GameScene::gameScene.get();
        return screenName() == screen && host && host->isReady();
    }
    std::vector<Box> named(const char* name) const {
        return findOnScreen(engine::Director::getInstance()->getRunningScene(),
                            [name](Node* n) { return n->getName() == name; });
    }

    // From the logo or the title to a built street.
    bool toStreetFromStart() {
        // Serves both the first start and the return from a room that leads home, so it accepts
        // any screen that turns into the title within the time.
        if (!waitFor([] { return screenName() == "title"; }, 30))
            return fail("the title screen did not come up within 30 s (screen: " + screenName() +
                        ")");
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (!waitFor([this] { return !named("button_start").empty(); }, 10))
                return fail("the title has no start button on screen");
            pause(0.5);  // the button may still be coming in
            // Looked up again after the pause, because the box found earlier may be out of date if
            // the button was moving. If it has gone meanwhile, this attempt is used up and the
            // next one waits for it afresh.
            std::vector<Box> start = named("button_start");
            if (start.empty()) continue;
            tap(middle(start.front()));
            if (waitFor([] { return ready("street"); }, 8)) {
                pause(1.0);
                return true;
            }
        }
        return fail("the title's start button does not lead to the street");
    }

    // Expects a settled street and leaves one behind for the next room. The drags come before the
    // photo screen, and the pause between lets their effects run out before the menu is looked
    // for.
    bool visit(const Room& room) {
        const char* name = houseName(room.house);
        if (!enter(room)) return false;
        // Two drags that paint, or move whatever lies under the finger: the same two in a room
        // on every trip, so every trip leaves the game as the one before did and what it holds
        // can be compared exactly.
        std::vector<std::pair<Vec2, Vec2>>& drags = drags_[room.house];
        while (drags.size() < 2) drags.emplace_back(randomPoint(0.55, 0.9), randomPoint(0.3, 0.6));
        for (const auto& [from, to] : drags) drag(from, to, 1.0);
        pause(1.0);
        if (!photoScreen(name)) return false;
        return leave(room);
    }

    // Each of the ten attempts either taps the marker, when its middle is in the window, or
    // scrolls once towards it. Several scrolls may be needed for a distant room, and a tap that
    // opens nothing within 8 s is simply tried again.
    bool enter(const Room& room) {
        const char* name = houseName(room.house);
        auto isMarker = [&room](Node* n) {
            return n->getName() == "mogu_jiejing" && n->getTag() == room.markerTag;
        };
        for (int attempt = 0; attempt < 10; ++attempt) {
            std::vector<Box> markers =
                findOnScreen(engine::Director::getInstance()->getRunningScene(), isMarker);
            if (!markers.empty()) {
                tap(middle(markers.front()));
                if (waitFor([name] { return ready(name); }, 8)) {
                    pause(2.0);  // the room's entrance
                    return true;
                }
                continue;
            }
            // Off screen: scroll the street towards it, slowly so it does not fling, with a
            // finger below the markers (a drag that starts on one does not scroll).
            std::vector<Node*> all;
            collectByName(engine::Director::getInstance()->getRunningScene(), "mogu_jiejing",
                          room.markerTag, all);
            // With no such marker anywhere in the scene, scrolling cannot bring one up, so the
            // remaining attempts are dropped.
            if (all.empty()) break;
            Box b = boxOf(all.front(), window().height);
            engine::Size win = window();
            // The finger goes the way the marker has to go. In a window 768 wide with the marker
            // at x 1500, the wish is 384 - 1500 = -1116, cut to -307.2: the finger runs from 384
            // to 76.8 and stays inside the window. What is left of the distance is for the next
            // attempt.
            float shift =
                std::clamp(win.width * 0.5f - b.midX(), -win.width * 0.4f, win.width * 0.4f);
            // Ends up as the lowest bottom edge of all the markers, on screen or not, and at least
            // half the window height. Those off screen count too, since the scroll may bring them
            // in.
            float below = win.height * 0.5f;
            for (int tag : {69, 70, 71, 72}) {
                std::vector<Node*> marker;
                collectByName(engine::Director::getInstance()->getRunningScene(), "mogu_jiejing",
                              tag, marker);
                for (Node* m : marker)
                    below = std::max(below, boxOf(m, win.height).y + boxOf(m, win.height).h);
            }
            // Starts 20 pixels under that edge, so a lowest marker ending at 640 puts the finger
            // at 660. The upper bound keeps it on the window's last row when the markers reach
            // that far down.
            Vec2 from{win.width * 0.5f, std::min(below + 20.f, win.height - 1.f)};
            drag(from, {from.x + shift, from.y}, 1.0);
            pause(1.0);
        }
        return fail(std::string("the street's marker for the ") + name +
                    " room cannot be reached or does not open it");
    }

    // The button has two pictures; the second is tried only when the first is not on screen. Empty
    // means that neither is showing.
    std::vector<Box> menuButton() const {
        std::vector<Box> menu = findPictureOnScreen("anniu3.png");
        if (menu.empty()) menu = findPictureOnScreen("anniu4.png");
        return menu;
    }

    // The menu's photo button, the photo screen, its close button.
    bool photoScreen(const char* room) {
        // Each button is looked up only after the pause that follows the tap before it, as its
        // position is read once and must still hold when the finger comes down.
        std::vector<Box> menu = menuButton();
        if (menu.empty()) return fail(std::string(room) + ": no menu button");
        tap(middle(menu.front()));
        pause(1.0);
        std::vector<Box> photo = findPictureOnScreen("anniu8.png");
        if (photo.empty()) return fail(std::string(room) + ": the menu has no photo button");
        tap(middle(photo.front()));
        // The close button doubles as the sign that the photo screen is open, and its absence,
        // through ready(), as the sign that it has closed.
        if (!waitFor([] { return !findPictureOnScreen(kPhotoClose).empty(); }, 5))
            return fail(std::string(room) + ": the photo screen did not open");
        pause(0.5);
        tap(middle(findPictureOnScreen(kPhotoClose).front()));
        if (!waitFor([room] { return ready(room); }, 5))
            return fail(std::string(room) + ": the photo screen did not close");
        pause(0.5);
        return true;
    }

    bool leave(const Room& room) {
        const char* name = houseName(room.house);
        std::vector<Box> map = findPictureOnScreen("map.png");
        if (map.empty()) {
            // The menu, folded or not, then its home button; the title's start after that.
            std::vector<Box> home = findPictureOnScreen("anniu10.png");
            // The home button is looked for before the menu is touched: if the menu is already
            // open, another tap could fold it and hide the button.
            if (home.empty()) {
                std::vector<Box> menu = menuButton();
                if (menu.empty()) return fail(std::string(name) + ": no way out (no menu)");
                tap(middle(menu.front()));
                pause(1.0);
                home = findPictureOnScreen("anniu10.png");
            }
            if (home.empty()) return fail(std::string(name) + ": neither a map nor a home button");
            tap(middle(home.front()));
            return toStreetFromStart();
        }
        tap(middle(map.front()));
        if (!waitFor([] { return ready("street"); }, 8))
            return fail(std::string(name) + ": the map button does not lead to the street");
        pause(1.0);
        return true;
    }

    // ------------------------------------------------------------------ figures

    void say(const std::string& line) {
        // The summary is kept even when no print callback is set.
        result_.summary += line + "\n";
        if (options_.print) options_.print(line);
    }

    // Both ways back to the street end with a pause of one second, so entrance work does not blur
    // the counts taken here.
    void sample(long trip) {
        // The cache trims at the start of the tick after a build; a settled street has had it.
        engine::TextureCache& cache = engine::TextureCache::instance();
        engine::Director* director = engine::Director::getInstance();
        TripSample s;
        s.trip = trip;
        s.residentKB = residentKilobytes();
        s.peakKB = peakResidentKilobytes();
        s.cacheBytes = cache.bytes();
        s.cacheUnusedBytes = cache.unusedBytes();
        s.cachePictures = cache.size();
        s.filesDecoded = cache.filesDecoded();
        s.liveNodes = Node::liveCount();
        s.actions = director->getActionManager()->totalActionCount();
        s.timers = director->getScheduler()->timerCount();
        result_.samples.push_back(s);
        // A run of 25 trips prints 1 to 10, 20 and 25, but every sample is stored, and judge()
        // looks at them all.
        if (trip <= 10 || trip % 10 == 0 || trip == options_.trips) say(s.line());
    }

    // Resident memory after the last trip is compared with trip 10, in runs of 20 trips or more:
    // memory filled once (caches, the photo screen's first capture, the allocator's pools) is in
    // by then. Every trip plays the same, so the live nodes, actions and timers with the street
    // settled must never be more than after trip 1, however short the run.
    void judge() {
        const auto& samples = result_.samples;
        if (samples.empty()) return;
        const TripSample& first = samples.front();
        const TripSample& last = samples.back();
        // Index 9 is trip 10, because samples start at trip 1 and none is left out. In a shorter
        // run the base is trip 1 and its growth is printed without being held to the limit.
        const bool judgeResident = samples.size() >= 20;
        const TripSample& base = samples[judgeResident ? 9 : 0];
        const double growthMB = (last.residentKB - base.residentKB) / 1024.0;
        char text[256];
        // The counts are unsigned, so they are made signed before subtracting; otherwise a fall
        // from 100 to 90 would wrap round to a huge number instead of printing -10.
        std::snprintf(text, sizeof text,
                      "growth: resident %+.1f MB from trip %ld to trip %ld (%s %.1f MB); "
                      "nodes %+ld, actions %+ld, timers %+ld from trip 1",
                      growthMB, base.trip, last.trip,
                      judgeResident ? "limit" : "not judged under 20 trips; limit",
                      options_.growthLimitMB,
                      static_cast<long>(last.liveNodes) - static_cast<long>(first.liveNodes),
                      static_cast<long>(last.actions) - static_cast<long>(first.actions),
                      static_cast<long>(last.timers) - static_cast<long>(first.timers));
        say(text);
        // Growth equal to the limit passes: from 204800 kB to 221184 kB is exactly 16.0 MB, which
        // a limit of 16 allows.
        if (judgeResident && growthMB > options_.growthLimitMB) {
            result_.ok = false;
            fail("resident memory grew by more than the limit");
            return;
        }
        // Every trip is checked, not just the last, so a count that rises at trip 3 and falls back
        // later still fails. Fewer than after trip 1 is accepted. When several counts rose, the
        // first in the order nodes, actions, timers is named.
        for (const TripSample& s : samples) {
            const char* what = s.liveNodes > first.liveNodes ? "live nodes"
                               : s.actions > first.actions   ? "running actions"
                               : s.timers > first.timers     ? "timers"
                                                             : nullptr;
            if (what) {
                result_.ok = false;
                fail(std::string(what) + " after trip " + std::to_string(s.trip) +
                     " are more than after trip 1");
                return;
            }
        }
    }

    Runner& runner_;
    RoundTripOptions options_;
    std::mt19937 rng_;
    // Keyed by house and filled on the first visit; later visits replay the stored points and draw
    // nothing from rng_.
    std::map<int, std::vector<std::pair<Vec2, Vec2>>> drags_;
    RoundTripResult result_;
    long stepCount_ = 0;
};

}  // namespace

// Each call starts with fresh samples and drags, but the game itself carries on from wherever the
// runner left it.
RoundTripResult runRoundTrips(Runner& runner, const RoundTripOptions& options) {
    RoundTrips trips(runner, options);
    return trips.run();
}

}  // namespace runner
