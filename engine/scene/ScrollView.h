// A rectangular window onto a larger container node that the finger drags around.
//
// Geometry. The view's own content size is its view size: the rectangle (0, 0) to view size in
// its local space, which it clips its drawing to and in which it claims touches. Its single
// inner child, the container, holds the scrolled content; the container's position in the view
// is the content offset and its content size (times its scale) is the content size. Moving the
// container by any means (setContentOffset, an action on getContainer(), setPosition) is a scroll;
// the view notices a move it did not make on its next update or draw.
//
// Offsets. With C the scaled container size and V the view size, on each axis the offset rests in
// [minContainerOffset(), maxContainerOffset()]: x in [V.w - C.w, 0] and y in [V.h - C.h, 0]. When
// the content is smaller than the view on an axis, both bounds are the same value, which puts the
// content at the left (x = 0) and at the top (y = V.h - C.h).
//
// Touch. The view owns a swallowing single-touch listener bound to itself. A touch that begins
// inside the view's rectangle, while the view and its ancestors are visible and touch is enabled,
// is claimed (one touch at a time). It drags the content along the view's direction once it has
// travelled kTapSlop points; released with speed it glides on and slows down; at an end it may
// overshoot when bounceable and springs back inside the bounds. A touch that never travelled
// kTapSlop is a tap (isTouchMoved() stays false).
//
// Clock. Gliding, springing back and setContentOffsetInDuration run in update(), on the fixed
// engine clock, while the view is on stage.
#pragma once

#include "engine/core/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"

namespace engine {

class ScrollView;

class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    // After every change of the content offset.
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
    // After every change of the zoom scale.
    virtual void scrollViewDidZoom(ScrollView* /*view*/) {}
};

class ScrollView : public Layer {
  public:
    enum class Direction { None, Horizontal, Vertical, Both };

    // Travel (points) below which a touch counts as a tap and does not scroll.
    static constexpr float kTapSlop = 10.f;
    // Duration of setContentOffset(offset, true) and of springing back inside the bounds.
    static constexpr float kAnimatedScrollDuration = 0.15f;
    static constexpr float kBounceDuration = 0.2f;

    // A container of your own may be given (it must have no parent); else an empty node is made.
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    bool initWithViewSize(Size viewSize, Node* container);
    const char* kindName() const override { return "scrollView"; }

    // The view size is the node's content size; both setters set the same thing.
    Size getViewSize() const { return getContentSize(); }
    void setViewSize(Size size) { setContentSize(size); }
    void setContentSize(Size size) override;

    Node* getContainer() const { return container_; }
    // Replaces the container (which must have no parent); the old one is removed.
    void setContainer(Node* container);
    // The container's unscaled content size.
    Size getContainerSize() const;
    void setContainerSize(Size size);

    Direction getDirection() const { return direction_; }
    virtual void setDirection(Direction direction) { direction_ = direction; }
    bool isBounceable() const { return bounceable_; }
    void setBounceable(bool on) { bounceable_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // Turning touch off mid-touch ends the touch's dragging.
    void setTouchEnabled(bool on);
    bool isClippingToBounds() const { return clipping_; }
    void setClippingToBounds(bool on) {
        if (on == clipping_) return;
        clipping_ = on;
        markDrawChanged();
    }

    ScrollViewDelegate* getDelegate() const;
    // Not owned. A delegate that is also a Ref is held weakly: once it is destroyed the view
    // stops calling it.
    void setDelegate(ScrollViewDelegate* delegate);

    // --- offset ---
    Vec2 getContentOffset() const;
    // Jumps there (animated: glides there in kAnimatedScrollDuration). A view that is not
    // bounceable keeps the offset inside the bounds. Stops any glide or running offset animation.
    void setContentOffset(Vec2 offset, bool animated = false);
    // Moves there linearly over the given time on the engine clock and lands exactly on offset;
    // 0 s lands on the next update.
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // True while an offset animation, a glide or a spring-back is running.
    bool isScrollAnimating() const { return motion_ != Motion::None; }

    float getZoomScale() const;
    void setZoomScale(float scale);

    // --- touch state ---
    bool isDragging() const { return touch_ != nullptr; }
    bool isTouchMoved() const { return touchMoved_; }
    // True when world point lies inside the view's rectangle.
    bool containsWorldPoint(Vec2 world) const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Compositor& compositor, const AffineTransform& parentToTarget,
               const InheritedLook& inherited) override;

  protected:
    ScrollView() = default;
    ~ScrollView() override;

    // Touch phases, called by the view's listener for its claimed touch.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    // After every change of the offset (the base tells the delegate).
    virtual void onScrolled();
    // Forgets the finger's speed and stops gliding: the rest of this touch will not fling.
    void stopFingerMotion();
    // Springs back inside the bounds if outside (animated), else does nothing.
    void relocateContainer(bool animated);
    // Puts the container at offset and reports the scroll; no clamping.
    void applyOffset(Vec2 offset);
    // Reports a scroll when the container was moved by someone else.
    void syncExternalMove();
    void markTouchMoved() { touchMoved_ = true; }

  private:
    enum class Motion { None, Animating, Gliding };
    Vec2 clampOffset(Vec2 offset) const;
    Vec2 axisOnly(Vec2 v) const;
    void endTouch(bool fling);
    void releaseTouchState();
    void stepAnimation(float dt);
    void stepGlide(float dt);
    bool isVisibleOnStage() const;
    void registerListener();

    Node* container_ = nullptr;  // our child; the parent's reference keeps it
    Direction direction_ = Direction::Vertical;
    bool bounceable_ = true;
    bool touchEnabled_ = true;
    bool clipping_ = true;

    ScrollViewDelegate* delegate_ = nullptr;
    WeakPtr<Ref> delegateGuard_;
    bool delegateGuarded_ = false;

    RefPtr<TouchListener> listener_;
    RefPtr<Touch> touch_;
    bool touchMoved_ = false;
    Vec2 pendingDelta_;  // finger travel (view space) since the last update
    Vec2 velocity_;      // points per second, view space

    Motion motion_ = Motion::None;
    Vec2 animFrom_, animTo_;
    double animElapsed_ = 0.0;
    double animDuration_ = 0.0;
    bool animEaseOut_ = false;

    Vec2 lastOffset_;  // where we last put (or saw) the container
};

}  // namespace engine
