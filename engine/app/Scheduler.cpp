/*
 * Runs timed call-backs for nodes, each timer identified by its key and owner. schedule files a
 * timer, update advances and fires the timers, and unscheduling only marks them as removed; update
 * erases the marked ones at its end. While update runs, new timers wait in added_, so timers_
 * keeps its size and order under the loop, and the newcomers first count time in the next update.
 */
#include "engine/app/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

void Scheduler::schedule(Callback callback, Node* target, float interval, int repeat, float delay,
                         bool paused, const std::string& key) {
    if (Timer* existing = find(key, target)) {
        // Rescheduling a key replaces its timing but keeps its place.
        existing->callback = std::move(callback);
        existing->interval = interval;
        existing->delay = delay;
        existing->elapsed = 0.f;
        // Counts the first run as well: repeat 2 gives 3 runs, and -1 means no limit.
        existing->runsLeft = repeat < 0 ? -1 : repeat + 1;
        existing->firstRunDone = false;
        return;
    }
    Timer t;
    t.target = target;
    // target tells update whether the node still exists; owner is only compared, to find a node's
    // timers.
    t.owner = target;
    t.key = key;
    t.callback = std::move(callback);
    t.interval = interval;
    t.delay = delay;
    t.runsLeft = repeat < 0 ? -1 : repeat + 1;
    t.paused = paused;
    (updating_ ? added_ : timers_).push_back(std::move(t));
}

Scheduler::Timer* Scheduler::find(const std::string& key, const Node* target) {
    for (auto* list : {&timers_, &added_})
        for (Timer& t : *list)
            if (!t.removed && t.owner == target && t.key == key) return &t;
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const std::string& key, const Node* target) const {
    return const_cast<Scheduler*>(this)->find(key, target);
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    if (Timer* t = find(key, target)) t->removed = true;
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    for (auto* list : {&timers_, &added_})
        for (Timer& t : *list)
            if (t.owner == target) t.removed = true;
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return find(key, target) != nullptr;
}

void Scheduler::pauseTarget(const Node* target) {
    for (auto* list : {&timers_, &added_})
        for (Timer& t : *list)
            if (t.owner == target) t.paused = true;
}

void Scheduler::resumeTarget(const Node* target) {
    for (auto* list : {&timers_, &added_})
        for (Timer& t : *list)
            if (t.owner == target) t.paused = false;
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Index loop: call-backs may append to added_, never to timers_.
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = timers_[i];
        if (t.removed || t.paused) continue;
        if (!t.target) {  // its node is gone without unscheduling
            t.removed = true;
            continue;
        }
        t.elapsed += dt;
        // The delay counts once, before the first run: delay 1 and interval 0.5 make runs due at
        // 1.5, 2 and 2.5.
        float due = t.firstRunDone ? t.interval : t.delay + t.interval;
        // One run per update at most for interval 0; catch up on long steps otherwise.
        while (!timers_[i].removed && timers_[i].elapsed >= due) {
            Timer& cur = timers_[i];
            float passed = cur.interval > 0.f ? due : cur.elapsed;
            // Carries the remainder over: interval 0.25 and a step of 0.625 give two runs and
            // leave 0.125.
            cur.elapsed -= due;
            cur.firstRunDone = true;
            // Marked before the call, so a last run that schedules its own key again gets a new
            // timer instead of finding this one.
            if (cur.runsLeft > 0 && --cur.runsLeft == 0) cur.removed = true;
            // The call-back may drop the last other reference to the node.
            RefPtr<Node> keepAlive(cur.target.get());
            Callback cb = cur.callback;  // the call-back may reschedule and replace it
            cb(passed);
            Timer& after = timers_[i];
            if (after.interval <= 0.f) {
                // For interval 0, due would become 0 and a timer without a run limit would loop
                // here forever, hence the break.
                after.elapsed = 0.f;
                break;
            }
            due = after.interval;
        }
    }
    updating_ = false;
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.removed; }),
        timers_.end());
    for (Timer& t : added_)
        if (!t.removed) timers_.push_back(std::move(t));
    added_.clear();
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (auto* list : {&timers_, &added_})
        for (const Timer& t : *list) n += t.removed ? 0 : 1;
    return n;
}

}  // namespace engine
