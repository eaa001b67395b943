/*
 * Drags, glides and animates a container child inside a clipping view, and reports scrolls through
 * onScrolled(). Touch callbacks move the container directly and gather travel in pendingDelta_;
 * update() turns that travel into velocity_, and at release the speed decides between a glide and
 * a spring back. motion_ holds the one motion that runs without a finger, and update() steps it
 * only while no touch is held. The offset is stored in the container's own position, so comparing
 * it with lastOffset_ is how moves made elsewhere are noticed.
 */
#include "engine/scene/ScrollView.h"
#include <cmath>

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Compositor.h"

namespace engine {

namespace {

// The clock a finger's last moves are measured against when they arrive between updates.
constexpr float kSampleStep = 1.f / 60.f;
// A release slower than this does not glide.
constexpr float kMinFlingSpeed = 60.f;
// Gliding: speed kept per 1/60 s, speed at which it stops, extra braking while past an end.
constexpr float kGlideFriction = 0.95f;
constexpr float kGlideStopSpeed = 15.f;
constexpr float kOvershootBraking = 0.6f;

}  // namespace

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    NewRef<ScrollView> view(new ScrollView());
    if (!view->initWithViewSize(viewSize, container)) return nullptr;
    return view.autorelease();
}

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    if (!Layer::init()) return false;
    Layer::setContentSize(viewSize);
    setAnchorPoint(Vec2(0.f, 0.f));
    // A container that setContainer() refuses leaves container_ null while init still succeeds,
    // which is why the methods below check it.
    setContainer(container ? container : Node::create());

    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) {
        // The view can let go of a touch before the finger lifts (touch switched off, or leaving
        // the stage); later events of that touch no longer match touch_ and are dropped.
        if (t == touch_.get()) onTouchMoved(t);
    };
    listener_->onTouchEnded = [this](Touch* t, Event*) {
        if (t == touch_.get()) onTouchEnded(t);
    };
    listener_->onTouchCancelled = [this](Touch* t, Event*) {
        if (t == touch_.get()) onTouchCancelled(t);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener_.get(), this);
    return true;
}

ScrollView::~ScrollView() = default;

// Resizing shifts the offset bounds but leaves the offset itself alone, even if it now lies
// outside them.
void ScrollView::setContentSize(Size size) {
    Layer::setContentSize(size);
    if (container_) onScrolled();  // what is in view may have changed
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    if (container->getParent()) {
        log("ScrollView: the container node \"%s\" already has a parent",
            container->getName().c_str());
        return;
    }
    if (container_) removeChild(container_, true);
    container_ = container;
    container_->setAnchorPoint(Vec2(0.f, 0.f));
    addChild(container_);
    // Starting from the container's present position keeps syncExternalMove() from reporting the
    // swap as a scroll.
    lastOffset_ = container_->getPosition();
}

Size ScrollView::getContainerSize() const {
    return container_ ? container_->getContentSize() : Size();
}

void ScrollView::setContainerSize(Size size) {
    if (container_) container_->setContentSize(size);
}

void ScrollView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (listener_) listener_->setEnabled(on);
    if (!on && touch_) endTouch(false);
}

ScrollViewDelegate* ScrollView::getDelegate() const {
    // An empty guard means "destroyed" only if the delegate was a Ref to begin with; for other
    // delegates the guard is always empty and the raw pointer is returned, so its owner must clear
    // it in time.
    if (delegateGuarded_ && !delegateGuard_) return nullptr;
    return delegate_;
}

void ScrollView::setDelegate(ScrollViewDelegate* delegate) {
    delegate_ = delegate;
    Ref* asRef = dynamic_cast<Ref*>(delegate);
    delegateGuard_ = asRef;
    delegateGuarded_ = asRef != nullptr;
}

// ---------------------------------------------------------------- offsets

Vec2 ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Vec2();
}

Vec2 ScrollView::minContainerOffset() const {
    Size view = getViewSize();
    Size content = getContainerSize();
    float sx = container_ ? container_->getScaleX() : 1.f;
    float sy = container_ ? container_->getScaleY() : 1.f;
    float x = view.width - content.width * sx;
    float y = view.height - content.height * sy;
    // x is capped at 0 but y is not: with a view 300 high and content 200 high, y is 100 here and
    // in maxContainerOffset(), which pins short content to the top. With content 500 high the
    // range is -200 to 0.
    return {std::min(x, 0.f), y};
}

Vec2 ScrollView::maxContainerOffset() const {
    Size view = getViewSize();
    float sy = container_ ? container_->getScaleY() : 1.f;
    float y = view.height - getContainerSize().height * sy;
    return {0.f, std::max(y, 0.f)};
}

