#include "game/host/HostFixture.h"

#include "engine/app/Director.h"
#include "framework/DrawImageManager.h"
#include "shell/GameBGLayer.h"
#include "shell/GameEffectLayer.h"
#include "shell/GameMain.h"
#include "shell/StartScene.h"

namespace hosttest {

namespace {
void resetHostStatics() {
    GameScene::gameScene.reset();
    GameScene::_houseIndex = HOUSE_STREET;
    GameScene::isrefresh = false;
    GameScene::menuOffY = 0.f;
    GameMain::gameMainInstance.reset();
    GameBGLayer::gameBGLayer.reset();
    GameBGLayer::_houseIndex = HOUSE_STREET;
    GameEffectLayer::_s_instance.reset();
    StartScene::isSound = true;
    StartScene::_isNoStart = false;
    GameDropMediator::_curListType = 0;
}
}  // namespace

void HostTest::SetUp() {
    GameTest::SetUp();
    resetHostStatics();
    DrawImageManager::getInstance()->clearRegistry();

    for (int house = HOUSE_MAKEUP; house <= HOUSE_STREET; ++house) {
        savedFactories_[house] = RoomRegistry::find(house);
        // The factory captures this fixture, so it must not stay registered after the test;
        // TearDown replaces or removes it.
        RoomRegistry::add(house, [this](const RoomBuild& build) -> engine::Node* {
            builds.push_back(build);
            return StandInRoom::create(build);
        });
    }
    savedLinks_ = RoomRegistry::links();
    RoomRegistry::links() = RoomLinks();

    const engine::Color4B grey(128, 128, 128, 255);
    for (const char* name : {"anniu3.png", "anniu4.png", "anniu5.png", "anniu6.png", "anniu7.png",
                             "anniu8.png", "anniu10.png"})
        writeColourPicture(name, 60, 50, grey);
    writeColourPicture("map.png", 50, 50, grey);
    writeColourPicture("man.png", 40, 80, grey);
    writeColourPicture("_man.png", 40, 80, grey);
    writeColourPicture("loading.png", 16, 16, grey);
}

void HostTest::TearDown() {
    for (auto& [house, factory] : savedFactories_) {
        // An empty saved factory means the house had no room before the test, so its entry is
        // removed and not filled with an empty function.
        if (factory)
            RoomRegistry::add(house, factory);
        else
            RoomRegistry::remove(house);
    }
    RoomRegistry::links() = savedLinks_;
    DrawImageManager::getInstance()->clearRegistry();
    GameTest::TearDown();
    resetHostStatics();
}

void HostTest::writeColourPicture(const std::string& name, int w, int h, engine::Color4B colour) {
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, colour);
    std::string error;
    ASSERT_TRUE(image.savePng(assets + "/" + name, &error)) << error;
}

GameScene* HostTest::runHost(int houseIndex, bool isrefresh) {
    engine::Scene* scene = GameScene::createScene(houseIndex, isrefresh);
    // The first scene of a test has to be started; a later one replaces it, and the old scene
    // lives on until the tick ends.
    if (director()->getRunningScene())
        director()->replaceScene(scene);
    else
        director()->runWithScene(scene);
    return GameScene::gameScene.get();
}

std::vector<int> HostTest::tags(GameScene* host) {
    std::vector<int> out;
    if (!host) return out;
    for (engine::Node* child : host->getChildren()) out.push_back(child->getTag());
    return out;
}

}  // namespace hosttest
