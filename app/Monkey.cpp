/*
 * Plays seeded random input against a running game until the event count is used up, a quit is
 * asked for, a room stops answering or an invariant breaks. Run() loops over oneEvent(), which
 * picks a gesture, a key, a host event or a step towards the next room, and follows it with a
 * pause and the checks. Touches pass through touch(), which compares a hash of the game before and
 * after delivery, and game time passes through steps(). The two share the response record, which
 * checkStuck() judges, and with fast fingers they also feed the invariant watch and the replay
 * script.
 */
#include "app/Monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "app/FastFingers.h"
#include "app/Invariants.h"
#include "app/MonkeyReplay.h"
#include "app/Runner.h"
#include "app/ScreenQuery.h"
#include "engine/actions/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/ReplaceFile.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/HostBridge.h"
#include "host/RecordingHost.h"
#include "shell/GameScene.h"

namespace runner {

namespace {

using engine::Node;
using engine::Vec2;

// The menu's buttons, by picture (the menu keeps them in class statics, not by name).
const char* const kMenuPictures[] = {"anniu3.png", "anniu4.png", "anniu5.png",  "anniu6.png",
                                     "anniu7.png", "anniu8.png", "anniu10.png", "map.png",
                                     "man.png",    "_man.png"};

// The rooms in the order the monkey visits them: house index and shop-marker tag.
struct Room {
    int house;
    int markerTag;
};
// Navigate() and noteScreen() index this table with goal_ % 4, so a room added or removed here
// needs the 4 changed in both.
const Room kRoomOrder[] = {
    {HOUSE_SPA, 69}, {HOUSE_MAKEUP, 70}, {HOUSE_DRESSUP, 71}, {HOUSE_SHOW, 72}};

// Splits the pictures in two: items() leaves these out and menuButtons() takes them alone, so a
// menu tap is not counted as a refused tap on an item.
bool isMenuPicture(const std::string& picture) {
    for (const char* p : kMenuPictures)
        if (picture == p) return true;
    return false;
}

// A whole file or none: a breach on a full disk leaves no half dump.
bool writeFile(const std::string& path, const std::string& text) {
    return engine::replaceFile(path, text.data(), text.size(), nullptr);
}

// FNV-1a over the bytes of values.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    // Reads the object's own bytes. A container passed here would give its header rather than its
    // contents, which is why callers pass sizes and hashTree() walks the children itself.
    template <typename T>
    void add(const T& value) {
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        // The product wraps modulo 2^64, which is well defined for unsigned numbers. The order of
        // the add() calls matters, as each byte is mixed into the result so far.
        for (size_t i = 0; i < sizeof(T); ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
};

// Walks the tree depth first, parent before children. Node addresses go in too, so a child swapped
// for another live one with the same properties still changes the hash; it also means hashes can
// be compared within one process only.
void hashTree(const Node* node, Hash& hash) {
    hash.add(reinterpret_cast<uintptr_t>(node));
    hash.add(node->getPosition());
    hash.add(node->getScaleX());
    hash.add(node->getScaleY());
    hash.add(node->getRotation());
    hash.add(node->isVisible());
    hash.add(node->getOpacity());
    hash.add(node->getColor());
    hash.add(node->getContentSize());
    hash.add(node->getLocalZOrder());
    // A sprite can change its picture while the node stays the same, so the texture's address and
    // the part of it shown are hashed as well.
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
        hash.add(reinterpret_cast<uintptr_t>(sprite->getTexture()));
        hash.add(sprite->getTextureRect());
    }
    const auto& children = node->getChildren();
    hash.add(children.size());
    for (const Node* child : children) hashTree(child, hash);
}

// One object plays one run. A new kind of gesture should go through touch() and steps(): they keep
// the replay script, the invariant watch and the response record in line with what the game was
// given.
class Monkey {
  public:
    // The seed is mixed with a constant, so the monkey's choices do not follow the same sequence
    // as another mt19937 started from the plain seed, yet the same seed still repeats them.
    Monkey(Runner& runner, const MonkeyOptions& options)
        : runner_(runner), options_(options), rng_(options.seed ^ 0x6d6f6e6bu) {
        summary_.seed = options.seed;
        summary_.fastFingers = options.fastFingers;
        // Events in a screen before the monkey heads for the next room (random taps on the menu
        // and the markers move it around too).
        budget_ = std::clamp(options.events / 40, 10L, 80L);
    }

