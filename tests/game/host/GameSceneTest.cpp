// The room host: its five layers, the loading step between houses, its statics and the banner.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "framework/GameOther.h"
#include "game/host/HostFixture.h"
#include "services/ADManager.h"
#include "shell/GameBGLayer.h"
#include "shell/GameEffectLayer.h"
#include "shell/GameMain.h"
#include "shell/StartScene.h"

namespace {

using hosttest::HostTest;
using hosttest::StandInRoom;

// Compared against tags(), which reads the children in child order, so a match proves the order of
// the layers as well as their presence. From back to front: background, main layer, room, menu,
// effects. A host with no room shows the same list without 1113.
const std::vector<int> kFiveTags = {1111, 1112, 1113, 1114, 1115};

// Matches a whole log line exactly, not a part of one, so rewording a message in the host makes
// the tests that look for it fail.
bool logged(const std::string& line) {
    const auto& lines = engine::logLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int countLogged(const std::string& line) {
    const auto& lines = engine::logLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// A layout file whose root holds the named children, each a plain node.
std::string layoutWith(const std::vector<std::string>& children) {
    // Joins the children with commas, the separator going in before each one but the first. No
    // children give an empty array, which still leaves a valid layout.
    std::string list;
    for (const std::string& c : children) {
        if (!list.empty()) list += ",";
        list += c;
    }
    return R"({"format": "salon-scene", "version": 1, "root": {"kind": "node", "name": "root",
        "size": [768, 1024], "children": [)" +
           list + "]}}";
}

// What a house should give its host: the looping music track, and the two flags that a room passes
// on to the menu with each touch.
struct HouseCase {
    int house;
    const char* music;
    bool partner;
    bool map;
};

// The map shows in houses 0 to 2 only, the partner in house 3 only, and house 4 has neither.
const HouseCase kHouseCases[] = {
    {0, "bg_makeup.mp3", false, true}, {1, "bg_makeup.mp3", false, true},
    {2, "bg_makeup.mp3", false, true}, {3, "bg_show.mp3", true, false},
    {4, "jiejing.mp3", false, false},
};

// The houses run one after another without a reset in between, so from the second round on this
// also checks that a new host takes the statics over from the one it replaces.
TEST_F(HostTest, EveryHouseBuildsTheFiveTaggedLayers) {
    for (const HouseCase& c : kHouseCases) {
        SCOPED_TRACE(c.house);
        GameScene* host = runHost(c.house, false);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(tags(host), kFiveTags);
        EXPECT_NE(dynamic_cast<GameBGLayer*>(layer(host, 1111)), nullptr);
        EXPECT_NE(dynamic_cast<GameMain*>(layer(host, 1112)), nullptr);
        EXPECT_NE(dynamic_cast<StandInRoom*>(layer(host, 1113)), nullptr);
        EXPECT_NE(dynamic_cast<MenuLayer*>(layer(host, 1114)), nullptr);
        EXPECT_NE(dynamic_cast<GameEffectLayer*>(layer(host, 1115)), nullptr);
        EXPECT_EQ(layer(host, 1115)->getChildrenCount(), 0u);

        // Each static must name the layer of the host just built. A pointer left over from the
        // previous round would fail here, because that host is a different one.
        EXPECT_EQ(GameBGLayer::gameBGLayer.get(), layer(host, 1111));
        EXPECT_EQ(host->getBGLayer(), layer(host, 1111));
        EXPECT_EQ(GameBGLayer::_houseIndex, c.house);
        EXPECT_EQ(GameMain::gameMainInstance.get(), layer(host, 1112));
        EXPECT_EQ(GameEffectLayer::_s_instance.get(), layer(host, 1115));
        EXPECT_EQ(host->getMenuLayer(), layer(host, 1114));
        EXPECT_TRUE(host->isReady());
        EXPECT_EQ(audio->currentMusic(), c.music);
        EXPECT_TRUE(audio->musicLoops());
        EXPECT_EQ(host->getMenuPartner(), c.partner);
        EXPECT_EQ(host->getMenuMap(), c.map);
        // Lets the tick end, so the scene replaced in this round is released before the next host
        // is made.
        steps(1);
    }
}

TEST_F(HostTest, AHouseWithoutItsRoomBuildsTheOtherLayersAndSaysSo) {
    RoomRegistry::remove(HOUSE_DRESSUP);
    GameScene* host = runHost(HOUSE_DRESSUP, false);
    EXPECT_EQ(tags(host), (std::vector<int>{1111, 1112, 1114, 1115}));
    EXPECT_EQ(countLogged("GameScene: house 2 (dress-up room) has no room controller yet"), 1);
    EXPECT_TRUE(host->isReady());
}

// Houses run from 0 to 4, so 7 has neither a room nor a background. The host must still build its
// four other layers and not fail.
TEST_F(HostTest, AnIndexThatIsNoHouseBuildsEmptyLayersAndSaysSo) {
    GameScene* host = runHost(7, false);
    EXPECT_EQ(tags(host), (std::vector<int>{1111, 1112, 1114, 1115}));
    EXPECT_TRUE(logged("GameScene: house index 7 is not a house; its layers stay empty"));
    EXPECT_EQ(host->getBGLayer()->getBgNode(), nullptr);
    EXPECT_FALSE(host->getMenuMap());
    EXPECT_EQ(audio->currentMusic(), "");
}

// Three things are followed here: the layout becomes a child of the main layer, the same node is
// handed to the room in its RoomBuild, and the main layer's two eye methods switch the mask inside
// that node.
TEST_F(HostTest, TheRoomGetsTheGirlsLayoutAsItsReaderNode) {
    writeFile("mask.csb",
              layoutWith({R"({"kind": "node", "name": "biyan_mask", "visible": false})"}));
    GameScene* host = runHost(HOUSE_SPA, false);
    auto* main = static_cast<GameMain*>(layer(host, 1112));
    ASSERT_NE(main->getUINode(), nullptr);
    EXPECT_EQ(main->getUINode()->getName(), "root");
    EXPECT_EQ(main->getUINode()->getParent(), main);
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_EQ(builds[0].readerUINode, main->getUINode());
    EXPECT_EQ(builds[0].houseIndex, HOUSE_SPA);

    // The girl closes and opens her eyes on the tools' say.
    engine::Node* closed = main->getUINode()->getChildByName("biyan_mask");
    // The layout starts the mask hidden, so the first call has to show it and the second has to
    // hide it again; a method that did nothing would be caught.
    main->RenwuBiyan();
    EXPECT_TRUE(closed->isVisible());
    main->Renwuzhengyan();
    EXPECT_FALSE(closed->isVisible());

    // The street and the show stage bring their own figures.
    runHost(HOUSE_STREET, false);
    steps(1);
    EXPECT_EQ(GameMain::gameMainInstance->getUINode(), nullptr);
    // The street's build was added after the spa's, so the last record is the one to look at.
    EXPECT_EQ(builds.back().readerUINode, nullptr);
}

TEST_F(HostTest, TheDressUpGirlStandsLargerWithHerEyesOpen) {
    // The layout is 768 wide, and 1536 / 768 = 2, while the height gives only 1024 / 1024 = 1. The
    // larger of the two is the big scale.
    setWindow(1536, 1024);  // big scale 2
    writeFile("dressup.csb",
              layoutWith({R"({"kind": "node", "name": "girl_kongbai_dressup", "children": [
                  {"kind": "node", "name": "biyan_dressup"}]})"}));
    GameScene* host = runHost(HOUSE_DRESSUP, false);
    engine::Node* ui = static_cast<GameMain*>(layer(host, 1112))->getUINode();
    ASSERT_NE(ui, nullptr);
    EXPECT_FLOAT_EQ(ui->getScaleX(), 2.f * 0.95f);
    EXPECT_FLOAT_EQ(ui->getScaleY(), 2.f * 0.95f);
    // Placed by "bottom" at the scale the file was loaded with (2), before the rescale.
    EXPECT_EQ(ui->getPosition(), engine::Vec2(768, 1024));
    engine::Node* closed =
        ui->getChildByName("girl_kongbai_dressup")->getChildByName("biyan_dressup");
    // The layout does not ask for this node to be hidden, so it is the host that must hide it.
    EXPECT_FALSE(closed->isVisible());
}

TEST_F(HostTest, LoadingShowsThePictureForAFifthOfASecondThenRebuildsInPlace) {
    GameScene* host = runHost(HOUSE_STREET, false);
    engine::Scene* scene = director()->getRunningScene();
    // Weak pointers neither keep the old layers alive nor go stale. A plain address could be
    // reused by a new layer and make the comparisons below misleading.
    engine::WeakPtr<engine::Node> oldMain = layer(host, 1112);
    engine::WeakPtr<engine::Node> oldRoom = layer(host, 1113);
    // Drops the lines of the first build, so the searches below see only what this load writes.
    engine::clearLog();

    GameScene::setLoading(GameScene::gameScene, HOUSE_SPA);
    EXPECT_FALSE(host->isReady());
    // Five layers plus the loading picture, which is added last and so is the last child.
    ASSERT_EQ(host->getChildrenCount(), 6u);
    engine::Node* loading = host->getChildren().back();
    EXPECT_EQ(loading->getPictureName(), "loading.png");
    EXPECT_EQ(loading->getPosition(), engine::Vec2(384, 512));

    // A step is 1/60 s, so the fifth of a second is 12 steps. After 11 the old layers, the old
    // house index and the old music must all still be in place.
    steps(11);
    EXPECT_FALSE(host->isReady());
    EXPECT_EQ(layer(host, 1112), oldMain.get());
    EXPECT_EQ(GameScene::_houseIndex, HOUSE_STREET);
    EXPECT_FALSE(logged("replaceLayer 240"));

    steps(1);
    // The twelfth step does the whole rebuild at once: the index changes, the layers are replaced
    // and the host is ready again, while the host and its scene stay the same objects.
    EXPECT_EQ(GameScene::_houseIndex, HOUSE_SPA);
    EXPECT_TRUE(host->isReady());
    EXPECT_EQ(GameScene::gameScene.get(), host);
    EXPECT_EQ(director()->getRunningScene(), scene);
    // Five layers again, and the loading picture went with the rebuild.
    EXPECT_EQ(tags(host), kFiveTags);
    EXPECT_NE(layer(host, 1112), oldMain.get());
    EXPECT_EQ(GameMain::gameMainInstance.get(), layer(host, 1112));
    EXPECT_EQ(audio->currentMusic(), "bg_makeup.mp3");
    EXPECT_TRUE(host->getMenuMap());

    const auto& lines = engine::logLines();
    auto first = std::find(lines.begin(), lines.end(), "replaceLayer 240");
    auto last = std::find(lines.begin(), lines.end(), "replaceLayer 252");
    // Both lines must be found before their order is compared. If the second were missing, its
    // iterator would be the end of the log and the order check would pass by mistake.
    ASSERT_NE(first, lines.end());
    ASSERT_NE(last, lines.end());
    EXPECT_LT(first, last);
    // The old layers are gone for good.
    EXPECT_EQ(oldMain.get(), nullptr);
    EXPECT_EQ(oldRoom.get(), nullptr);
}

TEST_F(HostTest, VisitingRoomsLeavesNoLoadingPicturesBehind) {
    GameScene* host = runHost(HOUSE_STREET, false);
    for (int house : {HOUSE_SPA, HOUSE_STREET, HOUSE_MAKEUP, HOUSE_STREET, HOUSE_SHOW}) {
        GameScene::setLoading(GameScene::gameScene, house);
        // 0.2 s rounds to exactly 12 steps, just enough for the load to finish.
        seconds(0.2f);
        // tags() lists every child, so a picture left behind would show up as a sixth entry.
        EXPECT_EQ(tags(host), kFiveTags) << house;
    }
    // The first build through runHost does not write this line; only the five loads do.
    EXPECT_EQ(countLogged("replaceLayer 240"), 5);
}

// setLoading takes no refresh flag, so a rebuild passes on the static one. It stays true through
// both loads, and only a host newly made with false clears it.
TEST_F(HostTest, TheRefreshRequestLastsUntilTheNextNewHost) {
    runHost(HOUSE_MAKEUP, true);
    GameScene::setLoading(GameScene::gameScene, HOUSE_STREET);
    seconds(0.2f);
    GameScene::setLoading(GameScene::gameScene, HOUSE_SPA);
    seconds(0.2f);
    // One record for each build in order: make-up, street, spa.
    ASSERT_EQ(builds.size(), 3u);
    EXPECT_EQ(builds[2].houseIndex, HOUSE_SPA);
    EXPECT_TRUE(builds[2].isrefresh);
    EXPECT_TRUE(GameScene::isrefresh);

    runHost(HOUSE_STREET, false);
    steps(1);
    GameScene::setLoading(GameScene::gameScene, HOUSE_SPA);
    seconds(0.2f);
    EXPECT_FALSE(builds.back().isrefresh);
}

TEST_F(HostTest, LoadingWithoutAHostShowsNothingAndSaysSo) {
    // An ordinary scene with no host in it, so the static host pointer is empty when setLoading
    // receives it.
    runScene();
    GameScene::setLoading(GameScene::gameScene, HOUSE_SPA);
    // 18 steps, longer than the 12 a load needs, so a load that was started after all would show
    // in the house index.
    seconds(0.3f);
    EXPECT_EQ(GameScene::_houseIndex, HOUSE_STREET);
    EXPECT_TRUE(logged(
        "GameScene::setLoading: no node to show the loading picture on; house 1 is not loaded"));
}

TEST_F(HostTest, ABannerBeforeAnyHostOnlyStoresTheOffset) {
    setWindow(1536, 2048);  // small scale 2
    // No host has been made yet, so the test installs the handler itself.
    GameScene::installBannerHandler();
    ADManager::bannerCallBack();
    // The offset is -120 times the small scale: -120 * 2 = -240.
    EXPECT_FLOAT_EQ(GameScene::menuOffY, -240.f);
    EXPECT_EQ(GameScene::gameScene.get(), nullptr);

    // The first menu laid out afterwards sits under the banner.
    GameScene* host = runHost(HOUSE_STREET, false);
    EXPECT_FLOAT_EQ(layer(host, 1114)->getPositionY(), -240.f);
}

TEST_F(HostTest, ABannerMovesTheOpenMenuAndEveryLaterOne) {
    GameScene* host = runHost(HOUSE_SPA, false);
    EXPECT_FLOAT_EQ(layer(host, 1114)->getPositionY(), 0.f);
    ADManager::bannerCallBack();
    EXPECT_FLOAT_EQ(layer(host, 1114)->getPositionY(), -120.f);
    // The rebuild makes a new menu, which must take its height from the stored offset, since the
    // banner does not call again.
    GameScene::setLoading(host, HOUSE_STREET);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(layer(host, 1114)->getPositionY(), -120.f);
}

TEST_F(HostTest, AfterTheHomeButtonTheStaticsReadEmptyAndALateBannerIsHarmless) {
    GameScene* host = runHost(HOUSE_SPA, false);
    auto* menu = static_cast<MenuLayer*>(layer(host, 1114));
    engine::Touch onMenu(0, MenuLayer::XMenuSprite->getPosition());
    ASSERT_TRUE(menu->menuButton(&onMenu, false, false, true));
    // The home button's position is read only after this wait, so the touch lands where the button
    // is by then.
    seconds(1.f);
    engine::Touch onHome(1, MenuLayer::homeMenuSprite->getPosition());
    ASSERT_TRUE(menu->menuButton(&onHome, false, false, true));
    steps(1);

    EXPECT_NE(dynamic_cast<StartScene*>(director()->getRunningScene()->getChildren().at(0)),
              nullptr);
    EXPECT_TRUE(StartScene::_isNoStart);
    EXPECT_EQ(GameScene::gameScene.get(), nullptr);
    EXPECT_EQ(GameMain::gameMainInstance.get(), nullptr);
    EXPECT_EQ(GameBGLayer::gameBGLayer.get(), nullptr);
    EXPECT_EQ(GameEffectLayer::_s_instance.get(), nullptr);
    EXPECT_EQ(MenuLayer::XMenuSprite.get(), nullptr);

    // The offset is still stored, but the handler must find that there is no menu left to move.
    ADManager::bannerCallBack();
    EXPECT_FLOAT_EQ(GameScene::menuOffY, -120.f);
    steps(1);
}

// A room hands its touch to the menu and carries on with its own work after the menu has
// replaced the whole scene; the old scene must outlive that touch.
TEST_F(HostTest, ARoomOutlivesTheMenuReplacingTheSceneUnderItsTouch) {
    // Both ways out replace the scene from inside a touch: restart makes a new host, home makes
    // none.
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "home");
        GameScene* host = runHost(HOUSE_SPA, false);
        steps(1);
        auto* input = director()->getEventDispatcher();
        engine::WeakPtr<StandInRoom> room = static_cast<StandInRoom*>(layer(host, 1113));
        // Goes through the dispatcher and not straight to menuButton, so the room's own touch
        // handler is on the call stack when the scene is replaced.
        input->touchBegan(0, MenuLayer::XMenuSprite->getPosition());
        input->touchEnded(0, MenuLayer::XMenuSprite->getPosition());
        EXPECT_EQ(room->menuTouches, 1);
        seconds(1.f);
        engine::Vec2 button = restart ? MenuLayer::refreshMenuSprite->getPosition()
                                      : MenuLayer::homeMenuSprite->getPosition();
        input->touchBegan(1, button);
        ASSERT_NE(room.get(), nullptr);  // kept until the tick ends
        // The room counts the touch after menuButton has returned, when its scene is already
        // replaced. Had the room been freed at once, that count would be written to dead memory.
        EXPECT_EQ(room->menuTouches, 2);
        input->touchEnded(1, button);
        steps(1);
        EXPECT_EQ(room.get(), nullptr);
        EXPECT_EQ(GameScene::gameScene.get() != nullptr, restart);
    }
}

TEST_F(HostTest, EveryBuildHasAFreshEffectLayer) {
    GameScene* host = runHost(HOUSE_STREET, false);
    engine::WeakPtr<engine::Node> first = layer(host, 1115);
    // Loads the house that is already open; even then the layers are built anew and not reused.
    GameScene::setLoading(host, HOUSE_STREET);
    seconds(0.2f);
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(GameEffectLayer::_s_instance.get(), layer(host, 1115));
}

}  // namespace
