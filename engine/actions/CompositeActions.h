// Actions built from other actions: one after another, together, n times, for ever.
//
// Composites drive their parts with update(t) and keep time in seconds (double). A part whose
// end falls inside a step is finished with update(1) in that step and the time left over goes
// to the parts after it, so Sequence(DelayTime 0.5, CallFunc) calls on step 30 at 60 Hz, and
// instant parts run in the step their turn comes. A part's call-back may stop or restart the
// composite it belongs to: the composite then leaves the rest of the step alone.
//
// Composites only move forward: an ease that takes t back below a part's end does not rewind
// the parts already finished.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs its parts one after another; each part starts (reads the node) when its turn comes.
// Its duration is the sum of theirs.
class Sequence : public ActionInterval {
  public:
    // Null parts are logged and left out; no parts at all make an action that ends at once.
    static Sequence* create(const std::vector<FiniteTimeAction*>& parts);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> parts) {
        return create(std::vector<FiniteTimeAction*>(parts));
    }
    template <class... Parts>
    static Sequence* create(Parts*... parts) {
        return create(std::vector<FiniteTimeAction*>{parts...});
    }
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> parts);

  private:
    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<double> ends_;  // end of each part, seconds from the start
    double total_ = 0.0;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its parts at the same time; its duration is the longest of theirs. A shorter part is
// finished when its own time is up.
class Spawn : public ActionInterval {
  public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& parts);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> parts) {
        return create(std::vector<FiniteTimeAction*>(parts));
    }
    template <class... Parts>
    static Spawn* create(Parts*... parts) {
        return create(std::vector<FiniteTimeAction*>{parts...});
    }
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> parts);

  private:
    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<char> finished_;
    double total_ = 0.0;
};

// Runs an action `times` times in a row, restarting it (it reads the node afresh) each time.
// Repeating an instant action (or a sequence of instants) runs it `times` times in one step.
class Repeat : public ActionInterval {
  public:
    // Returns nullptr (and logs) for a null action.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    Repeat(FiniteTimeAction* action, unsigned times);

  private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned finished_ = 0;  // runs completed
    bool innerRunning_ = false;
};

// Restarts an interval action each time it ends, for ever; never done. Time left over at the
// end of a run goes to the next run. An action of duration 0 (or under the time tolerance)
// runs once per step.
class RepeatForever : public Action {
  public:
    // Returns nullptr (and logs) for a null action.
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

  protected:
    explicit RepeatForever(ActionInterval* action) : inner_(action) {}

  private:
    RefPtr<ActionInterval> inner_;
    double elapsed_ = 0.0;  // seconds into the current run; may dip a tolerance below 0
    bool innerRunning_ = false;
};

}  // namespace engine
