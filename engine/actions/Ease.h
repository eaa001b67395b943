// Eases: reshape the progress of an interval action. An ease runs its inner action with
// update(curve(t)); the curves are also available as plain functions. Formulas are written out
// in docs/actions.md.
#pragma once

#include "engine/actions/Action.h"
#include "engine/core/RefPtr.h"

namespace engine {

namespace ease {
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kDefaultElasticPeriod = 0.3f;

// 0 at 0, 1 at 1, overshoots and settles like a spring; period in units of t.
float elasticOut(float t, float period = kDefaultElasticPeriod);
// Overshoots by about 10 % and comes back.
float backOut(float t);
float sineInOut(float t);
// t^rate: starts slow.
float in(float t, float rate);
// t^(1/rate): ends slow.
float out(float t, float rate);
}  // namespace ease

// The common part: duration, start and stop are the inner action's.
class ActionEase : public ActionInterval {
  public:
    ActionEase* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

  protected:
    explicit ActionEase(ActionInterval* inner)
        : ActionInterval(inner->getDuration()), inner_(inner) {}
    virtual float curve(float t) const = 0;

    RefPtr<ActionInterval> inner_;
};

class EaseElasticOut : public ActionEase {
  public:
    // Returns nullptr (and logs) for a null action; a period that is not positive becomes 0.3.
    static EaseElasticOut* create(ActionInterval* action,
                                  float period = ease::kDefaultElasticPeriod);
    EaseElasticOut* clone() const override;
    float getPeriod() const { return period_; }

  protected:
    EaseElasticOut(ActionInterval* inner, float period) : ActionEase(inner), period_(period) {}
    float curve(float t) const override { return ease::elasticOut(t, period_); }

  private:
    float period_;
};

class EaseBackOut : public ActionEase {
  public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;

  protected:
    explicit EaseBackOut(ActionInterval* inner) : ActionEase(inner) {}
    float curve(float t) const override { return ease::backOut(t); }
};

class EaseSineInOut : public ActionEase {
  public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;

  protected:
    explicit EaseSineInOut(ActionInterval* inner) : ActionEase(inner) {}
    float curve(float t) const override { return ease::sineInOut(t); }
};

class EaseIn : public ActionEase {
  public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;

  protected:
    EaseIn(ActionInterval* inner, float rate) : ActionEase(inner), rate_(rate) {}
    float curve(float t) const override { return ease::in(t, rate_); }

  private:
    float rate_;
};

class EaseOut : public ActionEase {
  public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;

  protected:
    EaseOut(ActionInterval* inner, float rate) : ActionEase(inner), rate_(rate) {}
    float curve(float t) const override { return ease::out(t, rate_); }

  private:
    float rate_;
};

}  // namespace engine
