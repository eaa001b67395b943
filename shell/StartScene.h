// The title screen. For now it shows its background only; the start button, the girls, the
// stars and the petals come with the title screen proper.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class StartScene : public engine::Layer {
  public:
    // A new scene holding the title layer; isNoStart is true when the title is reached from
    // the menu's home button.
    static engine::Scene* createScene(bool isNoStart);
    static StartScene* create();
    bool init() override;

    static bool _isNoStart;
    // The game-wide sound switch (the menu's sound button); on at launch.
    static bool isSound;

    engine::Node* startBgNode = nullptr;

  protected:
    StartScene() = default;
};
