// Timers on the engine clock. Each timer belongs to a target node and a key unique for it.
//
// Timers run in the order they were scheduled. A timer's call-back may schedule or unschedule
// any timer, its own included: a timer added during an update first runs on the next update, a
// timer removed during an update does not run again, even later in the same update.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"

namespace engine {

class Node;

class Scheduler {
  public:
    using Callback = std::function<void(float)>;
    static constexpr int kRepeatForever = -1;

    // interval 0 runs every update. repeat is the number of runs after the first (so 0 runs
    // once); kRepeatForever never stops. The first run comes after delay + interval.
    void schedule(Callback callback, Node* target, float interval, int repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    void unscheduleAllForTarget(const Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    // Advances every timer by dt seconds.
    void update(float dt);
    size_t timerCount() const;

  private:
    struct Timer {
        WeakPtr<Node> target;
        const Node* owner = nullptr;  // identity only, never dereferenced
        std::string key;
        Callback callback;
        float interval = 0.f;
        float delay = 0.f;
        float elapsed = 0.f;
        int runsLeft = 0;  // < 0: forever
        bool paused = false;
        bool removed = false;
        bool firstRunDone = false;
    };
    Timer* find(const std::string& key, const Node* target);
    const Timer* find(const std::string& key, const Node* target) const;

    std::vector<Timer> timers_;
    std::vector<Timer> added_;  // scheduled during update, merged after it
    bool updating_ = false;
};

}  // namespace engine
