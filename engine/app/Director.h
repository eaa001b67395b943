// The director: owns the clock, the running scene and the engine's managers.
//
// tick(dt) runs, in order: work posted from other threads (MainThreadQueue), work queued with
// runOnMainThread, timers, actions, a pending scene replacement, then drains the autorelease
// pool. Drawing is separate (drawFrame) so a front end decides when a frame is wanted;
// drawFrameIfChanged skips a frame that would show the picture the frame already holds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class Texture;

// The director and everything it owns belong to the main thread; other threads reach the game
// only through MainThreadQueue.
class Director {
  public:
    static Director* getInstance();
    // nullptr before the first getInstance() and once the director has been torn down (at
    // process exit).
    static Director* getInstanceIfAlive();
    // Tears down the running scene and every manager; the next getInstance() starts afresh.
    // Work waiting in MainThreadQueue stays there for the next director's first tick.
    static void reset();

    Size getWinSize() const { return winSize_; }
    void setWinSize(Size size) { winSize_ = size; }

    void runWithScene(Scene* scene);
    // Takes effect at the end of the current tick or input dispatch, or at once when neither
    // is running, so a handler never has its scene destroyed under it.
    void replaceScene(Scene* scene);

    // Brackets the delivery of one input event (the event dispatcher calls these).
    void beginEventDispatch() { ++dispatchDepth_; }
    void endEventDispatch();
    Scene* getRunningScene() const { return running_.get(); }

    float getAnimationInterval() const { return animationInterval_; }
    void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
    // The frame loop (FrameLoop): while the animation is stopped (the app is in the
    // background) the loop neither ticks nor draws.
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Counts the restarts of a stopped animation, so the frame loop sees a return from the
    // background even when it went and came back between two of its passes.
    unsigned getAnimationRestarts() const { return animationRestarts_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actions_.get(); }
    EventDispatcher* getEventDispatcher() const { return dispatcher_.get(); }

    // Advances the game clock by dt seconds.
    void tick(float dt);
    // Seconds of game time since start.
    double getTotalTime() const { return totalTime_; }
    unsigned getTickCount() const { return ticks_; }

    // Draws the running scene into frame (sized to the window in pixels), changed or not.
    void drawFrame(Texture& frame);
    // False when drawing now would give the picture that drawFrameIfChanged last drew into this
    // frame: the same frame, untouched since, the same window size, the same running scene and
    // the same draw state of its tree (Node::appendDrawState). True when in doubt.
    bool frameNeedsDrawing(const Texture& frame);
    // Draws the frame when frameNeedsDrawing; returns whether it drew.
    bool drawFrameIfChanged(Texture& frame);

    // Main thread: queues work for the start of this director's next tick, after the work from
    // other threads. Dropped with the director (it belongs to its game); another thread posts
    // to MainThreadQueue instead.
    void runOnMainThread(std::function<void()> work);

    ~Director();

  private:
    Director();
    void applyPendingScene();
    // The draw state of the running scene into out (empty without a scene).
    void collectDrawState(std::vector<uint64_t>& out) const;
    // Whether frame is the one drawFrameIfChanged drew last, untouched since, for this window.
    bool holdsLastDrawing(const Texture& frame) const;
    void drawScene(Texture& frame);

    Size winSize_{768.f, 1024.f};
    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    bool inTick_ = false;
    int dispatchDepth_ = 0;
    float animationInterval_ = 1.f / 60.f;
    bool animating_ = true;
    unsigned animationRestarts_ = 0;
    double totalTime_ = 0.0;
    unsigned ticks_ = 0;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    std::vector<std::function<void()>> queued_;

    // What drawFrameIfChanged last drew: into which frame, the frame's version after it, the
    // window size and the scene's draw state before it.
    RefPtr<Texture> drawnInto_;
    unsigned drawnVersion_ = 0;
    Size drawnWinSize_;
    std::vector<uint64_t> drawnState_;
    std::vector<uint64_t> stateNow_;
};

}  // namespace engine