    MonkeySummary run() {
        // The two are made together, and checkInvariants() relies on it: it tests watch_ alone and
        // then uses replay_.
        if (options_.fastFingers) {
            watch_ = std::make_unique<InvariantWatch>();
            replay_ = std::make_unique<MonkeyReplay>();
        }
        // The screen the run starts on counts as an arrival, and its quiet time starts here.
        noteScreen();
        for (long i = 0;
             i < options_.events && !runner_.quitRequested() && !summary_.stuck && !summary_.broken;
             ++i) {
            // Carries the number that summary_.events will have once this event is counted, so a
            // breach report and the script name the same event.
            if (replay_) replay_->note("event " + std::to_string(i + 1));
            oneEvent();
            // Counted before the checks below, whose breach report names the event just played by
            // this number.
            ++summary_.events;
            // Between 0 and 24 steps of 1/60 s, so the next event may come at once or after
            // actions have had time to run.
            pause(unit() * 0.4);
            // Goes before checkStuck(), so a screen just reached starts with a fresh quiet time
            // and is not blamed for the refusals of the one before.
            noteScreen();
            checkStuck();
            checkInvariants();
        }
        summary_.gameSeconds = now();
        if (watch_) {
            summary_.checks = watch_->checks();
            summary_.checksByInvariant = watch_->checksByInvariant();
        }
        return summary_;
    }

  private:
    // ------------------------------------------------------------------ random choices

    double unit() { return static_cast<double>(rng_() >> 5) / 134217728.0; }  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // Both ends can come up: whole(2, 3) takes the remainder by 2 and gives 2 or 3. The upper end
    // must not be below the lower one, as hi = lo - 1 would divide by zero.
    int whole(int lo, int hi) { return lo + static_cast<int>(rng_() % (hi - lo + 1)); }
    // Uses up one random number per call, so adding, dropping or moving a call changes the choices
    // that follow it for the same seed.
    bool chance(double p) { return unit() < p; }

    engine::Size window() const { return engine::Director::getInstance()->getWinSize(); }
    Vec2 randomPoint() {
        engine::Size win = window();
        // Drawn in a statement of its own, before y, so the order of the two draws is fixed.
        float x = static_cast<float>(range(0, win.width - 1));
        float y = static_cast<float>(range(0, win.height - 1));
        return {x, y};
    }
    // The last valid coordinate is the size less one: in a window 800 wide, x = 850 becomes 799.
    Vec2 clampToWindow(Vec2 p) const {
        engine::Size win = window();
        return {std::clamp(p.x, 0.f, win.width - 1), std::clamp(p.y, 0.f, win.height - 1)};
    }
    // A point in the middle part of a box, so a turned picture is still hit.
    Vec2 pointIn(const Box& b) {
        // Keeps a fifth of the box free on either side: a box at x 100 that is 50 wide gives 110
        // to 140. The clamp below matters for a box that reaches past the window's edge.
        float x = b.x + b.w * static_cast<float>(range(0.2, 0.8));
        float y = b.y + b.h * static_cast<float>(range(0.2, 0.8));
        return clampToWindow({x, y});
    }

    // ------------------------------------------------------------------ the running game

    double now() const { return engine::Director::getInstance()->getTotalTime(); }

    // Rounds to whole steps: 0.3 s is 18 steps, and less than half a step is none.
    void pause(double seconds) { steps(static_cast<int>(std::lround(seconds / kStep))); }
    // The one place where the monkey moves the game clock. Each step is checked by the watch and
    // written to the script, so time passed in another way would be missing from both. A quit
    // request ends the loop early.
    void steps(int count) {
        for (int i = 0; i < count && !runner_.quitRequested(); ++i) {
            runner_.step();
            if (watch_) watch_->afterStep();
            if (replay_) replay_->steps(1);
            // The test for a positive drawEvery comes first, so 0 never reaches the remainder.
            // With the default of 15 a frame is drawn four times per game second.
            if (options_.drawEvery > 0 && ++stepCount_ % options_.drawEvery == 0)
                runner_.renderFrame();
        }
    }

