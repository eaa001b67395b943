// The menu: its first layout per house, unfolding and folding, and what each button does.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Log.h"
#include "game/host/HostFixture.h"
#include "services/GameData.h"
#include "services/GameSoundManager.h"
#include "shell/GameMain.h"
#include "shell/StartScene.h"

namespace {

using engine::Node;
using engine::Touch;
using engine::Vec2;
using hosttest::HostTest;

// A window of 1536 x 1024 points: small scale 1, width scale 2, so a button scaled by the
// wrong factor shows. The menu pictures are 60 x 50 ("map.png" 50 x 50, the partner 40 x 80).
class MenuTest : public HostTest {
  protected:
    // The base set-up runs first, putting the host and menu statics back at their launch values.
    // The window is then sized before any test calls open(), because the expected positions are
    // measured against 1536 x 1024.
    void SetUp() override {
        HostTest::SetUp();
        setWindow(1536, 1024);
    }

    // Runs a fresh, non-refresh host and keeps it for tap(). A later call replaces it, so one test
    // can walk through several houses. Without a host the result is nullptr, which callers assert
    // on before using the menu.
    MenuLayer* open(int house) {
        host = runHost(house, false);
        return host ? host->getMenuLayer() : nullptr;
    }
    // A tap as a room hands it on: the touch-begin with the host's two flags.
    bool tap(Vec2 at) {
        // The counter gives each tap its own touch id. Just the begin is sent, so whatever follows
        // a tap comes from menuButton() itself and the clock steps after it.
        Touch touch(next++, at);
        return host->getMenuLayer()->menuButton(&touch, false, host->getMenuPartner(),
                                                host->getMenuMap());
    }
    // Takes the weak pointer itself, since a button may be gone by the time it is tapped. The
    // anchor is converted to world space at that moment, so the tap follows a moving or shifted
    // button. A missing button records a failure and returns false, so even
    // EXPECT_FALSE(tapOn(...)) can't pass on one.
    bool tapOn(const engine::WeakPtr<engine::Sprite>& button) {
        EXPECT_NE(button.get(), nullptr);
        return button.get() && tap(button->convertToWorldSpaceAR(Vec2()));
    }
    // Needs open() first and a folded menu. The second of clock time lets the buttons reach their
    // places. A failed ASSERT here leaves this helper but not the calling test, which runs on.
    void unfold() {
        ASSERT_TRUE(tapOn(MenuLayer::XMenuSprite));
        seconds(1.f);
    }
    // Counts over the whole recording, not since the last call, so expected numbers add up:
    // unfolding and then pressing home gives 2 for "buttonup.mp3".
    int effectsPlayed(const std::string& file) const {
        int n = 0;
        for (const auto& e : audio->entries())
            if (e.op == "effect" && e.file == file) ++n;
        return n;
    }
    // Every value set here differs from the reset outfit (earring 0, necklace 0, hair 5, hand 0,
    // dress 2, shoes 12). Callers must likewise pick a hair other than 5 and a dress other than 2,
    // or a reset would not show.
    void dressUp(int hair, int dress) {
        GameData* data = GameData::getInstance();
        data->setearringIndex(3);
        data->setNecklaceIndex(4);
        data->setHairIndex(hair);
        data->setShouPenHuaIndex(2);
        data->setDressIndex(dress);
        data->setShoseIndex(7);
    }

