// Delivers touches and keys to listeners in scene-graph order.
//
// The contract:
// - Listeners are bound to a node. Only listeners whose node is in the running scene and running
//   are asked; visibility is not checked (a hidden layer still hears touches, as screens expect).
// - Order: the listener of the node drawn last (on top) is asked first. Several listeners on one
//   node are asked in the order they were added.
// - Began: each listener is asked until one claims the touch and swallows it. Moved, ended and
//   cancelled go to the touch's claimants only, in the same order; a swallowing claimant stops
//   the phase there.
// - A listener goes away with its node (removed when the node is destroyed) or by
//   removeEventListener. A listener added or removed during a dispatch takes effect for the next
//   touch phase; a removed one is never called again, even in the current phase.
// - Keys go to every keyboard listener in the same order until one stops the event.
#pragma once

#include <map>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/input/EventListener.h"

namespace engine {

class EventDispatcher {
  public:
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForNode(const Node* node);
    size_t listenerCount() const { return listeners_.size(); }

    // Phases of one touch; the dispatcher keeps the Touch object between began and ended.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    // Ends every touch in progress as cancelled (when a scene is replaced).
    void cancelAllTouches();
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

  private:
    enum class Phase { Moved, Ended, Cancelled };
    std::vector<EventListener*> orderedListeners() const;
    void dispatchPhase(int id, Vec2 location, Phase phase);
    bool isAlive(const EventListener* l) const;

    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<TouchListener>> claimants;
    };
    std::vector<RefPtr<EventListener>> listeners_;
    std::map<int, ActiveTouch> touches_;
};

}  // namespace engine
