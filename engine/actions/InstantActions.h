// Actions that happen at once: on their first step when run alone, or in the step their turn
// comes inside a sequence.
#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

// Calls a function. The function may add or remove any action, this one's sequence included.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;
    void update(float t) override;

  protected:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}

  private:
    std::function<void()> function_;
};

// Makes the node visible.
class Show : public ActionInstant {
  public:
    static Show* create();
    Show* clone() const override;
    void update(float t) override;
};

// Makes the node invisible.
class Hide : public ActionInstant {
  public:
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;
};

// Removes the node from its parent with cleanup, which stops all of the node's actions: the
// parts of a sequence after a RemoveSelf do not run.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create();
    RemoveSelf* clone() const override;
    void update(float t) override;
};

}  // namespace engine
