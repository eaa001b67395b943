/*
 * Turns step() calls into update(t) calls: an interval action sums its time, an instant action
 * fires once. Both clear done_ in startWithTarget(), so a finished action can run again.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    ++runId_;
}

void Action::stop() {
    if (!target_) return;
    target_ = nullptr;
    ++runId_;
}

float FiniteTimeAction::checkedDuration(const char* who, float duration) {
    if (duration >= 0.f && std::isfinite(duration)) return duration;
    log("%s: duration %g is not a non-negative number of seconds; using 0", who, duration);
    return 0.f;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (done_) return;
    elapsed_ += std::max(0.f, dt);
    // The zero test comes first, so the division below sees only positive durations.
    done_ = duration_ <= 0.f || timeReached(elapsed_, duration_);
    update(done_ ? 1.f : static_cast<float>(std::min(1.0, elapsed_ / duration_)));
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float /*dt*/) {
    if (done_) return;
    // Set before update(), so that a call-back which restarts this action leaves done_ false for
    // the new run.
    done_ = true;
    update(1.f);
}

}  // namespace engine
