/*
 * Builds autoreleased scenes that take the director's window size as content size, read once when
 * init() runs.
 */
#include "engine/scene/Scene.h"

#include "engine/app/Director.h"

namespace engine {

Scene* Scene::create() {
    NewRef<Scene> scene(new Scene());
    if (!scene->init()) return nullptr;
    return scene.autorelease();
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