    // Set by open() and not updated when a button replaces the host; after a restart the current
    // one is GameScene::gameScene. tap() uses it unchecked, so open() has to come first.
    GameScene* host = nullptr;
    int next = 0;
};

// Which corner buttons a house has besides the menu button: the map button, or the partner's pair
// of sprites. House 4 has neither.
struct LayoutCase {
    int house;
    bool map;
    bool partner;
};

TEST_F(MenuTest, EachHouseGetsItsCornerButtons) {
    const LayoutCase cases[] = {
        {0, true, false}, {1, true, false}, {2, true, false}, {3, false, true}, {4, false, false},
    };
    // The button statics are shared by all hosts, so the order matters: house 3 follows three
    // houses with a map and must find backMenuSprite null again.
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.house);
        MenuLayer* menu = open(c.house);
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(MenuLayer::XMenuSprite.get(), nullptr);
        // The centre is 40 in from the left and 35 below the top edge (1024 - 989).
        EXPECT_EQ(MenuLayer::XMenuSprite->getPosition(), Vec2(40, 989));
        EXPECT_TRUE(MenuLayer::XMenuSprite->isVisible());
        // Corner buttons take the small scale, 1 here; the width scale would give 2.
        EXPECT_FLOAT_EQ(MenuLayer::XMenuSprite->getScale(), 1.f);
        ASSERT_NE(MenuLayer::_XMenuSprite.get(), nullptr);
        // The closed and open looks share one spot, and unfolding swaps which of them is visible.
        EXPECT_EQ(MenuLayer::_XMenuSprite->getPosition(), Vec2(40, 989));
        EXPECT_FALSE(MenuLayer::_XMenuSprite->isVisible());
        EXPECT_FALSE(menu->isUnfolded());

        EXPECT_EQ(MenuLayer::backMenuSprite.get() != nullptr, c.map);
        if (c.map) {
            EXPECT_EQ(MenuLayer::backMenuSprite->getPosition(), Vec2(1496, 989));
            EXPECT_EQ(MenuLayer::backMenuSprite->getPictureName(), "map.png");
        }
        EXPECT_EQ(MenuLayer::_backMenuSprite.get() != nullptr, c.partner);
        EXPECT_EQ(MenuLayer::manMenuSprite.get() != nullptr, c.partner);
        if (c.partner) {
            // Both partner sprites sit 60 in from the right edge (1536 - 1476) and, like the menu
            // button's pair, take turns being visible.
            EXPECT_EQ(MenuLayer::_backMenuSprite->getPosition(), Vec2(1476, 180));
            EXPECT_TRUE(MenuLayer::_backMenuSprite->isVisible());
            EXPECT_EQ(MenuLayer::manMenuSprite->getPosition(), Vec2(1476, 180));
            EXPECT_FALSE(MenuLayer::manMenuSprite->isVisible());
        }
        // Corner buttons and nothing else until the menu opens.
        EXPECT_EQ(menu->getChildrenCount(), 2u + (c.map ? 1 : 0) + (c.partner ? 2 : 0));
        steps(1);
    }
}

TEST_F(MenuTest, TheMenuButtonUnfoldsFourButtonsAndFoldsThemAway) {
    MenuLayer* menu = open(HOUSE_SPA);
    ASSERT_TRUE(tapOn(MenuLayer::XMenuSprite));
    EXPECT_EQ(effectsPlayed("buttonup.mp3"), 1);
    // The state and the two looks change within the tap itself, before any clock step; only the
    // flight of the four buttons takes time.
    EXPECT_TRUE(menu->isUnfolded());
    EXPECT_FALSE(MenuLayer::XMenuSprite->isVisible());
    EXPECT_TRUE(MenuLayer::_XMenuSprite->isVisible());
    seconds(1.f);

    // The button is held as a reference to the menu's own weak pointer, not as a node. The same
    // table can therefore check the buttons while unfolded and later see those pointers become
    // null.
    struct Where {
        const engine::WeakPtr<engine::Sprite>& button;
        const char* picture;
        Vec2 at;
    };
    // Home lies 70 to the right of the menu button at (40, 989); the other three hang below it at
    // steps of 60: 929, 869, 809.
    const Where unfolded[] = {
        {MenuLayer::homeMenuSprite, "anniu10.png", {110, 989}},
        {MenuLayer::soundMenuSprite, "anniu5.png", {40, 929}},
        {MenuLayer::refreshMenuSprite, "anniu7.png", {40, 869}},
        {MenuLayer::photoMenuSprite, "anniu8.png", {40, 809}},
    };
    for (const Where& w : unfolded) {
        ASSERT_NE(w.button.get(), nullptr) << w.picture;
        EXPECT_EQ(w.button->getPictureName(), w.picture);
        EXPECT_EQ(w.button->getPosition(), w.at) << w.picture;
        EXPECT_FLOAT_EQ(w.button->getScale(), 2.f) << w.picture;  // the width scale
    }
    // The open button has shrunk, flipped and grown back.
    EXPECT_FLOAT_EQ(MenuLayer::_XMenuSprite->getScaleX(), 1.f);

    ASSERT_TRUE(tapOn(MenuLayer::_XMenuSprite));
    EXPECT_TRUE(MenuLayer::XMenuSprite->isVisible());
    EXPECT_FALSE(MenuLayer::_XMenuSprite->isVisible());
    // Folding lasts 0.2 s, which is 12 steps of 1/60 s. After 11 the buttons still exist and
    // isUnfolded() still holds; the twelfth removes them. Other tests wait seconds(0.2f) for the
    // same reason.
    steps(11);
    EXPECT_TRUE(menu->isUnfolded());  // still flying home
    steps(1);
    EXPECT_FALSE(menu->isUnfolded());
    for (const Where& w : unfolded) EXPECT_EQ(w.button.get(), nullptr) << w.picture;
    // Left over are the two looks of the menu button and the map button.
    EXPECT_EQ(menu->getChildrenCount(), 3u);
}

