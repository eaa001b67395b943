// The logo screen: "Default.png" covering the window for 1.5 s, then the title screen. It
// hears neither touches nor the back key.
#pragma once

#include "engine/scene/Scene.h"
#include "framework/GameMediator.h"

class LogoMediator : public GameMediator {
  public:
    // A new scene holding the logo layer.
    static engine::Scene* createScene();
    static LogoMediator* create();

    // Runs onRun() and then only the plain node entry: no listeners are registered.
    void onEnter() override;
    void onExit() override;

    // Hides the banner, shows the picture and starts the 1.5 s wait.
    void onRun();
    // Replaces the running scene with the title screen (reached from the logo).
    void endCallBack();

  protected:
    LogoMediator() = default;
};
