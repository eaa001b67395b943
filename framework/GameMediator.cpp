/*
 * Connects a layer to the engine's input: each entry drops the listener pair of the previous entry
 * and registers a new one whose callbacks forward to the layer's virtual handlers. The weak
 * members only remember the current pair so that the next entry can find it; a listener that is
 * already gone reads as null and is skipped.
 */
#include "framework/GameMediator.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"

bool GameMediator::onTouchBegan(engine::Touch*, engine::Event*) {
    // A touch declined here brings no moved, ended or cancelled call, so a subclass must return
    // true to follow it further.
    return false;
}
void GameMediator::onTouchMoved(engine::Touch*, engine::Event*) {}
void GameMediator::onTouchEnded(engine::Touch*, engine::Event*) {}
void GameMediator::onTouchCancelled(engine::Touch*, engine::Event*) {}
void GameMediator::onKeyPressed(engine::KeyCode, engine::Event*) {}
void GameMediator::onKeyReleased(engine::KeyCode, engine::Event*) {}

void GameMediator::onEnter() {
    // An override of onEnter has to call this one, or the layer gets no listeners.
    registerListeners();
    engine::Layer::onEnter();
}

void GameMediator::registerListeners() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (engine::TouchListener* old = touchListener_.get()) dispatcher->removeEventListener(old);
    if (engine::KeyboardListener* old = keyListener_.get()) dispatcher->removeEventListener(old);

    // The listeners live no longer than this layer (the dispatcher drops them with it), so
    // binding them to `this` is safe.
    engine::TouchListener* touch = engine::TouchListener::create();
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touch->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
        onTouchCancelled(t, e);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);
    touch->setSwallowTouches(true);
    touchListener_ = touch;

    engine::KeyboardListener* keys = engine::KeyboardListener::create();
    keys->onKeyPressed = [this](engine::KeyCode k, engine::Event* e) { onKeyPressed(k, e); };
    keys->onKeyReleased = [this](engine::KeyCode k, engine::Event* e) { onKeyReleased(k, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    keyListener_ = keys;
}