// On their way home the four buttons pass over the menu button: they take no touch then, a
// close request is not one, and the menu button unfolds the menu anew.
TEST_F(MenuTest, FoldingButtonsTakeNoTouch) {
    MenuLayer* menu = open(HOUSE_SPA);
    unfold();
    // Remembered because a refresh tap that got through would replace the running scene.
    engine::Scene* running = director()->getRunningScene();
    ASSERT_TRUE(tapOn(MenuLayer::_XMenuSprite));
    // Three steps are 0.05 s, a quarter of the way through the 0.2 s fold.
    steps(3);
    ASSERT_TRUE(menu->isFolding());
    // While folding, isOpen() is already false although isUnfolded() stays true until the buttons
    // are gone. Code that asks whether the menu can be used needs isOpen().
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(tapOn(MenuLayer::refreshMenuSprite));
    Touch elsewhere(next++, Vec2(700, 500));
    // The second argument is the close request. The last two are the partner and map flags,
    // written out here as the spa has them: no partner, but a map.
    EXPECT_FALSE(menu->menuButton(&elsewhere, true, false, true));
    EXPECT_EQ(director()->getRunningScene(), running);

    ASSERT_TRUE(tapOn(MenuLayer::XMenuSprite));
    EXPECT_TRUE(menu->isOpen());
    // Runs well past the moment the interrupted fold would have ended. Its ending must not remove
    // the new buttons or mark the menu folded.
    seconds(1.f);
    ASSERT_NE(MenuLayer::homeMenuSprite.get(), nullptr);
    EXPECT_TRUE(menu->isOpen());
}

TEST_F(MenuTest, ATouchOnNoButtonIsNotTaken) {
    MenuLayer* menu = open(HOUSE_SPA);
    EXPECT_FALSE(tap({700, 500}));
    EXPECT_FALSE(menu->isUnfolded());
    EXPECT_EQ(effectsPlayed("buttonup.mp3"), 0);
}

TEST_F(MenuTest, TheSoundButtonSwitchesBothVolumesAndItsPicture) {
    MenuLayer* menu = open(HOUSE_STREET);
    unfold();
    // The picture is swapped on the same sprite spot, so the position is noted to show that the
    // swap does not move it.
    Vec2 at = MenuLayer::soundMenuSprite->getPosition();
    ASSERT_TRUE(tapOn(MenuLayer::soundMenuSprite));
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0.f);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.f);
    EXPECT_FALSE(StartScene::isSound);
    EXPECT_EQ(MenuLayer::soundMenuSprite->getPictureName(), "anniu6.png");
    EXPECT_EQ(MenuLayer::soundMenuSprite->getPosition(), at);
    // Pressing the sound button also folds the menu, so it has to be unfolded again for the second
    // press.
    seconds(0.2f);
    EXPECT_FALSE(menu->isUnfolded());

    unfold();
    // The buttons are made anew on unfolding, and the picture follows the current sound state:
    // still "anniu6.png" while muted.
    EXPECT_EQ(MenuLayer::soundMenuSprite->getPictureName(), "anniu6.png");
    ASSERT_TRUE(tapOn(MenuLayer::soundMenuSprite));
    EXPECT_FLOAT_EQ(audio->musicVolume(), 1.f);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 1.f);
    EXPECT_TRUE(StartScene::isSound);
    EXPECT_EQ(MenuLayer::soundMenuSprite->getPictureName(), "anniu5.png");
}

