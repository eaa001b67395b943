/*
 * Both factories allocate a listener, call autorelease on it and return the raw pointer to the
 * caller.
 */
#include "engine/input/EventListener.h"

namespace engine {

TouchListener* TouchListener::create() {
    auto* l = new TouchListener();
    l->autorelease();
    return l;
}

KeyboardListener* KeyboardListener::create() {
    auto* l = new KeyboardListener();
    l->autorelease();
    return l;
}

}  // namespace engine
