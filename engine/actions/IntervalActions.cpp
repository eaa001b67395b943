/*
 * Drives a node's position, scale, rotation, opacity or tint from a progress value t. The create
 * functions check their input, startWithTarget records the node's current value, and update(t)
 * computes a new value from that record and sets it on the node. So startWithTarget has to run
 * before update, with a target that is not null. Clones are rebuilt through create from the goal
 * or amount, not from the recorded start, so a copy can start afresh on another node.
 */
#include "engine/actions/IntervalActions.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Exact at both ends: blend(a, b, 0) == a and blend(a, b, 1) == b.
float blend(float a, float b, float t) {
    // The shorter form a + (b - a) * t could miss b at t = 1 through float rounding.
    return a * (1.f - t) + b * t;
}
Vec2 blend(Vec2 a, Vec2 b, float t) {
    return {blend(a.x, b.x, t), blend(a.y, b.y, t)};
}

// Clamps because an ease that overshoots can pass a t above 1, and converting an out-of-range
// float to uint8_t is undefined. From 200 to 255 at t = 1.1 the blend gives 260.5, which ends as
// 255.
uint8_t blendByte(uint8_t a, uint8_t b, float t) {
    float v = std::round(blend(static_cast<float>(a), static_cast<float>(b), t));
    return static_cast<uint8_t>(std::fmin(255.f, std::fmax(0.f, v)));
}

// An angle in (-180, 180].
float wrapDegrees(float degrees) {
    // fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction is
    // enough: 270 becomes -90, -270 becomes 90 and -180 becomes 180.
    float a = std::fmod(degrees, 360.f);
    if (a > 180.f) a -= 360.f;
    if (a <= -180.f) a += 360.f;
    return a;
}

}  // namespace

// ---------------------------------------------------------------- MoveTo

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return detail::autoreleased(new MoveTo(checkedDuration("MoveTo", duration), position));
}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(blend(start_, end_, t));
}

// ---------------------------------------------------------------- MoveBy

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return detail::autoreleased(new MoveBy(checkedDuration("MoveBy", duration), delta));
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // previous_ starts at the node's position so that the first update sees no outside movement.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our last update moves our path with it.
    start_ += target_->getPosition() - previous_;
    // With delta_.x = 100 and a start at 0, the node is at 50 when t = 0.5; if something then
    // moves it to 60, start_.x becomes 10 and t = 0.6 gives 70.
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    // Remembers our own step, which the next update would otherwise take for outside movement.
    previous_ = p;
}

// ---------------------------------------------------------------- JumpBy

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    // Zero is accepted and gives a straight move, because frac in update then stays 0.
    if (jumps < 0) {
        log("JumpBy: jumps %d is negative; using 1", jumps);
        jumps = 1;
    }
    return detail::autoreleased(
        new JumpBy(checkedDuration("JumpBy", duration), delta, height, jumps));
}

JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Progress inside the current hop. With two jumps, t = 0.25 gives frac 0.5 and the full
    // height; at t = 1 frac is 0 again, so the node lands on the straight path.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.f);
    float hop = height_ * 4.f * frac * (1.f - frac);
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + Vec2(delta_.x * t, delta_.y * t + hop);
    target_->setPosition(p);
    previous_ = p;
}

// ---------------------------------------------------------------- ScaleTo, ScaleBy

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return detail::autoreleased(new ScaleTo(checkedDuration("ScaleTo", duration), scaleX, scaleY));
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(blend(startX_, endX_, t), blend(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return detail::autoreleased(
        new ScaleBy(checkedDuration("ScaleBy", duration), factorX, factorY));
}

// Passes the factors, as endX_ and endY_ hold absolute scales once the action has started.
ScaleBy* ScaleBy::clone() const {
    return create(duration_, factorX_, factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    // The base call has to come first, since it records the starting scale that the goals are
    // computed from. A scale of 2 with factor 1.5 gets the goal 3, which the inherited update
    // blends towards.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// ---------------------------------------------------------------- RotateTo, RotateBy

RotateTo* RotateTo::create(float duration, float degrees) {
    return detail::autoreleased(new RotateTo(checkedDuration("RotateTo", duration), degrees));
}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = wrapDegrees(target->getRotation());
    // Picks the short way: from 10 to 350 the difference 340 becomes -20.
    diff_ = wrapDegrees(end_ - start_);
    // Exactly half a turn either way: keep the direction the numbers suggest.
    if (diff_ == 180.f && end_ < target->getRotation()) diff_ = -180.f;
}

void RotateTo::update(float t) {
    if (!target_) return;
    // start_ + diff_ may be the same direction under another number, -10 instead of 350 when
    // turning from 10, so the final step sets end_ itself.
    target_->setRotation(t == 1.f ? end_ : start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return detail::autoreleased(new RotateBy(checkedDuration("RotateBy", duration), degrees));
}

RotateBy* RotateBy::clone() const {
    return create(duration_, angle_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not wrapped, so the angles set continue from the node's own number.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + angle_ * t);
}

// ---------------------------------------------------------------- fades

FadeTo* FadeTo::create(float duration, int opacity) {
    // Checked while still an int: 300 cast straight to uint8_t would become 44.
    if (opacity < 0 || opacity > 255) {
        log("FadeTo: opacity %d is outside 0..255; clamped", opacity);
        opacity = opacity < 0 ? 0 : 255;
    }
    return detail::autoreleased(
        new FadeTo(checkedDuration("FadeTo", duration), static_cast<uint8_t>(opacity)));
}

FadeTo* FadeTo::clone() const {
    return create(duration_, end_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(blendByte(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) {
    return detail::autoreleased(new FadeIn(checkedDuration("FadeIn", duration)));
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    return detail::autoreleased(new FadeOut(checkedDuration("FadeOut", duration)));
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

// ---------------------------------------------------------------- TintTo

TintTo* TintTo::create(float duration, Color3B color) {
    return detail::autoreleased(new TintTo(checkedDuration("TintTo", duration), color));
}

TintTo* TintTo::clone() const {
    return create(duration_, end_);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B(blendByte(start_.r, end_.r, t), blendByte(start_.g, end_.g, t),
                              blendByte(start_.b, end_.b, t)));
}

// ---------------------------------------------------------------- DelayTime

DelayTime* DelayTime::create(float duration) {
    return detail::autoreleased(new DelayTime(checkedDuration("DelayTime", duration)));
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

}  // namespace engine