struct RestartCase {
    int house;
    bool outfitKept;
};

TEST_F(MenuTest, RestartRebuildsTheHouseAndResetsTheOutfitExceptOnTheShowStage) {
    const RestartCase cases[] = {
        {HOUSE_MAKEUP, false}, {HOUSE_SPA, false}, {HOUSE_DRESSUP, false}, {HOUSE_SHOW, true}};
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(c.house);
        open(c.house);
        steps(1);
        dressUp(3, 6);
        // A running loop gives the later check for empty loopEffects() something to prove.
        GameSoundManager::getInstance()->playLoopEffect("mianmo.mp3", true);
        // Kept for comparing addresses only; the restart puts another host in its place.
        GameScene* before = host;
        unfold();
        ASSERT_TRUE(tapOn(MenuLayer::refreshMenuSprite));
        steps(1);

        GameScene* after = GameScene::gameScene.get();
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, before);
        // The host is a child of the scene that runs, not the scene itself, hence the parent.
        EXPECT_EQ(director()->getRunningScene(), after->getParent());
        EXPECT_EQ(GameScene::_houseIndex, c.house);
        // open() passed false, so true can only come from the restart. The newest entry in builds
        // shows that the room was handed the flag too.
        EXPECT_TRUE(GameScene::isrefresh);
        EXPECT_TRUE(builds.back().isrefresh);
        EXPECT_TRUE(GameSoundManager::getInstance()->loopEffects().empty());
        GameData* data = GameData::getInstance();
        if (c.outfitKept) {
            EXPECT_EQ(data->getHairIndex(), 3);
            EXPECT_EQ(data->getDressIndex(), 6);
            EXPECT_EQ(data->getearringIndex(), 3);
        } else {
            EXPECT_EQ(data->getearringIndex(), 0);
            EXPECT_EQ(data->getNecklaceIndex(), 0);
            EXPECT_EQ(data->getHairIndex(), 5);
            EXPECT_EQ(data->getShouPenHuaIndex(), 0);
            EXPECT_EQ(data->getDressIndex(), 2);
            EXPECT_EQ(data->getShoseIndex(), 12);
        }
        // GameData is a singleton, so an outfit kept by the show stage would otherwise outlive
        // this loop.
        data->resetToDefaults();
    }
}

TEST_F(MenuTest, HomeGoesToTheTitleAndResetsTheOutfitButNotTheUnlocks) {
    open(HOUSE_DRESSUP);
    dressUp(8, 9);
    // An unlock is set beside the outfit because leaving for the title must clear one and keep the
    // other.
    GameData::getInstance()->hairADVector[2] = true;
    GameSoundManager::getInstance()->playLoopEffect("penshui.mp3", true);
    unfold();
    ASSERT_TRUE(tapOn(MenuLayer::homeMenuSprite));
    steps(1);

    engine::Scene* running = director()->getRunningScene();
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<StartScene*>(running->getChildren()[0]), nullptr);
    EXPECT_TRUE(StartScene::_isNoStart);
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->getHairIndex(), 5);
    EXPECT_EQ(data->getDressIndex(), 2);
    EXPECT_EQ(data->getShoseIndex(), 12);
    EXPECT_EQ(data->getearringIndex(), 0);
    EXPECT_TRUE(data->hairADVector[2]);
    EXPECT_TRUE(GameSoundManager::getInstance()->loopEffects().empty());
    EXPECT_EQ(effectsPlayed("buttonup.mp3"), 2);
}

