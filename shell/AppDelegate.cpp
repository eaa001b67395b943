#include "shell/AppDelegate.h"

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "shell/GameScene.h"
#include "shell/LogoMediator.h"

AppDelegate* AppDelegate::instance_ = nullptr;

AppDelegate::AppDelegate() {
    if (instance_)
        engine::log("AppDelegate: a second application object was made; the new one takes over");
    instance_ = this;
}

AppDelegate::~AppDelegate() {
    if (instance_ == this) instance_ = nullptr;
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // No design resolution: screens scale against the window themselves.
    director->setAnimationInterval(1.f / 60.f);
    // A banner may report itself before the first room host exists; its offset is kept.
    GameScene::installBannerHandler();
    engine::Scene* logo = LogoMediator::createScene();
    if (!logo) return false;
    director->runWithScene(logo);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}
