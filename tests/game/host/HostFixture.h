// The room host, the menu and the tool base under test: the game fixture plus every static of
// the host and the menu back at its launch value, stand-in rooms registered for every house,
// and the menu's pictures with known sizes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "framework/GameDropMediator.h"
#include "framework/MenuLayer.h"
#include "game/GameFixture.h"
#include "shell/GameScene.h"
#include "shell/GameSceneRooms.h"

namespace hosttest {

// A room controller that only notes what the host handed it.
class StandInRoom : public GameDropMediator {
  public:
    static StandInRoom* create(const RoomBuild& build) {
        engine::NewRef<StandInRoom> room(new StandInRoom());
        room->init();
        room->build = build;
        return room.autorelease();
    }
    int onEyelinerTaken() override {
        eyelinerDragged = true;
        return eyelinerColor;
    }
    void onVirtualDropEnd(engine::Touch*) override { ++virtualDropEnds; }
    // As every room does first: the menu may take the touch.
    bool onTouchBegan(engine::Touch* touch, engine::Event*) override {
        GameScene* host = GameScene::gameScene.get();
        MenuLayer* menu = host ? host->getMenuLayer() : nullptr;
        if (!menu || !menu->menuButton(touch, false, host->getMenuPartner(), host->getMenuMap()))
            return false;
        ++menuTouches;
        return true;
    }

    RoomBuild build;
    bool eyelinerDragged = false;
    int eyelinerColor = 0;
    int virtualDropEnds = 0;
    int menuTouches = 0;
};

class HostTest : public gametest::GameTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Pictures of one colour with a given size.
    void writeColourPicture(const std::string& name, int w, int h, engine::Color4B colour);
    // Makes a room host for the house (as the title's start or the menu's restart do) and runs
    // its scene.
    GameScene* runHost(int houseIndex, bool isrefresh);
    // The host's child with the tag, or nullptr.
    static engine::Node* layer(GameScene* host, int tag) {
        return host ? host->getChildByTag(tag) : nullptr;
    }
    // The tags of the host's children, in child order.
    static std::vector<int> tags(GameScene* host);
    // Advances the clock by whole seconds' worth of 1/60 s steps.
    void seconds(float s) { steps(static_cast<int>(s * 60.f + 0.5f)); }
    // The stand-in rooms built so far, in build order.
    std::vector<RoomBuild> builds;

  private:
    std::map<int, RoomRegistry::Factory> savedFactories_;
    RoomLinks savedLinks_;
};

}  // namespace hosttest