TEST_F(MenuTest, UnderABannerTheWholeMenuSitsLower) {
    // Set before open(), so that the menu is laid out with the offset.
    GameScene::menuOffY = -120.f;
    MenuLayer* menu = open(HOUSE_SPA);
    EXPECT_FLOAT_EQ(menu->getPositionY(), -120.f);
    // The button is hit where it is drawn, not where it would be without the banner.
    EXPECT_FALSE(tap({40, 989}));
    // The button is 50 high and now centred at 869, so it covers 844 to 894 and the tap at 989
    // misses it.
    EXPECT_TRUE(tap({40, 989 - 120}));
    EXPECT_TRUE(menu->isUnfolded());
}

TEST_F(MenuTest, AToolRoomsLeftoverTouchFoldsAnOpenMenu) {
    MenuLayer* menu = open(HOUSE_SPA);
    auto* room = static_cast<GameDropMediator*>(host->getChildByTag(1113));
    Touch away(1, {700, 500});
    EXPECT_FALSE(room->setMenuLayerTouch(menu, &away));  // folded: tested like any touch

    Touch onMenu(2, {40, 989});
    EXPECT_TRUE(room->setMenuLayerTouch(menu, &onMenu));
    EXPECT_TRUE(menu->isUnfolded());
    seconds(1.f);
    EXPECT_TRUE(room->setMenuLayerTouch(menu, &away));  // unfolded: folds and is taken
    seconds(0.2f);
    EXPECT_FALSE(menu->isUnfolded());
    // Without a menu there is nothing to take the touch, so the room may go on with it.
    EXPECT_FALSE(room->setMenuLayerTouch(nullptr, &away));
}

TEST_F(MenuTest, TheMapButtonLoadsTheStreetAndTheMakeUpRoomCapturesTheFaceFirst) {
    std::vector<int> capturedIn;
    // The stub notes the house at the time of the call, which shows that the capture runs while
    // the old house is still current.
    RoomRegistry::links().decodePrintScreenFace = [&] {
        capturedIn.push_back(GameScene::_houseIndex);
        // The capture comes before the loading picture.
        EXPECT_EQ(GameScene::gameScene->getChildrenCount(), 5u);
    };
    for (int house : {HOUSE_SPA, HOUSE_MAKEUP, HOUSE_DRESSUP}) {
        SCOPED_TRACE(house);
        open(house);
        // The map is a corner button, so it is tapped without unfolding the menu.
        ASSERT_TRUE(tapOn(MenuLayer::backMenuSprite));
        EXPECT_FALSE(host->isReady());
        seconds(0.2f);
        EXPECT_EQ(GameScene::_houseIndex, HOUSE_STREET);
        // Unlike a restart, going to the street keeps the same host and changes the room within
        // it.
        EXPECT_EQ(GameScene::gameScene.get(), host);
        EXPECT_EQ(MenuLayer::backMenuSprite.get(), nullptr);  // the street has no map
    }
    EXPECT_EQ(capturedIn, std::vector<int>{HOUSE_MAKEUP});
}

TEST_F(MenuTest, PhotoPlaysItsSoundAndPutsTheScreenBesideTheHost) {
    MenuLayer* menu = open(HOUSE_SPA);
    unfold();
    // Tapped before this test installs createPrintScreen: the press still plays its sound and
    // folds the menu.
    ASSERT_TRUE(tapOn(MenuLayer::photoMenuSprite));
    EXPECT_EQ(effectsPlayed("takephotos.mp3"), 1);
    seconds(0.2f);
    EXPECT_FALSE(menu->isUnfolded());

    RoomRegistry::links().createPrintScreen = [] {
        Node* screen = engine::Layer::create();
        screen->setName("photo");
        return screen;
    };
    unfold();
    ASSERT_TRUE(tapOn(MenuLayer::photoMenuSprite));
    engine::Scene* running = director()->getRunningScene();
    // The screen is added within the tap, without a clock step, as a sibling after the host and
    // not as its child.
    ASSERT_EQ(running->getChildrenCount(), 2u);
    EXPECT_EQ(running->getChildren()[0], host);
    EXPECT_EQ(running->getChildren()[1]->getName(), "photo");
}

