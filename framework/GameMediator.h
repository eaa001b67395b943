// The base of every screen controller: a layer whose touches and keys arrive at its own
// virtual handlers.
//
// Entering the stage registers a single-touch listener (swallowing: a touch the began handler
// claims reaches no layer below) and a keyboard listener, both with scene-graph priority on
// this layer, and then runs the layer's own entry. The listeners go with the layer. A layer
// that enters again (after leaving without cleanup) swaps its listeners for new ones, so
// touches never arrive twice.
//
// The handlers do nothing by default and the began handler declines, so a controller hears
// exactly what it overrides.
#pragma once

#include "engine/core/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"

class GameMediator : public engine::Layer {
  public:
    // Not owning; empty until a controller sets them.
    virtual engine::Node* getReaderNode() { return readerNode_.get(); }
    virtual void setReaderNode(engine::Node* node) { readerNode_ = node; }
    virtual engine::Node* getCallBackNode() { return callBackNode_.get(); }
    virtual void setCallBackNode(engine::Node* node) { callBackNode_ = node; }
    virtual engine::Node* getClickNode() { return clickNode_.get(); }
    virtual void setClickNode(engine::Node* node) { clickNode_ = node; }

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onKeyPressed(engine::KeyCode key, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);

    void onEnter() override;

    // The listeners while the layer is on stage (nullptr before it first entered).
    engine::TouchListener* getTouchListener() const { return touchListener_.get(); }
    engine::KeyboardListener* getKeyboardListener() const { return keyListener_.get(); }

  protected:
    GameMediator() = default;

  private:
    void registerListeners();

    engine::WeakPtr<engine::Node> readerNode_;
    engine::WeakPtr<engine::Node> callBackNode_;
    engine::WeakPtr<engine::Node> clickNode_;
    engine::WeakPtr<engine::TouchListener> touchListener_;
    engine::WeakPtr<engine::KeyboardListener> keyListener_;
};
