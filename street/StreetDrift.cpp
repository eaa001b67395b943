/*
 * Moves a node between two points while placing it only on whole frame pixels. Each update blends
 * the exact positions, asks perUnit for the parent's current scale and snaps the result, so
 * rounding does not add up from frame to frame.
 */
#include "street/StreetDrift.h"

#include <cmath>

#include "engine/scene/Node.h"

using namespace engine;

Vec2 StreetPixels::perUnit(const Node* parent) {
    if (!parent) return Vec2(kFramePixelsPerPoint, kFramePixelsPerPoint);
    AffineTransform toWorld = parent->getNodeToWorldTransform();
    // Takes the length of each transformed axis, so a rotated parent gives the same figure as an
    // upright one.
    return Vec2(std::hypot(toWorld.a, toWorld.b) * kFramePixelsPerPoint,
                std::hypot(toWorld.c, toWorld.d) * kFramePixelsPerPoint);
}

float StreetPixels::snap(float v, float pixelsPerUnit) {
    // Also catches NaN and a parent scaled to 0, which would mean dividing by zero.
    if (!(pixelsPerUnit > 0.f)) return v;
    // At 2 pixels per unit, 10.3 becomes 20.6, rounds to 21 and returns as 10.5.
    return std::round(v * pixelsPerUnit) / pixelsPerUnit;
}

Vec2 StreetPixels::snap(Vec2 p, Vec2 pixelsPerUnit) {
    return Vec2(snap(p.x, pixelsPerUnit.x), snap(p.y, pixelsPerUnit.y));
}

StreetPixelMove* StreetPixelMove::create(float duration, Vec2 to) {
    return detail::autoreleased(
        new StreetPixelMove(checkedDuration("StreetPixelMove", duration), Vec2(), to, true));
}

StreetPixelMove* StreetPixelMove::create(float duration, Vec2 from, Vec2 to) {
    return detail::autoreleased(
        new StreetPixelMove(checkedDuration("StreetPixelMove", duration), from, to, false));
}

StreetPixelMove* StreetPixelMove::onMoved(std::function<void()> fn) {
    onMoved_ = std::move(fn);
    return this;
}

StreetPixelMove* StreetPixelMove::clone() const {
    auto* copy = detail::autoreleased(new StreetPixelMove(duration_, from_, to_, fromNode_));
    copy->onMoved_ = onMoved_;
    return copy;
}

void StreetPixelMove::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read when the move begins, not when it is created, so it can follow other moves in a
    // sequence.
    start_ = fromNode_ ? target->getPosition() : from_;
}

void StreetPixelMove::update(float t) {
    if (!target_) return;
    // Exact at both ends, as MoveTo's blend is.
    Vec2 p = t >= 1.f ? to_ : start_ * (1.f - t) + to_ * t;
    target_->setPosition(StreetPixels::snap(p, StreetPixels::perUnit(target_->getParent())));
    if (onMoved_) onMoved_();
}