    std::string screen() const { return screenName(); }

    // The title and the photo screen are left out: idleRoom() is false on them, so time spent
    // there does not count as a room's silence.
    bool isRoomOrStreet(const std::string& s) const {
        return s == "street" || s == "spa" || s == "makeup" || s == "dressup" || s == "show";
    }

    // A room (or the street) that is built and waits for touches.
    bool idleRoom() const {
        if (!isRoomOrStreet(screen())) return false;
        // The name alone does not show that the room is built, so the scene must also exist and
        // report itself ready.
        GameScene* host = GameScene::gameScene.get();
        return host && host->isReady();
    }

    template <typename Pred>
    std::vector<Box> find(Node* root, Pred pred) const {
        return findOnScreen(root, pred);
    }
    std::vector<Box> find(Node* root, const char* picture) const {
        return find(root, [picture](Node* n) { return n->getPictureName() == picture; });
    }
    std::vector<Box> findInScene(const char* picture) const {
        return find(engine::Director::getInstance()->getRunningScene(), picture);
    }

    // Pictures a child would touch: visible, on screen, smaller than half the window, neither the
    // menu nor marked "noclick".
    std::vector<Box> items() const {
        engine::Size win = window();
        float limit = win.width * win.height * 0.5f;
        return find(engine::Director::getInstance()->getRunningScene(), [limit](Node* n) {
            std::string picture = n->getPictureName();
            if (picture.empty() || isMenuPicture(picture) || n->getName() == "noclick")
                return false;
            engine::Size s = n->getContentSize();
            // The absolute value is needed because a mirrored node has a negative scale. In an 800
            // by 600 window the limit is 240000: a 700 by 500 picture (350000) is left out at
            // scale 1, but at scale 0.5 it counts 87500 and stays in.
            return s.width * s.height * std::fabs(n->getScaleX() * n->getScaleY()) < limit;
        });
    }
    std::vector<Box> menuButtons() const {
        return find(engine::Director::getInstance()->getRunningScene(),
                    [](Node* n) { return isMenuPicture(n->getPictureName()); });
    }

    // Everything a touch's handlers may change, in one number.
    uint64_t fingerprint() const {
        engine::Director* d = engine::Director::getInstance();
        // Good for an equality test within a single delivery and nothing more, as it mixes in
        // addresses that differ from run to run.
        Hash hash;
        engine::Scene* scene = d->getRunningScene();
        hash.add(reinterpret_cast<uintptr_t>(scene));
        hash.add(d->getActionManager()->totalActionCount());
        hash.add(d->getScheduler()->timerCount());
        // Sounds and host calls leave no mark in the scene tree, so the length of their recordings
        // shows them. Either part is skipped when no recorder is in use.
        if (engine::RecordingAudio* audio = engine::Audio::get().recording())
            hash.add(audio->entries().size());
        if (auto* host = dynamic_cast<RecordingHost*>(&HostBridge::get()))
            hash.add(host->entries().size());
        if (scene) hashTree(scene, hash);
        return hash.h;
    }

    // ------------------------------------------------------------------ touches

    using Phase = InvariantWatch::Phase;

    // Box and gesture points count y down from the top, while the dispatcher takes y up from the
    // bottom: in a window 600 high, y 100 becomes 500.
    Vec2 toWorld(Vec2 p) const { return {p.x, window().height - p.y}; }