Vec2 ScrollView::clampOffset(Vec2 offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

Vec2 ScrollView::axisOnly(Vec2 v) const {
    switch (direction_) {
        case Direction::None:
            return {};
        case Direction::Horizontal:
            return {v.x, 0.f};
        case Direction::Vertical:
            return {0.f, v.y};
        case Direction::Both:
            return v;
    }
    return v;
}

void ScrollView::applyOffset(Vec2 offset) {
    if (!container_) return;
    container_->setPosition(offset);
    // Recorded before onScrolled(), so a sync triggered from inside the callback sees no
    // difference and does not report the same move twice.
    lastOffset_ = offset;
    onScrolled();
}

// Several outside moves between two calls are merged into one report. The methods that start a
// drag or an animation call this first, so that such a move is reported before their own.
void ScrollView::syncExternalMove() {
    if (!container_) return;
    if (container_->getPosition() == lastOffset_) return;
    lastOffset_ = container_->getPosition();
    onScrolled();
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    // Clamping happens here and not in setContentOffsetInDuration(), which takes its target as
    // given even when the view is not bounceable.
    if (!bounceable_) offset = clampOffset(offset);
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedScrollDuration);
        return;
    }
    motion_ = Motion::None;
    velocity_ = {};
    applyOffset(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    syncExternalMove();
    motion_ = Motion::Animating;
    velocity_ = {};
    animFrom_ = getContentOffset();
    animTo_ = offset;
    animElapsed_ = 0.0;
    animDuration_ = std::max(0.f, seconds);
    // Linear by default; relocateContainer() sets the flag after calling this, so the order there
    // matters.
    animEaseOut_ = false;
}

void ScrollView::relocateContainer(bool animated) {
    Vec2 now = getContentOffset();
    Vec2 inside = clampOffset(now);
    if (inside == now) return;
    if (!animated) {
        setContentOffset(inside, false);
        return;
    }
    setContentOffsetInDuration(inside, kBounceDuration);
    animEaseOut_ = true;
}

float ScrollView::getZoomScale() const {
    return container_ ? container_->getScaleX() : 1.f;
}

void ScrollView::setZoomScale(float scale) {
    // Written as !(scale > 0) so that NaN is refused along with zero and negative scales. The
    // offset is neither changed nor clamped, so the container's (0, 0) corner stays put while the
    // content grows or shrinks around it.
    if (!container_ || !(scale > 0.f) || scale == container_->getScaleX()) return;
    container_->setScale(scale);
    if (ScrollViewDelegate* d = getDelegate()) d->scrollViewDidZoom(this);
    onScrolled();
}

void ScrollView::onScrolled() {
    if (ScrollViewDelegate* d = getDelegate()) d->scrollViewDidScroll(this);
}

// ---------------------------------------------------------------- touch

bool ScrollView::isVisibleOnStage() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool ScrollView::containsWorldPoint(Vec2 world) const {
    Size view = getViewSize();
    // Testing in the view's own space keeps the hit area right when the view or an ancestor is
    // scaled or rotated.
    return Rect(0, 0, view.width, view.height).containsPoint(convertToNodeSpace(world));
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (touch_ || !touchEnabled_ || !isVisibleOnStage()) return false;
    if (!containsWorldPoint(touch->getLocation())) return false;
    syncExternalMove();
    touch_ = touch;
    touchMoved_ = false;
    pendingDelta_ = {};
    velocity_ = {};
    motion_ = Motion::None;  // the finger holds the content where it is
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!touchMoved_) {
        // Travel inside the slop is dropped, not saved up, so the content does not jump by that
        // distance when the drag starts. Once past it, returning near the start point does not
        // turn the touch back into a tap.
        if (touch->getLocation().distance(touch->getStartLocation()) < kTapSlop) return;
        touchMoved_ = true;
    }
    AffineTransform worldToView = getWorldToNodeTransform();
    // Only the linear part of the transform applies to a movement: in a view scaled by 2, 10
    // points of world travel scroll the content by 5.
    Vec2 delta = axisOnly(worldToView.applyVector(touch->getDelta()));
    if (delta == Vec2()) return;
    syncExternalMove();
    Vec2 next = getContentOffset() + delta;
    if (!bounceable_) next = clampOffset(next);
    // Must come before applyOffset(), after which the difference would be zero. Counting the
    // clamped step means that pushing against the end of a view that is not bounceable builds up
    // no speed.
    pendingDelta_ += next - getContentOffset();
    applyOffset(next);
}

void ScrollView::onTouchEnded(Touch*) {
    endTouch(true);
}

void ScrollView::onTouchCancelled(Touch*) {
    endTouch(false);
}

void ScrollView::stopFingerMotion() {
    pendingDelta_ = {};
    velocity_ = {};
    // An offset animation is left running; only a glide is stopped.
    if (motion_ == Motion::Gliding) motion_ = Motion::None;
}

void ScrollView::endTouch(bool fling) {
    // Read first, because releaseTouchState() clears the flag.
    bool moved = touchMoved_;
    releaseTouchState();
    if (fling && moved) {
        // Travel that arrived after the last update is blended in as if it took one 1/60 s step.
        // From rest, 3 points give (0 + 180) / 2 = 90 points per second, enough to glide.
        if (pendingDelta_ != Vec2()) velocity_ = (velocity_ + pendingDelta_ / kSampleStep) * 0.5f;
        pendingDelta_ = {};
        if (velocity_.length() > kMinFlingSpeed) {
            motion_ = Motion::Gliding;
            return;
        }
    }
    pendingDelta_ = {};
    velocity_ = {};
    relocateContainer(true);
}

