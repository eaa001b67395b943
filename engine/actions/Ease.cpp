/*
 * Bends the progress of an inner interval action: update() puts t through curve() and hands the
 * result on, so the inner action's own step() and clock are not used. Start and stop are passed on
 * too. The factories check their arguments first, and clone() goes through them with a copy of the
 * inner action.
 */
#include "engine/actions/Ease.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace engine {

// ---------------------------------------------------------------- curves

namespace ease {

float elasticOut(float t, float period) {
    // At t = 1 the formula can miss 1 by up to 2^-10, about 0.001, so the ends are returned as
    // they are.
    if (t == 0.f || t == 1.f) return t;
    const double p = period;
    return static_cast<float>(
        std::pow(2.0, -10.0 * t) * std::sin((t - p / 4.0) * 2.0 * std::numbers::pi / p) + 1.0);
}

float backOut(float t) {
    const float o = kBackOvershoot;
    // Shifted to run from -1 to 0, the curve works out to 0 at the start and 1 at the end whatever
    // the overshoot.
    t -= 1.f;
    return t * t * ((o + 1.f) * t + o) + 1.f;
}

float sineInOut(float t) {
    // Slow at both ends: t = 0.25 gives about 0.146 and t = 0.5 gives 0.5.
    return static_cast<float>(-0.5 * (std::cos(std::numbers::pi * t) - 1.0));
}

float in(float t, float rate) {
    return std::pow(t, rate);
}

float out(float t, float rate) {
    // The inverse of in(): with rate 2, 0.25 gives 0.5. The rate must not be 0.
    return std::pow(t, 1.f / rate);
}

}  // namespace ease

// ---------------------------------------------------------------- ActionEase

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // Tested before the base class clears target_, so a repeated stop() does not reach the inner
    // action.
    if (target_) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (target_) inner_->update(curve(t));
}

namespace {

bool checkInner(const char* who, ActionInterval* action) {
    if (action) return true;
    log("%s: no action to ease", who);
    return false;
}

float checkedRate(const char* who, float rate) {
    // Not-a-number fails the comparison and infinity the second test, so both become 1.
    if (rate > 0.f && std::isfinite(rate)) return rate;
    log("%s: rate %g is not positive; using 1", who, rate);
    return 1.f;
}

}  // namespace

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    if (!checkInner("EaseElasticOut::create", action)) return nullptr;
    // Written as a negation so that not-a-number is caught too; the curve divides by the period.
    if (!(period > 0.f) || !std::isfinite(period)) {
        log("EaseElasticOut::create: period %g is not positive; using %g", period,
            ease::kDefaultElasticPeriod);
        period = ease::kDefaultElasticPeriod;
    }
    return detail::autoreleased(new EaseElasticOut(action, period));
}

EaseElasticOut* EaseElasticOut::clone() const {
    return create(inner_->clone(), period_);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    if (!checkInner("EaseBackOut::create", action)) return nullptr;
    return detail::autoreleased(new EaseBackOut(action));
}

EaseBackOut* EaseBackOut::clone() const {
    return create(inner_->clone());
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    if (!checkInner("EaseSineInOut::create", action)) return nullptr;
    return detail::autoreleased(new EaseSineInOut(action));
}

EaseSineInOut* EaseSineInOut::clone() const {
    return create(inner_->clone());
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    if (!checkInner("EaseIn::create", action)) return nullptr;
    return detail::autoreleased(new EaseIn(action, checkedRate("EaseIn::create", rate)));
}

EaseIn* EaseIn::clone() const {
    return create(inner_->clone(), rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    if (!checkInner("EaseOut::create", action)) return nullptr;
    return detail::autoreleased(new EaseOut(action, checkedRate("EaseOut::create", rate)));
}

EaseOut* EaseOut::clone() const {
    return create(inner_->clone(), rate_);
}

}  // namespace engine
