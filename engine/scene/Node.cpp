/*
 * Keeps a tree of reference-counted nodes and walks it to draw, to enter or leave the stage, and
 * to tell whether the picture changed. Setters store a value, mark the cached transform or child
 * order stale where it matters, and stamp a new draw revision; the stale parts are rebuilt at the
 * next read. Actions and timers live in the director's managers with the node as their target:
 * onEnter() resumes them, onExit() pauses them and cleanup() removes them. The revision and
 * arrival counters are plain globals shared by all nodes, so nodes must be built and changed on
 * one thread.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <atomic>
#include <bit>

#include "engine/actions/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
std::atomic<size_t> gLiveNodes{0};
// Counts insertions under all parents together; only the order among siblings is read from it. A
// child removed and added again therefore lands after siblings of equal z-order.
unsigned gArrivalCounter = 0;
// The last draw revision handed out; 64 bits never run out.
uint64_t gLastRevision = 0;

// Comparing bits tells 0 from -0, and a NaN equals itself when its bits match, so setting the same
// NaN twice gives no new revision.
bool same(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
// Shares the node's key space with callers' own timers, so no other timer of a node may use this
// key.
const char* const kUpdateKey = "__update";

// Both are null while the director tears itself down; nodes dying then have nothing to stop.
ActionManager* actionManager() {
    Director* d = Director::getInstanceIfAlive();
    return d ? d->getActionManager() : nullptr;
}
Scheduler* scheduler() {
    Director* d = Director::getInstanceIfAlive();
    return d ? d->getScheduler() : nullptr;
}
}  // namespace

size_t Node::liveCount() {
    return gLiveNodes.load();
}

Node::Node() : revision_(++gLastRevision) {
    ++gLiveNodes;
}

// Stamps this node alone, not its ancestors: appendDrawState() walks the whole subtree and so
// finds the new number wherever it sits.
void Node::markDrawChanged() {
    revision_ = ++gLastRevision;
}

Node::~Node() {
    // Children outlive nothing of ours: detach them without cleanup (they may be shared).
    for (Node* child : children_) {
        // A child with another owner lives on, so its link to this dying node must go before the
        // reference does.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    Director* director = Director::getInstanceIfAlive();
    if (director) {
        // The scheduler knows the node by bare pointer, and the update timer captures it too; a
        // timer left behind would call into a destroyed object.
        if (director->getScheduler()) director->getScheduler()->unscheduleAllForTarget(this);
        if (director->getEventDispatcher())
            director->getEventDispatcher()->removeEventListenersForNode(this);
    }
    --gLiveNodes;
}

Node* Node::create() {
    NewRef<Node> node(new Node());
    if (!node->init()) return nullptr;
    return node.autorelease();
}

// ---------------------------------------------------------------- hierarchy

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    // A child that has a parent is refused, not moved: remove it from the old parent first.
    if (child->parent_) {
        log("addChild: node \"%s\" already has a parent", child->name_.c_str());
        return;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // Set before the add, so that the child's onEnter() already sees its tag. It stays set even
    // when the add is refused.
    child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // The list grows first: when it cannot, the child is left as it was, without a parent.
    children_.push_back(child);
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++gArrivalCounter;
    childrenDirty_ = true;
    markDrawChanged();
    // Comes last, so the call-back finds the parent, z-order and list entry in place and may even
    // remove the child again. Under a parent not on stage, the child waits for the parent's
    // onEnter().
    if (running_) child->onEnter();
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    markDrawChanged();
    if (parent_) {
        // The order is the parent's to rebuild. Arrival numbers stay as they were, so a node
        // raised from 0 to 5 and put back returns to its old place among its equals.
        parent_->childrenDirty_ = true;
        parent_->markDrawChanged();
    }
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    // As (z-order, arrival), the children (0,7), (-1,9), (0,3) become (-1,9), (0,3), (0,7).
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// Hands out the live list, not a copy: adding or removing children while looping over it
// invalidates the loop.
const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren())
        if (child->name_ == name) return child;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Gives nullptr while the topmost ancestor is not a Scene, as in a subtree not yet attached to
    // one; a Scene finds itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Keep the child alive through its exit call-backs, which may touch the tree.
    RefPtr<Node> keep(child);
    if (running_) child->onExit();
    // Without cleanup a child that left the stage keeps its actions and timers, merely paused, and
    // they go on when it is added again.
    if (cleanup) child->cleanup();
    // onExit may have changed our children; look again.
    it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        markDrawChanged();
        // Unlinked only now, so that onExit() and cleanup() could still reach the parent and
        // scene.
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Each removal erases from children_, so the loop needs a list of its own.
    std::vector<Node*> copy = children_;
    for (Node* child : copy) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent's reference may be the last one, so the node may be gone when this returns; touch
    // no member afterwards.
    if (parent_) parent_->removeChild(this, cleanup);
}

// ---------------------------------------------------------------- transform

// Setters that leave the value as it was change nothing: a resting picture keeps its revision
// however often an action or a layout sets it again. Floats compare bit for bit, so the node
// still keeps exactly what it was given (-0 stays -0).

void Node::setPosition(Vec2 p) {
    if (same(p.x, position_.x) && same(p.y, position_.y)) return;
    position_ = p;
    transformDirty_ = true;
    markDrawChanged();
}

void Node::setAnchorPoint(Vec2 anchor) {
    if (same(anchor.x, anchor_.x) && same(anchor.y, anchor_.y)) return;
    anchor_ = anchor;
    transformDirty_ = true;
    markDrawChanged();
}

void Node::setContentSize(Size size) {
    if (same(size.width, contentSize_.width) && same(size.height, contentSize_.height)) return;
    contentSize_ = size;
    transformDirty_ = true;
    markDrawChanged();
}

void Node::setScale(float sx, float sy) {
    if (same(sx, scaleX_) && same(sy, scaleY_)) return;
    scaleX_ = sx;
    scaleY_ = sy;
    transformDirty_ = true;
    markDrawChanged();
}

void Node::setRotation(float degreesClockwise) {
    if (same(degreesClockwise, rotation_)) return;
    rotation_ = degreesClockwise;
    transformDirty_ = true;
    markDrawChanged();
}

AffineTransform Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        // local -> move anchor to origin -> scale -> rotate -> place at position
        Vec2 ap = getAnchorPointInPoints();
        // The product applies from right to left. With size 100x50, anchor (0.5, 0.5), scale 2, no
        // rotation and position (200, 100), the local corner (0, 0) goes to (-50, -25), then
        // (-100, -50), then (100, 50).
        AffineTransform t = AffineTransform::translation(position_.x, position_.y) *
                            AffineTransform::rotationClockwise(rotation_) *
                            AffineTransform::scaling(scaleX_, scaleY_) *
                            AffineTransform::translation(-ap.x, -ap.y);
        toParent_ = t;
        transformDirty_ = false;
    }
    return toParent_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies on the left, so the node's own transform applies first. The result
    // is not cached, because a moved parent does not mark its children stale.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---------------------------------------------------------------- look

void Node::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    markDrawChanged();
}

void Node::setOpacity(uint8_t opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    markDrawChanged();
}

void Node::setColor(Color3B color) {
    if (color.r == color_.r && color.g == color_.g && color.b == color_.b) return;
    color_ = color;
    markDrawChanged();
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (on == cascadeOpacity_) return;
    // Children draw differently after this though their own revisions stay; the new revision of
    // this node is what shows the change.
    cascadeOpacity_ = on;
    markDrawChanged();
}

void Node::setCascadeColorEnabled(bool on) {
    if (on == cascadeColor_) return;
    cascadeColor_ = on;
    markDrawChanged();
}

// ---------------------------------------------------------------- stage

void Node::onEnter() {
    // Set before the children are walked, so a child added by a call-back is entered at once by
    // insertChild(); the running_ test below then keeps it from entering twice.
    running_ = true;
    if (Scheduler* sc = scheduler()) sc->resumeTarget(this);
    if (ActionManager* am = actionManager()) am->resumeTarget(this);
    // Children may be added or removed by a child's onEnter: walk a snapshot, skip the gone.
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : snapshot)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onExit() {
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    // Children leave before their parent, the reverse of onEnter(). running_ stays true until the
    // end, so a child that a call-back removes meanwhile still gets its onExit() from
    // detachChild().
    for (const RefPtr<Node>& child : snapshot)
        if (child->parent_ == this && child->running_) child->onExit();
    if (Scheduler* sc = scheduler()) sc->pauseTarget(this);
    if (ActionManager* am = actionManager()) am->pauseTarget(this);
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // The snapshot holds references, so a child dropped by a sibling's cleanup() override stays
    // alive until its turn.
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : snapshot) child->cleanup();
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    ActionManager* am = actionManager();
    if (!action || !am) return nullptr;
    // Off stage the action is added paused, and onEnter() resumes it with the rest of the node's
    // actions.
    am->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    if (ActionManager* am = actionManager()) am->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    if (ActionManager* am = actionManager()) am->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    if (ActionManager* am = actionManager()) am->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    if (ActionManager* am = actionManager()) am->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    ActionManager* am = actionManager();
    return am ? am->getActionByTag(tag, this) : nullptr;
}
size_t Node::getNumberOfRunningActions() const {
    ActionManager* am = actionManager();
    return am ? am->getNumberOfRunningActionsInTarget(this) : 0;
}

// ---------------------------------------------------------------- timers

void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.f, key);
}

void Node::schedule(TimerCallback callback, float interval, int repeat, float delay,
                    const std::string& key) {
    if (Scheduler* sc = scheduler())
        sc->schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    // Repeat counts extra runs, so 0 means a single call once the delay is over.
    schedule(std::move(callback), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (Scheduler* sc = scheduler()) sc->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (Scheduler* sc = scheduler()) sc->unscheduleAllForTarget(this);
    // The update timer went with the others; if the flag stayed set, scheduleUpdate() would return
    // early and update() would not run again.
    updateScheduled_ = false;
}

bool Node::isScheduled(const std::string& key) const {
    Scheduler* sc = scheduler();
    return sc && sc->isScheduled(key, this);
}

void Node::scheduleUpdate() {
    if (updateScheduled_) return;
    updateScheduled_ = true;
    schedule([this](float dt) { update(dt); }, 0.f, kUpdateKey);
}

void Node::unscheduleUpdate() {
    updateScheduled_ = false;
    unschedule(kUpdateKey);
}

// ---------------------------------------------------------------- drawing

void Node::visit(Compositor& compositor, const AffineTransform& parentToTarget,
                 const InheritedLook& inherited) {
    if (!visible_) return;
    AffineTransform toTarget = parentToTarget * getNodeToParentTransform();
    // Integer scaling where 255 leaves a value unchanged and fractions are dropped: 128 under an
    // inherited 128 gives 16384 / 255 = 64. The result cannot exceed 255, so the cast loses
    // nothing.
    uint8_t opacity = static_cast<uint8_t>(opacity_ * inherited.opacity / 255);
    Color3B color(static_cast<uint8_t>(color_.r * inherited.color.r / 255),
                  static_cast<uint8_t>(color_.g * inherited.color.g / 255),
                  static_cast<uint8_t>(color_.b * inherited.color.b / 255));
    InheritedLook forChildren;
    // A node that does not cascade passes on what it was given, not full opacity. With 128
    // inherited and 128 of its own it draws at 64, and its children receive 64 when cascading,
    // else 128.
    forChildren.opacity = cascadeOpacity_ ? opacity : inherited.opacity;
    forChildren.color = cascadeColor_ ? color : inherited.color;

    sortChildren();
    // One index serves both loops: with z-orders -2, -1, 0, 3 the first two children draw below
    // the node's own content, and the second loop continues at 0.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(compositor, toTarget, forChildren);
    draw(compositor, toTarget, opacity, color);
    for (; i < children_.size(); ++i) children_[i]->visit(compositor, toTarget, forChildren);
}

void Node::appendDrawState(std::vector<uint64_t>& out) const {
    // Revisions start at 1: a 0 stands for a hidden node, so what changes while it is hidden
    // does not count, and showing or hiding it does.
    if (!visible_) {
        out.push_back(0);
        return;
    }
    out.push_back(revision_);
    appendContentState(out);
    // Sorted as in visit(), so the list does not depend on whether a draw has already put the
    // children in order.
    sortChildren();
    for (const Node* child : children_) child->appendDrawState(out);
}

}  // namespace engine