    // Delivers one phase and notes whether anything answered it.
    void touch(Phase phase, int id, Vec2 windowPoint) {
        engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
        Vec2 at = toWorld(windowPoint);
        // No clock step may come between this and the second fingerprint, or running actions would
        // pass for an answer to the touch.
        uint64_t before = fingerprint();
        if (watch_) watch_->beforeTouch(id, phase, at);
        if (replay_) {
            // Indexed by the phase's numeric value, so the words must stay in the order of the
            // enumerators. The script gets the window point, while the watch gets the world point.
            static const char* const kPhaseCommand[] = {"down", "move", "up", "cancel"};
            replay_->touch(kPhaseCommand[static_cast<int>(phase)], id, windowPoint);
        }
        switch (phase) {
            case Phase::Began:
                input->touchBegan(id, at);
                break;
            case Phase::Moved:
                input->touchMoved(id, at);
                break;
            case Phase::Ended:
                input->touchEnded(id, at);
                break;
            case Phase::Cancelled:
                input->touchCancelled(id, at);
                break;
        }
        // One answered phase is enough for the whole gesture. The flag holds until endGesture(),
        // while the quiet time and the refused taps start again at once.
        if (fingerprint() != before) {
            gestureAnswered_ = true;
            lastResponse_ = now();
            refusedTaps_ = 0;
        }
    }

    // A finished gesture: a tap on a picture that nothing answered counts against the room.
    void endGesture(bool onItem) {
        // Menu, navigation, drag and two-finger gestures pass false for onItem, so they can clear
        // the record through touch() but cannot add a refusal.
        if (onItem && !gestureAnswered_ && idleRoom()) {
            ++refusedTaps_;
            // Still names this gesture's picture, because pickTarget() set it just before the tap
            // or hold began.
            lastRefused_ = lastTarget_;
        }
        // Cleared for each gesture; an answer left over here would hide the next refused tap.
        gestureAnswered_ = false;
    }

    // The finger is lifted even when a quit request cuts the two steps short, so a press is not
    // left without its end.
    void tapAt(Vec2 p, bool onItem) {
        touch(Phase::Began, 0, p);
        steps(2);  // as the runner's "tap"
        touch(Phase::Ended, 0, p);
        endGesture(onItem);
    }

    void holdAt(Vec2 p, bool onItem) {
        touch(Phase::Began, 0, p);
        int count = whole(9, 90);  // 0.15 to 1.5 s
        for (int i = 0; i < count; ++i) {
            steps(1);
            // True for i = 19, 39, 59 and 79, so a hold of fewer than 20 steps gets no jitter and
            // the longest gets at most four small moves.
            if (i % 20 == 19 && chance(0.5)) {
                Vec2 jitter{p.x + static_cast<float>(range(-2, 2)),
                            p.y + static_cast<float>(range(-2, 2))};
                touch(Phase::Moved, 0, clampToWindow(jitter));
            }
        }
        // Lifts at the first point, not at the last jittered one.
        touch(Phase::Ended, 0, p);
        endGesture(onItem);
    }

    // A move every step along the line, with a sideways wobble for painting strokes.
    void dragAlong(Vec2 from, Vec2 to, double seconds, double wobble) {
        // A swipe of 0.05 s is 3 steps; the minimum of 1 keeps the division by count below valid
        // and gives at least one move.
        int count = std::max(1, static_cast<int>(std::lround(seconds / kStep)));
        Vec2 along = to - from;
        float length = along.length();
        // The unit vector at a right angle to the line. A drag that ends where it starts has no
        // direction, and the zero vector avoids dividing by its length.
        Vec2 across = length > 0 ? Vec2(-along.y / length, along.x / length) : Vec2();
        bool cancel = chance(1.0 / 15);
        touch(Phase::Began, 0, from);
        Vec2 at = from;
        for (int i = 1; i <= count; ++i) {
            steps(1);
            float t = static_cast<float>(i) / static_cast<float>(count);
            // Two full waves over the stroke, back at zero at the end, so the drag still finishes
            // on its target. With a wobble of 40 the point is 40 to the side at t = 1/8.
            float side = static_cast<float>(wobble * std::sin(t * 6.2831853 * 2));
            at = clampToWindow(from.lerp(to, t) + across * side);
            touch(Phase::Moved, 0, at);
        }
        touch(cancel ? Phase::Cancelled : Phase::Ended, 0, at);
        endGesture(false);
    }

