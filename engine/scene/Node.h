// The scene-graph node: a transform, a look (visibility, opacity, colour) and ordered children.
//
// Space: world points, origin bottom left, y up. A node's local origin is its lower-left corner;
// its position is where its anchor point (a fraction of its content size) sits in the parent.
// Rotation is clockwise in degrees. Children are drawn in order of local z-order, then order of
// arrival; a negative z-order draws below the parent's own content.
//
// Ownership: a parent holds one reference to each child. removeFromParent() with cleanup stops
// the node's actions and timers (and its children's) before letting go.
//
// Changes to the picture: every setter that changes what drawing reads (transform, look, z-order,
// children; a subclass's own content) gives the node a new draw revision, a stamp no other node
// and no earlier state of this one has had. appendDrawState() lists the revisions of a subtree's
// drawn nodes with the versions of the pictures they show; while that list stays the same, the
// subtree draws the same pixels, which is how the director knows a frame can be skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class Compositor;
class Scene;

// Opacity and colour handed down to children that cascade them.
struct InheritedLook {
    uint8_t opacity = 255;
    Color3B color = Color3B::white();
};

class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init() { return true; }
    // The kind written into dumps ("node", "sprite", "layer", ...).
    virtual const char* kindName() const { return "node"; }

    // --- hierarchy ---
    virtual void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getParent() const { return parent_; }
    // In drawing order (z-order, then arrival).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    // First direct child with the tag or name, or nullptr.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Scene* getScene() const;

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);

    // --- transform ---
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(Vec2 anchor);
    // Anchor in points inside the content.
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    // getScale() is the X scale; a non-uniform node has no single scale.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    float getRotation() const { return rotation_; }
    void setRotation(float degreesClockwise);

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const {
        return getNodeToParentTransform().inverted();
    }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }
    // The same, relative to the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(Vec2 world) const {
        return convertToNodeSpace(world) - getAnchorPointInPoints();
    }
    Vec2 convertToWorldSpaceAR(Vec2 local) const {
        return convertToWorldSpace(local + getAnchorPointInPoints());
    }
    // The content rectangle in the parent's space (axis-aligned bounds when rotated).
    Rect getBoundingBox() const;

    // --- look ---
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity);
    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B color);
    // Off by default: opacity and colour apply to this node alone.
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool on);

    // --- life on stage ---
    bool isRunning() const { return running_; }
    // Called when the node (or an ancestor) joins a running scene; overrides call the base.
    virtual void onEnter();
    // Called when it leaves; overrides call the base.
    virtual void onExit();
    // Stops this node's actions and timers and those of its children.
    virtual void cleanup();

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers (keys are unique per node) ---
    using TimerCallback = std::function<void(float)>;
    // interval 0 means every frame; repeat < 0 means forever, else the number of extra runs.
    void schedule(TimerCallback callback, float interval, const std::string& key);
    void schedule(TimerCallback callback, float interval, int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // --- drawing ---
    // Draws this node and its subtree; toTarget maps the parent's space to target pixels.
    virtual void visit(Compositor& compositor, const AffineTransform& parentToTarget,
                       const InheritedLook& inherited);
    // Draws this node's own content; nodeToTarget maps local points to target pixels.
    virtual void draw(Compositor& /*compositor*/, const AffineTransform& /*nodeToTarget*/,
                      uint8_t /*opacity*/, Color3B /*color*/) {}
    // The picture file the node's texture came from, for dumps; empty when none.
    virtual std::string getPictureName() const { return {}; }

    // --- changes to the picture ---
    // This node's draw revision (see the top of this file).
    uint64_t getDrawRevision() const { return revision_; }
    // Gives the node a new draw revision: for content a subclass draws that no setter here knows.
    void markDrawChanged();
    // Appends, for this node and every node of its subtree that is drawn (visible, below visible
    // ancestors), parents first and children in drawing order, its draw revision and what its
    // own content reads besides (appendContentState). A hidden node adds a 0 alone.
    void appendDrawState(std::vector<uint64_t>& out) const;

    // Counts every Node alive, for leak checks in tests.
    static size_t liveCount();

  protected:
    Node();
    ~Node() override;

    // What this node's own drawing reads that its draw revision does not stand for, such as
    // the version of the pixels of a texture it shows. Nothing by default.
    virtual void appendContentState(std::vector<uint64_t>& /*out*/) const {}

  private:
    void insertChild(Node* child, int localZOrder);
    void sortChildren() const;
    void detachChild(Node* child, bool cleanup);

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    unsigned orderOfArrival_ = 0;

    std::string name_;
    int tag_ = kInvalidTag;
    int localZOrder_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    mutable AffineTransform toParent_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool updateScheduled_ = false;

    uint64_t revision_ = 0;
};

}  // namespace engine