void ScrollView::releaseTouchState() {
    touch_.reset();
    touchMoved_ = false;
}

// ---------------------------------------------------------------- stage and clock

void ScrollView::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
}

void ScrollView::onExit() {
    // The rest of a touch in progress will not reach us off stage.
    if (touch_) {
        releaseTouchState();
        pendingDelta_ = {};
        velocity_ = {};
    }
    Layer::onExit();
}

void ScrollView::update(float dt) {
    syncExternalMove();
    if (touch_) {
        if (touchMoved_ && dt > 0.f) {
            // Averaging with the previous speed smooths uneven finger samples. A finger resting
            // after a drag adds no travel, so the speed halves on each update and a late release
            // does not fling.
            velocity_ = (velocity_ + pendingDelta_ / dt) * 0.5f;
            pendingDelta_ = {};
        }
        // An animation started while the finger is down does not advance until the touch ends.
        return;
    }
    if (motion_ == Motion::Animating)
        stepAnimation(dt);
    else if (motion_ == Motion::Gliding)
        stepGlide(dt);
}

void ScrollView::stepAnimation(float dt) {
    animElapsed_ += dt;
    // The small tolerance lets a sum of frame times that falls just short through rounding count
    // as complete. Motion is cleared before applyOffset(), so a scroll callback may start a new
    // animation without it being wiped out here.
    if (animDuration_ <= 0.0 || animElapsed_ >= animDuration_ - 1e-5) {
        motion_ = Motion::None;
        applyOffset(animTo_);
        return;
    }
    float t = static_cast<float>(animElapsed_ / animDuration_);
    // Ease-out: fast at first, slowing towards the end. Halfway through the time, t = 0.5 becomes
    // 0.75 of the distance.
    if (animEaseOut_) t = 1.f - (1.f - t) * (1.f - t);
    applyOffset(animFrom_.lerp(animTo_, t));
}

void ScrollView::stepGlide(float dt) {
    Vec2 now = getContentOffset();
    // The axis filter is applied again because the direction may have changed since the drag gave
    // the speed.
    Vec2 next = now + axisOnly(velocity_) * dt;
    // Raising to dt * 60 makes the slowdown depend on time, not on the number of updates: a 1/30 s
    // step keeps 0.95 squared, about 0.90.
    float keep = std::pow(kGlideFriction, dt * 60.f);
    Vec2 inside = clampOffset(next);
    if (inside != next) {
        if (!bounceable_) {
            motion_ = Motion::None;
            velocity_ = {};
            applyOffset(inside);
            return;
        }
        // Past an end the two factors multiply, so about 0.57 of the speed is left after each 1/60
        // s.
        keep *= std::pow(kOvershootBraking, dt * 60.f);
    }
    velocity_ *= keep;
    applyOffset(next);
    Size view = getViewSize();
    Vec2 over = next - inside;
    // Overshoot is cut off at a third of the view, so in a view 300 high the spring back begins
    // once the content is more than 100 points past the end, however fast it still moves.
    bool tooFar = std::fabs(over.x) > view.width / 3.f || std::fabs(over.y) > view.height / 3.f;
    if (velocity_.length() < kGlideStopSpeed || tooFar) {
        motion_ = Motion::None;
        velocity_ = {};
        relocateContainer(true);
    }
}

// ---------------------------------------------------------------- drawing

void ScrollView::visit(Compositor& compositor, const AffineTransform& parentToTarget,
                       const InheritedLook& inherited) {
    if (!isVisible()) return;
    // Reports an outside move before drawing, so that a delegate can adjust the content for this
    // same frame.
    syncExternalMove();
    if (!clipping_ || compositor.width() <= 0 || compositor.height() <= 0) {
        Layer::visit(compositor, parentToTarget, inherited);
        return;
    }
    Size view = getViewSize();
    Rect box =
        (parentToTarget * getNodeToParentTransform()).apply(Rect(0, 0, view.width, view.height));
    // Within whatever clip an outer view set on this target, and back to it afterwards.
    const Compositor::Clip outer = compositor.clip();
    // The clip is the intersection with the outer one, in whole pixels: a box from 10.4 to 50.6
    // inside an outer clip of 0 to 40 gives 10 to 40. An empty result skips the whole subtree.
    const int x0 = std::max(outer.x0, static_cast<int>(std::lround(box.getMinX())));
    const int y0 = std::max(outer.y0, static_cast<int>(std::lround(box.getMinY())));
    const int x1 = std::min(outer.x1, static_cast<int>(std::lround(box.getMaxX())));
    const int y1 = std::min(outer.y1, static_cast<int>(std::lround(box.getMaxY())));
    if (x1 <= x0 || y1 <= y0) return;  // nothing of us is on the target
    compositor.setClip(x0, y0, x1, y1);
    Layer::visit(compositor, parentToTarget, inherited);
    compositor.setClip(outer.x0, outer.y0, outer.x1, outer.y1);
}

}  // namespace engine