    // Finger 0 holds its place while finger 1 lands 1 to 3 steps later and drifts, at most 8 a
    // step on each axis.
    void twoFingers(Vec2 a, Vec2 b) {
        touch(Phase::Began, 0, a);
        steps(whole(1, 3));
        touch(Phase::Began, 1, b);
        int moves = whole(3, 12);
        Vec2 drift{static_cast<float>(range(-8, 8)), static_cast<float>(range(-8, 8))};
        for (int i = 0; i < moves; ++i) {
            steps(1);
            b = clampToWindow(b + drift);
            touch(Phase::Moved, 1, b);
            // Sends the resting finger's unchanged position at i = 0, 3, 6 and so on, so moves of
            // both fingers are interleaved.
            if (i % 3 == 0) touch(Phase::Moved, 0, a);
        }
        // Decides which finger leaves last. Either way both are ended or cancelled exactly once
        // before the gesture is closed.
        bool secondLast = chance(0.5);
        if (!secondLast) touch(chance(0.2) ? Phase::Cancelled : Phase::Ended, 1, b);
        steps(whole(0, 3));
        touch(Phase::Ended, 0, a);
        if (secondLast) touch(Phase::Ended, 1, b);
        endGesture(false);
    }

    // ------------------------------------------------------------------ events

    void count(const char* kind) { ++summary_.eventsByKind[kind]; }

    void hostEvent(const std::string& event, const std::vector<std::string>& args) {
        if (replay_) replay_->host(event, args);
        // Empty by default, and calling an empty std::function would throw.
        if (options_.hostEvent) options_.hostEvent(event, args);
    }

    // An item when there is one (most of the time), else a random point.
    bool pickTarget(Vec2& at) {
        std::vector<Box> candidates = items();
        // The size is tested first, so the remainder below is never taken by zero, and no random
        // number is spent on an empty screen.
        if (!candidates.empty() && chance(0.75)) {
            const Box& b = candidates[rng_() % candidates.size()];
            lastTarget_ = nodeLabel(b.node);
            at = pointIn(b);
            return true;
        }
        // The last target's label stays as it was; returning false keeps endGesture() from using
        // it.
        at = randomPoint();
        return false;
    }

    // Two or three taps on one button or item, 0 to 0.3 s apart, on the same spot.
    bool fastFingerTaps() {
        std::vector<Box> candidates = fastFingerCandidates();
        if (candidates.empty()) return false;
        // A kind first, then one of its candidates, so the desk's many items do not crowd out
        // the one start button.
        std::vector<std::string> kindOf;  // each candidate's
        std::vector<std::string> kinds;   // those on screen, in the order first seen
        for (const Box& c : candidates) {
            // Runs parallel to candidates: entry i is the kind of candidate i, which the loop
            // below depends on.
            kindOf.push_back(candidateKind(c.node));
            if (std::find(kinds.begin(), kinds.end(), kindOf.back()) == kinds.end())
                kinds.push_back(kindOf.back());
        }
        // With nine desk items and one start button, the button is picked one time in two rather
        // than one in ten.
        const std::string kind = kinds[rng_() % kinds.size()];
        // Holds pointers into candidates, which must not grow or shrink while they are in use.
        std::vector<const Box*> ofKind;
        for (size_t i = 0; i < candidates.size(); ++i)
            if (kindOf[i] == kind) ofKind.push_back(&candidates[i]);
        const Box& b = *ofKind[rng_() % ofKind.size()];
        const Vec2 at = pointIn(b);
        // A mouse drags a desk item in a level line as often as it taps it.
        if (kind == "desk-item" && chance(0.5)) {
            count("fast-level-drag");
            const float length = static_cast<float>(range(120, 400)) * (chance(0.5) ? 1.f : -1.f);
            dragAlong(at, clampToWindow({at.x + length, at.y}), range(0.2, 0.6), 0);
            return true;
        }
        const int taps = whole(2, 3);
        summary_.eventsByKind["fast-" + kind]++;
        for (int i = 0; i < taps; ++i) {
            if (i > 0) pause(range(0, 0.3));
            // The point is fixed before the first tap, so later taps land there even if the first
            // has moved the item or changed the screen. They pass false and are not counted as
            // refusals.
            tapAt(at, false);
        }
        return true;
    }

