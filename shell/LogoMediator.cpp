/*
 * Shows a full-window picture as the first scene and hands over to the start scene after 1.5
 * seconds. Entering the layer builds the picture and starts the timer, and the timer's end
 * replaces the scene.
 */
#include "shell/LogoMediator.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "services/ADManager.h"
#include "shell/StartScene.h"

engine::Scene* LogoMediator::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // When the layer cannot be made, the caller still gets a scene, only an empty one, not
    // nullptr.
    if (LogoMediator* layer = LogoMediator::create()) scene->addChild(layer);
    return scene;
}

LogoMediator* LogoMediator::create() {
    engine::NewRef<LogoMediator> layer(new LogoMediator());
    if (!layer->init()) return nullptr;
    return layer.autorelease();
}

void LogoMediator::onEnter() {
    onRun();
    engine::Node::onEnter();
}

void LogoMediator::onExit() {
    engine::Node::onExit();
}

void LogoMediator::onRun() {
    ADManager::hideBanner();
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* logo = engine::Sprite::create("Default.png");
    // Centred, so the crop is shared by both edges: a 768 x 1024 window gives factors 1.2 and
    // about 1.07, and 1.2 makes the picture 768 x 1152, losing 64 at top and bottom.
    logo->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(logo);
    // The picture is drawn for a 640 x 960 screen; the larger factor covers the window and
    // crops the other axis.
    logo->setScale(std::max(win.width / 640.f, win.height / 960.f));
    runAction(engine::Sequence::create(engine::DelayTime::create(1.5f),
                                       engine::CallFunc::create([this] { endCallBack(); })));
    engine::logProgress("Default.png");
}

void LogoMediator::endCallBack() {
    engine::Director::getInstance()->replaceScene(StartScene::createScene(false));
}