// The dress-up room's category panel: a button and its selected look per category.
class DressUpPanelTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        panel = engine::Node::create();
        // Gives the child order that child(i) relies on: 0 and 1 are the button and look of tag 1,
        // 2 and 3 those of tag 2. The widths differ (100 and 120) so that each node's hiding
        // place, x = -width, can be told apart. Tag 2 starts as the selected category.
        for (int tag : {1, 2}) {
            Node* button = engine::Node::create();
            button->setName("dressbutton");
            button->setTag(tag);
            button->setContentSize({100, 40});
            button->setPosition(52, 100.f * tag);
            panel->addChild(button);
            Node* selected = engine::Node::create();
            selected->setName("dressbutton_click");
            selected->setTag(tag);
            selected->setContentSize({120, 40});
            selected->setPosition(52, 100.f * tag);
            selected->setVisible(tag == 2);
            panel->addChild(selected);
        }
        // Saved before the links are replaced and put back first in TearDown(), since the new ones
        // capture this fixture and must not be called after it is gone.
        saved = RoomRegistry::links();
        RoomRegistry::links().dressUpButtonPanel = [this] { return panel.get(); };
        RoomRegistry::links().dressUpOpenCategory = [this] { return openCategory; };
        open(HOUSE_DRESSUP);
        host->getChildByTag(1113)->addChild(panel.get());
    }
    void TearDown() override {
        RoomRegistry::links() = saved;
        MenuTest::TearDown();
    }
    Node* child(int i) { return panel->getChildren().at(i); }
    engine::RefPtr<Node> panel;
    // The category whose list the tray shows.
    Node* openCategory = nullptr;
    RoomLinks saved;
};

TEST_F(DressUpPanelTest, TheCategoryButtonsMakeWayAndComeBackOneAfterTheOther) {
    // A long move towards x = 300 is under way when the menu opens. If it were not stopped, it
    // would pull the button back into view.
    child(0)->runAction(engine::MoveTo::create(5.f, Vec2(300, 100)));
    unfold();
    EXPECT_FLOAT_EQ(child(0)->getPositionX(), -100.f);  // its own move was stopped
    EXPECT_FLOAT_EQ(child(1)->getPositionX(), -120.f);
    EXPECT_FALSE(child(1)->isVisible());  // selected looks go out of sight hidden
    EXPECT_FALSE(child(3)->isVisible());
    EXPECT_TRUE(child(0)->isVisible());  // buttons keep theirs

    // The open category is given as its button; the look to show is the one with the same tag,
    // child(3).
    openCategory = child(2);
    ASSERT_TRUE(tapOn(MenuLayer::_XMenuSprite));
    EXPECT_FALSE(child(1)->isVisible());  // the open category's look comes back
    EXPECT_TRUE(child(3)->isVisible());
    // The open category's button stays hidden because its selected look stands in the same place.
    EXPECT_FALSE(child(2)->isVisible());
    EXPECT_TRUE(child(0)->isVisible());
    EXPECT_FLOAT_EQ(child(0)->getPositionX(), -100.f);
    seconds(0.6f);  // tag 1 arrives after 0.6 s, tag 2 after 1.2 s
    EXPECT_EQ(child(0)->getPosition(), Vec2(52, 100));
    EXPECT_EQ(child(0)->getNumberOfRunningActions(), 0u);
    // After 36 steps tag 1 has landed and has no action left, while tag 2 is still on its way.
    EXPECT_EQ(child(2)->getNumberOfRunningActions(), 1u);
    seconds(0.6f);
    EXPECT_EQ(child(2)->getPosition(), Vec2(52, 200));
    // A look travels with its button, so both of tag 2 arrive together.
    EXPECT_EQ(child(3)->getPosition(), Vec2(52, 200));
}