    void oneEvent() {
        // With a budget of 10, the first ten events on a screen do not navigate; from the eleventh
        // on, four in five try to. When navigate() finds nothing to do, an ordinary event is
        // played instead.
        if (eventsOnScreen_++ >= budget_ && chance(0.8) && navigate()) return;
        if (options_.fastFingers && chance(0.35) && fastFingerTaps()) return;
        // Weights of the kinds, out of 100.
        int roll = whole(0, 99);
        Vec2 at;
        if (roll < 30) {
            bool onItem = pickTarget(at);
            count(onItem ? "tap-item" : "tap-point");
            tapAt(at, onItem);
        } else if (roll < 40) {
            bool onItem = pickTarget(at);
            count("hold");
            holdAt(at, onItem);
        } else if (roll < 56) {
            // The result is dropped on purpose of the counting rule: a drag needs a starting
            // point, but its refusal is not held against the room.
            pickTarget(at);
            Vec2 to = randomPoint();
            count("drag");
            double seconds = range(0.2, 2.0);
            double wobble = chance(0.5) ? range(0, 40) : 0;
            dragAlong(at, to, seconds, wobble);
        } else if (roll < 64) {
            Vec2 from = randomPoint();
            bool across = chance(0.7);
            double length = range(200, 700) * (chance(0.5) ? 1 : -1);
            // Clamping can shorten a swipe: 500 to the right from x 700 in a window 800 wide ends
            // at 799.
            Vec2 to = clampToWindow(across ? Vec2(from.x + static_cast<float>(length), from.y)
                                           : Vec2(from.x, from.y + static_cast<float>(length)));
            count("swipe");
            dragAlong(from, to, range(0.05, 0.3), 0);
        } else if (roll < 70) {
            pickTarget(at);
            Vec2 second = randomPoint();
            count("two-finger");
            twoFingers(at, second);
        } else if (roll < 73) {
            count("back-key");
            engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
            // The key does not go through touch(), so it must be noted for the script here, and
            // what it changes does not count as an answer to a touch.
            if (replay_) replay_->key();
            input->keyPressed(engine::KeyCode::Back);
            input->keyReleased(engine::KeyCode::Back);
        } else if (roll < 75) {
            count("host-banner");
            hostEvent("banner-shown", {});
        } else if (roll < 78) {
            count("host-reward");
            std::string ready = chance(0.5) ? "true" : "false";
            std::string number = std::to_string(whole(0, 9));
            hostEvent("reward-cached", {ready, number});
        } else if (roll < 86) {
            std::vector<Box> buttons = menuButtons();
            // A screen without menu buttons gets a wait instead, which also keeps the remainder
            // below from being taken by zero.
            if (buttons.empty()) {
                count("wait");
                pause(range(0.2, 1.0));
                return;
            }
            const Box& b = buttons[rng_() % buttons.size()];
            count("menu-button");
            tapAt(pointIn(b), false);
        } else {
            count("wait");
            pause(range(0.5, 3.0));
        }
    }

