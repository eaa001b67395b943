#include "shell/StartScene.h"

#include "services/GameReaderManager.h"

bool StartScene::_isNoStart = false;
bool StartScene::isSound = true;

engine::Scene* StartScene::createScene(bool isNoStart) {
    _isNoStart = isNoStart;
    engine::Scene* scene = engine::Scene::create();
    if (StartScene* layer = StartScene::create()) scene->addChild(layer);
    return scene;
}

StartScene* StartScene::create() {
    auto* layer = new StartScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool StartScene::init() {
    if (!engine::Layer::init()) return false;
    startBgNode = GameReaderManager::getNodeReaderFile("bg_start.csb", "center", 1);
    if (startBgNode) addChild(startBgNode);
    return true;
}
