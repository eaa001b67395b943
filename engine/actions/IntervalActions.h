// Actions that change one property of a node over a duration.
//
// The "To" actions read the node's value when they start and blend towards the goal with
// start * (1 - t) + goal * t, so t = 0 and t = 1 give the start and the goal exactly.
// MoveBy and JumpBy add their progress to wherever the node is on each update, so they combine
// with other moves and with setPosition calls made meanwhile (a shake on a dragged icon).
// Formulas are written out in docs/actions.md.
#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, Vec2 position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    MoveTo(float duration, Vec2 position) : ActionInterval(duration), end_(position) {}

  private:
    Vec2 start_;
    Vec2 end_;
};

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, Vec2 delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}

  private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

// Hops `jumps` times while moving by `delta`: the height above the straight path at t is
// height * 4 * f * (1 - f) with f = fmod(t * jumps, 1), so each hop peaks at `height`.
class JumpBy : public ActionInterval {
  public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    JumpBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    JumpBy(float duration, Vec2 delta, float height, int jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}

  private:
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_;
    Vec2 previous_;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    float startX_ = 1.f, startY_ = 1.f;
    float endX_, endY_;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float factor) {
        return create(duration, factor, factor);
    }
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

  protected:
    ScaleBy(float duration, float fx, float fy)
        : ScaleTo(duration, fx, fy), factorX_(fx), factorY_(fy) {}

  private:
    float factorX_, factorY_;
};

// Turns to an angle (clockwise degrees) the short way round; the last step sets the angle
// exactly as given.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

  private:
    float end_;
    float start_ = 0.f;
    float diff_ = 0.f;
};

// Turns by an angle (clockwise degrees, may exceed a full turn).
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    RotateBy(float duration, float degrees) : ActionInterval(duration), angle_(degrees) {}

  private:
    float angle_;
    float start_ = 0.f;
};

// Fades to an opacity (0 .. 255; values outside are logged and clamped). Intermediate opacities
// are rounded to the nearest whole value.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, int opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}

  private:
    uint8_t end_;
    uint8_t start_ = 255;
};

// Fades to full opacity from whatever the node has.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;

  protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// Fades to opacity 0 from whatever the node has.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;

  protected:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Blends the node's colour (tint) to a colour, channel by channel, rounded.
class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, Color3B color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) {
        return create(duration, Color3B(r, g, b));
    }
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    TintTo(float duration, Color3B color) : ActionInterval(duration), end_(color) {}

  private:
    Color3B end_;
    Color3B start_;
};

// Does nothing for its duration; the pause between the parts of a sequence.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;

  protected:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace engine
