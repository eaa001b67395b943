/*
 * Plays groups of actions from one fraction t: Sequence, Spawn and Repeat turn t back into seconds
 * on their own time line and give the parts due at that moment fractions of their own. Parts are
 * started and stopped in pairs, with flags or an index telling which are running. Where work
 * follows a part's update(), runId() is compared with the value noted at the start, because a
 * call-back may have stopped or restarted the composite. RepeatForever has no total length, so it
 * counts time in step() instead.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Leaves no null in the result, so the composites use their parts without testing them. The log
// counts parts from 1.
std::vector<RefPtr<FiniteTimeAction>> keepParts(const char* who,
                                                const std::vector<FiniteTimeAction*>& parts) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    kept.reserve(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i])
            kept.emplace_back(parts[i]);
        else
            log("%s: part %zu of %zu is null; left out", who, i + 1, parts.size());
    }
    return kept;
}

// The copies are autoreleased, so these plain pointers need no release here; the composite built
// from them takes its own references.
std::vector<FiniteTimeAction*> cloneParts(const std::vector<RefPtr<FiniteTimeAction>>& parts) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(parts.size());
    for (const auto& part : parts) copies.push_back(part->clone());
    return copies;
}

// An ease may pass a t outside 0 to 1; parts driven through here still get a value within it.
float clamp01(double v) {
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

// Seconds into a part, with float noise at its start taken as exactly 0: a part that begins on
// a step boundary shows its start values on that step, not a hair past them.
double timeInto(double local, double start) {
    const double into = local - start;
    // This also covers a slightly negative value: a part ending at 0.5 s counts as over at
    // 0.499995 s, which puts the next one at -0.000005 s, taken as 0.
    return into < kTimeTolerance ? 0.0 : into;
}

double sumOfDurations(const std::vector<RefPtr<FiniteTimeAction>>& parts) {
    double total = 0.0;
    for (const auto& part : parts) total += part->getDuration();
    return total;
}

double longestDuration(const std::vector<RefPtr<FiniteTimeAction>>& parts) {
    double longest = 0.0;
    for (const auto& part : parts)
        longest = std::max(longest, static_cast<double>(part->getDuration()));
    return longest;
}

}  // namespace

// ---------------------------------------------------------------- Sequence

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& parts) {
    return detail::autoreleased(new Sequence(keepParts("Sequence::create", parts)));
}

// The base class is initialised before parts_, so the sum is taken before the vector is moved
// from. Parts of 0.5, 0 and 1 s give ends_ of 0.5, 0.5 and 1.5.
Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> parts)
    : ActionInterval(static_cast<float>(sumOfDurations(parts))), parts_(std::move(parts)) {
    for (const auto& part : parts_) {
        total_ += part->getDuration();
        ends_.push_back(total_);
    }
}

Sequence* Sequence::clone() const {
    return create(cloneParts(parts_));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the current part can be running, as update() stops a part before moving on. After the
    // last one current_ equals the size, hence the range test.
    if (current_ < parts_.size() && currentStarted_) parts_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Finishes the parts whose end has passed, then shows the one in progress. With parts of 0.5 s and
// 1 s and local at 0.6, the first gets update(1) and is stopped, then the second is started and
// gets (0.6 - 0.5) / 1 = 0.1.
void Sequence::update(float t) {
    if (!target_) return;
    const unsigned run = runId();
    const double local = t * total_;
    while (current_ < parts_.size()) {
        FiniteTimeAction* part = parts_[current_].get();
        if (!currentStarted_) {
            part->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double duration = part->getDuration();
        const double start = ends_[current_] - duration;
        // At t = 1 the remaining parts finish whatever the rounding of local. A part of no length
        // ends here too, before the division below.
        if (t >= 1.f || duration <= 0.0 || timeReached(local, ends_[current_])) {
            part->update(1.f);
            // Going on would stop the part a second time or, after a restart, move current_ past
            // the first part of the new run.
            if (runId() != run) return;  // a call-back stopped or restarted this sequence
            part->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        // Nothing is touched after this call, so runId() needs no check.
        part->update(clamp01(timeInto(local, start) / duration));
        return;
    }
}

// ---------------------------------------------------------------- Spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& parts) {
    return detail::autoreleased(new Spawn(keepParts("Spawn::create", parts)));
}

// finished_ and total_ read parts_ after the move; that works because parts_ is declared before
// them.
Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> parts)
    : ActionInterval(static_cast<float>(longestDuration(parts))),
      parts_(std::move(parts)),
      finished_(parts_.size(), 0),
      total_(longestDuration(parts_)) {}

Spawn* Spawn::clone() const {
    return create(cloneParts(parts_));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), 0);
    // All parts read the node now, at the same moment, unlike those of a Sequence.
    for (auto& part : parts_) part->startWithTarget(target);
}

void Spawn::stop() {
    // Without a target the parts are not running, so a second stop() does not reach them. Finished
    // ones were stopped in update().
    if (target_)
        for (size_t i = 0; i < parts_.size(); ++i)
            if (!finished_[i]) parts_[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!target_) return;
    const unsigned run = runId();
    const double local = t * total_;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* part = parts_[i].get();
        const double duration = part->getDuration();
        // With parts of 0.5 s and 2 s, t = 0.25 gives local = 0.5: the first part ends and the
        // second gets 0.25.
        if (t >= 1.f || duration <= 0.0 || timeReached(local, duration)) {
            part->update(1.f);
            if (runId() != run) return;
            part->stop();
            finished_[i] = 1;
        } else {
            part->update(clamp01(local / duration));
            // Needed here as well, because the loop goes on to other parts after this one.
            if (runId() != run) return;
        }
    }
}

// ---------------------------------------------------------------- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat::create: no action to repeat");
        return nullptr;
    }
    return detail::autoreleased(new Repeat(action, times));
}

// With times 0 the duration is 0: the first step ends the action and the inner one is never
// started.
Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)),
      inner_(action),
      times_(times) {}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_ = 0;
    innerRunning_ = false;
    if (times_ > 0) {
        inner_->startWithTarget(target);
        innerRunning_ = true;
    }
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

// With an inner length of 0.4 s and 3 runs, t = 0.75 gives local = 0.9: runs 0 and 1 are finished,
// and run 2 gets (0.9 - 0.8) / 0.4 = 0.25.
void Repeat::update(float t) {
    if (!target_) return;
    const unsigned run = runId();
    const double inner = inner_->getDuration();
    const double local =
        t * (inner * times_);  // seconds; run k covers [k * inner, (k + 1) * inner]
    while (finished_ < times_) {
        const double runStart = finished_ * inner;
        // When t reaches 1 or the inner action has no length, this is false on each turn, so all
        // remaining runs finish in this call.
        if (t < 1.f && inner > 0.0 && !timeReached(local, runStart + inner)) {
            inner_->update(clamp01(timeInto(local, runStart) / inner));
            return;
        }
        inner_->update(1.f);
        if (runId() != run) return;  // a call-back stopped or restarted this repeat
        inner_->stop();
        innerRunning_ = false;
        ++finished_;
        // After the last run the inner action stays stopped and does not read the node again.
        if (finished_ < times_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
    }
}

// ---------------------------------------------------------------- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        log("RepeatForever::create: no action to repeat");
        return nullptr;
    }
    return detail::autoreleased(new RepeatForever(action));
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

void RepeatForever::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    const unsigned run = runId();
    const double duration = inner_->getDuration();
    elapsed_ += std::max(0.f, dt);
    // A run of no length (or shorter than the tolerance) would end again at once, without end:
    // give it one go per step.
    const bool oncePerStep = duration <= kTimeTolerance;
    // A long step may end several runs: with a duration of 0.5 and elapsed_ at 1.2, two runs
    // finish and the third gets 0.2 / 0.5 = 0.4.
    while (oncePerStep || timeReached(elapsed_, duration)) {
        inner_->update(1.f);
        if (runId() != run) return;
        inner_->stop();
        // Subtracting instead of clearing carries the spare time over, so the runs do not drift
        // against the clock.
        elapsed_ -= duration;
        inner_->startWithTarget(target_);
        if (oncePerStep) {
            // The time is dropped, as a run this short would never use it up and it would pile up
            // step by step.
            elapsed_ = 0.0;
            return;
        }
    }
    // The duration is above the tolerance here, so the division is sound.
    inner_->update(clamp01(timeInto(elapsed_, 0.0) / duration));
}

}  // namespace engine
