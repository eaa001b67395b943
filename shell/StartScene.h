// The title screen: two girls slide in, the title drops and bobs, stars twinkle, rose petals
// fall, the girls blink, and a start button pops up and pulses. Tapping the button spins it
// once and leads, through a short loading picture, to the street inside the room host.
#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class StartScene : public engine::Layer {
  public:
    // A new scene holding the title layer; isNoStart is true when the title is reached from
    // the menu's home button.
    static engine::Scene* createScene(bool isNoStart);
    static StartScene* create();
    bool init() override;

    // Shows "loading.png" over node, then after 0.2 s replaces the scene with the room host for
    // the house and starts the street's music.
    static void setLoading(engine::Node* node, int houseType);

    static bool _isNoStart;
    // The game-wide sound switch (the menu's sound button); on at launch.
    static bool isSound;

    bool isStarted = false;
    engine::WeakPtr<engine::Node> startBgNode;
    engine::WeakPtr<engine::Node> startNode;
    std::vector<engine::RefPtr<engine::Sprite>> starSprites;

  protected:
    StartScene() = default;

  private:
    void initAnimation();
    void onTitleRepAction();
    void startBlinking(const char* closedEyes, float every);
    void createStart();
    void createFlower();
    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
};