    // One step on the way to the next room; false when there is nothing to do here.
    bool navigate() {
        std::string s = screen();
        // Stays the same for the whole call, because goal_ changes in noteScreen(), which runs
        // after the event.
        const Room& goal = kRoomOrder[goal_ % 4];
        if (s == "title") {
            std::vector<Box> start = find(engine::Director::getInstance()->getRunningScene(),
                                          [](Node* n) { return n->getName() == "button_start"; });
            if (start.empty()) return false;
            count("nav-start-button");
            tapAt(pointIn(start.front()), false);
            return true;
        }
        if (s == "street") {
            std::vector<Box> markers =
                find(engine::Director::getInstance()->getRunningScene(), [&goal](Node* n) {
                    return n->getName() == "mogu_jiejing" && n->getTag() == goal.markerTag;
                });
            if (!markers.empty()) {
                count("nav-shop-marker");
                tapAt(pointIn(markers.front()), false);
                return true;
            }
            // Off screen, or no street yet: scroll towards the marker if it exists at all.
            std::vector<Node*> all;
            collectByName(engine::Director::getInstance()->getRunningScene(), "mogu_jiejing",
                          goal.markerTag, all);
            if (all.empty()) return false;
            Box b = boxOf(all.front(), window().height);
            engine::Size win = window();
            // A marker past the right edge is reached by dragging from right to left: in a window
            // 800 wide, from x 640 to x 160. Otherwise the drag goes the other way.
            bool right = b.midX() >= win.width;
            Vec2 from{win.width * (right ? 0.8f : 0.2f), win.height * 0.6f};
            Vec2 to{win.width * (right ? 0.2f : 0.8f), win.height * 0.6f};
            count("nav-street-scroll");
            dragAlong(from, to, 0.3, 0);
            return true;
        }
        if (s == "photo") {
            std::vector<Box> close = findInScene(kPhotoClose);
            if (close.empty()) return false;
            count("nav-photo-close");
            tapAt(pointIn(close.front()), false);
            return true;
        }
        // The street has returned above, so just the four rooms get here.
        if (isRoomOrStreet(s)) {
            // Leave the room: the map button, or the menu's home button on the show stage.
            std::vector<Box> map = findInScene("map.png");
            if (!map.empty()) {
                count("nav-map-button");
                tapAt(pointIn(map.front()), false);
                return true;
            }
            std::vector<Box> home = findInScene("anniu10.png");
            if (!home.empty()) {
                count("nav-home-button");
                tapAt(pointIn(home.front()), false);
                return true;
            }
            // Neither way out is on screen, so this taps the menu button and waits 18 steps. The
            // room is not left yet; as its budget is already spent, a later event will most likely
            // call navigate() again and look for the home button then.
            std::vector<Box> menu = findInScene("anniu3.png");
            if (menu.empty()) return false;
            count("nav-menu-button");
            tapAt(pointIn(menu.front()), false);
            pause(0.3);
            return true;
        }
        return false;
    }

    // ------------------------------------------------------------------ bookkeeping

    void checkInvariants() {
        if (!watch_) return;
        // Nothing steps the clock between this check and the dump, so the dump shows the game as
        // the check found it.
        std::optional<Breach> breach = watch_->check();
        if (!breach) return;
        // Ends the loop in run(), so the report is about the first breach found.
        summary_.broken = true;
        const std::string what = "seed " + std::to_string(options_.seed) + ", event " +
                                 std::to_string(summary_.events) + ", invariant " +
                                 breach->invariant;
        const std::string base = options_.dumpDir + "/fast-fingers-seed-" +
                                 std::to_string(options_.seed) + "-event-" +
                                 std::to_string(summary_.events);
        // A folder that cannot be made fails the two writes, which the line then says.
        engine::makeFolder(options_.dumpDir, nullptr);
        const bool dumped = writeFile(base + ".json", dumpText(options_.dump));
        const bool scripted =
            writeFile(base + ".script", replay_->text("salon --headless --script FILE --seed " +
                                                      std::to_string(options_.seed) +
                                                      ": the first finger of " + what) +
                                            "\n");
        auto path = [](const std::string& p, bool ok) {
            return ok ? p : p + " (could not be written)";
        };
        summary_.breachLine = "fast-fingers: " + what + ": " + breach->detail + "; dump " +
                              path(base + ".json", dumped) + "; script " +
                              path(base + ".script", scripted);
    }

    void noteScreen() {
        std::string s = screen();
        // Screens are compared once per event, after its pause, so one that came and went within
        // the event is not recorded.
        if (s == current_) return;
        current_ = s;
        eventsOnScreen_ = 0;
        lastResponse_ = now();
        refusedTaps_ = 0;
        // The map starts a new name at 0, so the old value is 0 on the first arrival alone; later
        // visits raise the count without listing the screen again.
        if (summary_.arrivals[s]++ == 0) summary_.screensVisited.push_back(s);
        // Arriving in the room we were heading for: the next one is the goal.
        if (s == houseName(kRoomOrder[goal_ % 4].house)) ++goal_;
    }