// The show stage's partner: P is the figure, B the boy inside it.
class PartnerTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        figure = engine::Node::create();
        boy = engine::Node::create();
        boy->setName("boy_show_banniang");
        // Starts mirrored, so the entrance has to turn him to scale 1 for the later check to pass.
        boy->setScaleX(-1.f);
        figure->addChild(boy.get());
        closedEyes = engine::Node::create();
        closedEyes->setName("biyan_boy_banniang");
        boy->addChild(closedEyes.get());
        figure->setVisible(false);
        RoomLinks& links = RoomRegistry::links();
        // The menu is handed the figure alone and reaches the boy through it: the figure is shown
        // and hidden, the boy inside it moves.
        links.showBoyLayout = [this] { return figure.get(); };
        links.showManBiyan = [this] {
            ++blinks;
            closedEyes->setVisible(true);
        };
        links.showManZhengyan = [this] { closedEyes->setVisible(false); };
        open(HOUSE_SHOW);
        host->getChildByTag(1113)->addChild(figure.get());
    }
    engine::RefPtr<Node> figure, boy, closedEyes;
    int blinks = 0;
};

TEST_F(PartnerTest, ThePartnerWalksOnBlinksAndWalksOff) {
    MenuLayer* menu = host->getMenuLayer();
    ASSERT_TRUE(tapOn(MenuLayer::_backMenuSprite));
    EXPECT_TRUE(menu->partnerMoving);
    EXPECT_TRUE(figure->isVisible());
    // Positions are in the figure's space: he starts at x = 1000 and walks left to 500.
    EXPECT_EQ(boy->getPosition(), Vec2(1000, 489));
    EXPECT_FLOAT_EQ(boy->getScaleX(), 1.f);

    // A second tap while he walks only presses the button.
    seconds(1.f);
    Vec2 walking = boy->getPosition();
    ASSERT_TRUE(tapOn(MenuLayer::_backMenuSprite));
    EXPECT_EQ(effectsPlayed("buttonup.mp3"), 2);
    // Had the second tap started the walk anew, he would be back at x = 1000.
    EXPECT_EQ(boy->getPosition(), walking);

    // Together with the second already waited this makes 3.3 s, the moment he arrives. The partner
    // button's looks swap then, not at the tap.
    seconds(2.3f);  // 0.3 s wait and 3 s walk
    EXPECT_EQ(boy->getPosition(), Vec2(500, 489));
    EXPECT_FALSE(menu->partnerMoving);
    EXPECT_TRUE(MenuLayer::manMenuSprite->isVisible());
    EXPECT_FALSE(MenuLayer::_backMenuSprite->isVisible());

    // He blinks 3.5 s into each 3.6 s round: closed for 0.1 s.
    EXPECT_EQ(blinks, 0);
    // 3.3 s + 0.3 s passes the blink at 3.5 s, so the count goes from 0 to 1.
    seconds(0.3f);  // 3.6 s since he was called
    EXPECT_EQ(blinks, 1);

    // Closed by hand, so that open eyes after the tap prove that walking off opens them even in
    // the middle of a blink.
    closedEyes->setVisible(true);
    ASSERT_TRUE(tapOn(MenuLayer::manMenuSprite));
    EXPECT_TRUE(menu->partnerMoving);
    EXPECT_FALSE(closedEyes->isVisible());
    EXPECT_EQ(figure->getNumberOfRunningActions(), 0u);  // no more blinking
    seconds(0.5f);
    EXPECT_EQ(boy->getPosition(), Vec2(1000, 489));
    EXPECT_FALSE(menu->partnerMoving);
    EXPECT_FALSE(MenuLayer::manMenuSprite->isVisible());
    EXPECT_TRUE(MenuLayer::_backMenuSprite->isVisible());
}

TEST_F(PartnerTest, WithoutTheShowStageThePartnerButtonOnlyPresses) {
    // Replaced after the host was built, which works because the link is looked up when the button
    // is tapped.
    RoomRegistry::links().showBoyLayout = [] { return static_cast<Node*>(nullptr); };
    MenuLayer* menu = host->getMenuLayer();
    // The touch still counts as taken and plays its sound, but with no figure no walk begins and
    // partnerMoving stays false.
    ASSERT_TRUE(tapOn(MenuLayer::_backMenuSprite));
    EXPECT_FALSE(menu->partnerMoving);
    EXPECT_EQ(effectsPlayed("buttonup.mp3"), 1);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(MenuLayer::_backMenuSprite->getScale(), 0.9f);
    EXPECT_FALSE(figure->isVisible());
}

}  // namespace
