// The action base classes: an action changes a node over time while the action manager steps it.
//
// Life of an action: the manager calls startWithTarget(node) when the action is added, then
// step(dt) once per update until isDone(), then stop(). An interval action turns its elapsed
// time into a fraction t in [0, 1] and calls update(t); composites (sequences, repeats, eases)
// drive their parts through update(t) alone, starting and stopping each part themselves.
//
// Timing is exact on the fixed clock: elapsed time is counted in double, and an interval ends
// on the step where elapsed >= duration - kTimeTolerance, so a 0.3 s move ends on step 18 at
// 60 Hz even though 18 * (1/60.f) rounds a hair off 0.3f.
//
// Ownership: create() returns an autoreleased action (see Ref.h); the manager retains what it
// runs, composites retain their parts. An action runs on one target at a time; clone() gives a
// fresh copy with the same parameters for another node.
#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Slack allowed when comparing elapsed time with an end time, in seconds.
inline constexpr double kTimeTolerance = 1e-5;
inline bool timeReached(double elapsed, double end) {
    return elapsed >= end - kTimeTolerance;
}

class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    // A fresh, unstarted copy with the same parameters (tag not copied), autoreleased.
    virtual Action* clone() const = 0;

    // Binds the action to its node and resets its progress.
    virtual void startWithTarget(Node* target);
    // Unbinds the action; safe to call more than once.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float /*dt*/) {}
    // Applies progress t (0 = start, 1 = end; eases may pass values a little outside).
    virtual void update(float /*t*/) {}
    virtual bool isDone() const { return true; }

    // The node while running, nullptr before start and after stop.
    Node* getTarget() const { return target_; }
    // The node it was last started with; kept after stop.
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;

    // Changes on every start and stop. A composite notes it before handing control to a part
    // (whose call-back may stop or restart the composite) and checks it afterwards.
    unsigned runId() const { return runId_; }

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;

  private:
    unsigned runId_ = 0;
};

// An action with a known length in seconds (0 for instant actions).
class FiniteTimeAction : public Action {
  public:
    FiniteTimeAction* clone() const override = 0;
    float getDuration() const { return duration_; }

  protected:
    explicit FiniteTimeAction(float duration) : duration_(duration) {}
    // Negative or not-a-number durations are logged (naming `who`) and become 0.
    static float checkedDuration(const char* who, float duration);

    float duration_ = 0.f;
};

// An action that runs over its duration: update(t) with t = elapsed / duration.
class ActionInterval : public FiniteTimeAction {
  public:
    ActionInterval* clone() const override = 0;
    void startWithTarget(Node* target) override;
    // Adds dt to the elapsed time; the step that reaches the duration applies t = 1 exactly.
    void step(float dt) override;
    bool isDone() const override { return done_; }
    double getElapsed() const { return elapsed_; }

  protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}

  private:
    double elapsed_ = 0.0;
    bool done_ = false;
};

// An action that happens at once: its first step applies update(1) and it is done.
class ActionInstant : public FiniteTimeAction {
  public:
    ActionInstant* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

  protected:
    ActionInstant() : FiniteTimeAction(0.f) {}

  private:
    bool done_ = false;
};

namespace detail {
// Hands a freshly made object to the autorelease pool, as every create() does.
template <class T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}
}  // namespace detail

}  // namespace engine