    void checkStuck() {
        // Time spent loading, on the title or under the photo screen is not the room's silence, so
        // the count starts afresh until the room is idle.
        if (!idleRoom()) {
            lastResponse_ = now();
            refusedTaps_ = 0;
            return;
        }
        double quiet = now() - lastResponse_;
        // Both limits must be reached. With the defaults, 12 refused taps in 20 s are not enough,
        // nor are 9 in 40 s.
        if (refusedTaps_ < options_.stuckTaps || quiet < options_.stuckSeconds) return;
        // Quiet so long: maybe only its pictures ignore touches (the show stage's do). A room
        // that still answers the menu button in its corner is alive.
        std::vector<Box> menu = findInScene("anniu3.png");
        if (menu.empty()) menu = findInScene("anniu4.png");
        if (!menu.empty()) {
            count("probe-menu");
            tapAt(pointIn(menu.front()), false);
            // An answer to the probe makes touch() set the count to 0, and the false passed above
            // keeps the probe itself from raising it.
            if (refusedTaps_ == 0) return;  // it answered
            // The probe took two steps of game time, so the reported silence is measured again.
            quiet = now() - lastResponse_;
        }
        summary_.stuck = true;
        char text[512];
        std::snprintf(text, sizeof text,
                      "%s refused every touch for %.1f s of game time (since %.2f s), %d taps on "
                      "visible pictures included, the last on \"%s\", and its menu button",
                      current_.c_str(), quiet, lastResponse_, refusedTaps_, lastRefused_.c_str());
        summary_.stuckReport = text;
    }

    Runner& runner_;
    MonkeyOptions options_;
    std::mt19937 rng_;
    MonkeySummary summary_;
    long budget_ = 10;
    long eventsOnScreen_ = 0;
    // Counts rooms reached in tour order and is reduced by % 4 where it is used, so the tour
    // begins again after the fourth room. Reaching a room out of turn does not advance it.
    unsigned goal_ = 0;
    std::string current_;
    // Counts steps only while drawing is on.
    long stepCount_ = 0;
    bool gestureAnswered_ = false;
    // In game seconds. Also set on arrival at a screen and while no room is idle, so it marks the
    // start of the silence rather than the last answer alone.
    double lastResponse_ = 0;
    int refusedTaps_ = 0;
    std::string lastTarget_, lastRefused_;
    // Null unless fast fingers are on, so uses outside that mode test it first.
    std::unique_ptr<InvariantWatch> watch_;
    std::unique_ptr<MonkeyReplay> replay_;
};

}  // namespace

std::string MonkeySummary::text() const {
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "monkey: seed %u, %ld events, %.2f s of game time\n", seed,
                  events, gameSeconds);
    out += line;
    out += "events:";
    // The maps iterate in key order, so equal counts print the same whatever order the events came
    // in.
    for (const auto& [kind, n] : eventsByKind) out += " " + kind + " " + std::to_string(n) + ",";
    // With no entries the text ends in a colon, which must stay; hence the test before the comma
    // is dropped.
    if (out.back() == ',') out.pop_back();
    out += "\nscreens:";
    for (const std::string& s : screensVisited) out += " " + s;
    out += "\narrivals:";
    for (const auto& [s, n] : arrivals) out += " " + s + " " + std::to_string(n) + ",";
    if (out.back() == ',') out.pop_back();
    if (fastFingers) {
        out += "\nchecks: " + std::to_string(checks) + " invariant checks,";
        for (const auto& [name, n] : checksByInvariant)
            out += " " + name + " " + std::to_string(n) + ",";
        // Needs no test: the fixed words above already end in a comma, even when no invariant is
        // listed.
        out.pop_back();
    }
    // A breach is reported ahead of a stuck room when one event has caused both.
    out += "\nresult: " +
           (broken  ? "BROKEN: " + breachLine
            : stuck ? "STUCK: " + stuckReport
                    : std::string("ok")) +
           "\n";
    return out;
}

// Builds a fresh monkey for the call, so no count, goal or random state carries over from an
// earlier run. The runner is held by reference and used until this returns.
MonkeySummary runMonkey(Runner& runner, const MonkeyOptions& options) {
    Monkey monkey(runner, options);
    return monkey.run();
}

}  // namespace runner
