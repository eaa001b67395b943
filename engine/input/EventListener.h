// Touch and keyboard listeners, bound to a node for their priority and lifetime.
#pragma once

#include <functional>

#include "engine/core/RefPtr.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

class EventListener : public Ref {
  public:
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    Node* getNode() const { return node_.get(); }

  protected:
    friend class EventDispatcher;
    WeakPtr<Node> node_;
    bool registered_ = false;
    bool enabled_ = true;
};

// Single-touch listener. onTouchBegan returning true claims the touch: the claimant then gets
// its moved, ended and cancelled phases. With swallowing on, a claimed touch reaches no listener
// below this one.
class TouchListener : public EventListener {
  public:
    static TouchListener* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

  private:
    friend class EventDispatcher;
    bool swallow_ = false;
};

class KeyboardListener : public EventListener {
  public:
    static KeyboardListener* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine
