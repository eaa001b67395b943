/*
 * Routes touches and keys to listeners bound to scene nodes, top-most node first. A began touch is
 * offered along that order and collects claimants in touches_; later phases look the touch up by
 * id and go to those claimants alone. Keys have no such memory and are ordered afresh each time.
 * Call-backs may change listeners or touches, so each dispatch works on copies that hold
 * references and checks isAlive() again just before calling.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Holds back scene replacement until the event has been delivered to every listener.
struct DispatchScope {
    // Scopes can nest: touchBegan() may run touchCancelled() while its own scope is open, so begin
    // and end calls must be balanced.
    DispatchScope() { Director::getInstance()->beginEventDispatch(); }
    ~DispatchScope() { Director::getInstance()->endEventDispatch(); }
};
}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener belongs to one node at a time; adding it again does nothing until it has been
    // removed.
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->registered_ = true;
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    // Clearing the flag matters as well as erasing: a dispatch under way may still hold this
    // listener, and isAlive() then skips it.
    listener->registered_ = false;
    listeners_.erase(
        std::remove(listeners_.begin(), listeners_.end(), RefPtr<EventListener>(listener)),
        listeners_.end());
}

void EventDispatcher::removeEventListenersForNode(const Node* node) {
    for (auto& l : listeners_) {
        Node* n = l->node_.get();
        // Listeners whose node reads as null are swept out in the same pass.
        if (n == node || !n) l->registered_ = false;
    }
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const RefPtr<EventListener>& l) { return !l->registered_; }),
                     listeners_.end());
}

bool EventDispatcher::isAlive(const EventListener* l) const {
    if (!l->registered_ || !l->enabled_) return false;
    Node* n = l->node_.get();
    return n && n->isRunning();
}

std::vector<EventListener*> EventDispatcher::orderedListeners() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || listeners_.empty()) return {};
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    for (const auto& l : listeners_)
        if (isAlive(l.get())) byNode[l->node_.get()].push_back(l.get());
    if (byNode.empty()) return {};

    // Draw order: negative z children, the node, then the rest; we collect in draw order and
    // reverse node-wise so the top-most node comes first.
    std::vector<const Node*> drawOrder;
    // The split at z 0 relies on children being sorted by local z order, because the first loop
    // stops at the first child that is not negative.
    auto walk = [&](auto&& self, const Node* n) -> void {
        const auto& children = n->getChildren();
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            self(self, children[i]);
        if (byNode.count(n)) drawOrder.push_back(n);
        for (; i < children.size(); ++i) self(self, children[i]);
    };
    // Starting from the running scene leaves out listeners whose node is running but not in this
    // tree.
    walk(walk, scene);

    std::vector<EventListener*> out;
    // Only the nodes are reversed. If A with listeners a1, a2 is drawn before B with b1, the
    // result is b1, a1, a2.
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it)
        for (EventListener* l : byNode[*it]) out.push_back(l);
    return out;
}

void EventDispatcher::touchBegan(int id, Vec2 location) {
    DispatchScope scope;
    if (touches_.count(id)) touchCancelled(id, location);  // a lost "up": close the old touch first
    ActiveTouch& active = touches_[id];
    active.touch = RefPtr<Touch>(new Touch(id, location));
    active.touch->release();  // RefPtr took its own reference
    // Keep the listeners alive through call-backs that may remove them.
    std::vector<RefPtr<EventListener>> order;
    for (EventListener* l : orderedListeners()) order.emplace_back(l);
    for (auto& ref : order) {
        auto* l = dynamic_cast<TouchListener*>(ref.get());
        if (!l || !isAlive(l) || !l->onTouchBegan) continue;
        Event event;
        RefPtr<Touch> touch = touches_[id].touch;
        if (l->onTouchBegan(touch.get(), &event)) {
            // The call-back may have closed this touch, so the entry is looked up again before the
            // claim is stored; if it is gone, nobody else is asked.
            auto found = touches_.find(id);
            if (found == touches_.end()) break;
            found->second.claimants.emplace_back(l);
            // A claim without swallowing lets the asking go on, so one touch can gather several
            // claimants.
            if (l->swallow_) break;
        }
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchPhase(int id, Vec2 location, Phase phase) {
    DispatchScope scope;
    auto it = touches_.find(id);
    // A phase for an id with no open touch is ignored.
    if (it == touches_.end()) return;
    ActiveTouch active = it->second;  // copy: call-backs may start new touches
    if (phase == Phase::Moved)
        it->second.touch->moveTo(location);
    else {
        // The entry goes before the call-backs run, so one of them can begin a new touch with the
        // same id without it being erased here. The copy keeps the Touch and its claimants alive
        // meanwhile.
        active.touch->moveTo(location);
        touches_.erase(it);
    }
    for (auto& l : active.claimants) {
        // A claimant that is no longer alive is passed over without ending the phase, even if it
        // swallows.
        if (!isAlive(l.get())) continue;
        Event event;
        switch (phase) {
            case Phase::Moved:
                if (l->onTouchMoved) l->onTouchMoved(active.touch.get(), &event);
                break;
            case Phase::Ended:
                if (l->onTouchEnded) l->onTouchEnded(active.touch.get(), &event);
                break;
            case Phase::Cancelled:
                if (l->onTouchCancelled) l->onTouchCancelled(active.touch.get(), &event);
                break;
        }
        if (l->swallow_ || event.isStopped()) break;
    }
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
    dispatchPhase(id, location, Phase::Moved);
}
void EventDispatcher::touchEnded(int id, Vec2 location) {
    dispatchPhase(id, location, Phase::Ended);
}
void EventDispatcher::touchCancelled(int id, Vec2 location) {
    dispatchPhase(id, location, Phase::Cancelled);
}

void EventDispatcher::cancelAllTouches() {
    // Ids and positions are copied first because touchCancelled() erases from touches_, which
    // would invalidate the loop. An id already closed by an earlier call-back is then ignored.
    std::vector<std::pair<int, Vec2>> open;
    for (auto& [id, t] : touches_) open.emplace_back(id, t.touch->getLocation());
    for (auto& [id, at] : open) touchCancelled(id, at);
}

void EventDispatcher::keyPressed(KeyCode key) {
    DispatchScope scope;
    // Holds references for the same reason as in touchBegan(): a call-back may remove listeners
    // that are still to come.
    std::vector<RefPtr<EventListener>> order;
    for (EventListener* l : orderedListeners()) order.emplace_back(l);
    for (auto& ref : order) {
        auto* l = dynamic_cast<KeyboardListener*>(ref.get());
        if (!l || !isAlive(l) || !l->onKeyPressed) continue;
        Event event;
        l->onKeyPressed(key, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::keyReleased(KeyCode key) {
    DispatchScope scope;
    std::vector<RefPtr<EventListener>> order;
    // The order is worked out anew, so a release can reach listeners that did not hear the press,
    // for instance after the scene changed.
    for (EventListener* l : orderedListeners()) order.emplace_back(l);
    for (auto& ref : order) {
        auto* l = dynamic_cast<KeyboardListener*>(ref.get());
        if (!l || !isAlive(l) || !l->onKeyReleased) continue;
        Event event;
        l->onKeyReleased(key, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace engine
