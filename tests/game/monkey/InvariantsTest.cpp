// The fast-fingers monkey's invariants (app/Invariants.h) on the real rooms and art: each holds in
// a room at rest, and each catches the state it guards, made here by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/Invariants.h"
#include "app/Monkey.h"
#include "app/Runner.h"
#include "app/ScreenDoors.h"
#include "app/ScreenQuery.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Frontend.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "framework/GameOther.h"
#include "framework/MenuLayer.h"
#include "game/RealRoomsFixture.h"
#include "rooms/dressup/DressUpMediator.h"
#include "rooms/makeup/MakeUpMediator.h"
#include "rooms/spa/ButtonMediator.h"
#include "services/ADManager.h"
#include "services/GameData.h"
#include "shell/StartScene.h"

namespace {

using engine::Node;
using engine::Vec2;
using runner::InvariantWatch;

class Invariants : public hosttest::RealRoomsTest {
  protected:
    void SetUp() override {
        RealRoomsTest::SetUp();
        ADManager::_isRewardCacheDone = false;
        ADManager::rewardCount = 0;
    }
    void TearDown() override {
        ADManager::_isRewardCacheDone = false;
        ADManager::rewardCount = 0;
        RealRoomsTest::TearDown();
    }

    // A room host for the house, its intro over.
    GameScene* open(int house) {
        GameScene* host = runHost(house, false);
        seconds(4.f);
        return host;
    }

    // One finger phase (world point), seen by the watch first, as the monkey delivers it.
    void touch(InvariantWatch& watch, InvariantWatch::Phase phase, Vec2 at) {
        watch.beforeTouch(0, phase, at);
        engine::EventDispatcher* input = director()->getEventDispatcher();
        if (phase == InvariantWatch::Phase::Began)
            input->touchBegan(0, at);
        else
            input->touchEnded(0, at);
    }
    void tap(InvariantWatch& watch, Vec2 at) {
        touch(watch, InvariantWatch::Phase::Began, at);
        steps(2);
        touch(watch, InvariantWatch::Phase::Ended, at);
    }
    static Vec2 centreOf(Node* node) {
        engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    // Unfolds the menu and lets its buttons arrive.
    void unfoldMenu(InvariantWatch& watch) {
        tap(watch, centreOf(MenuLayer::XMenuSprite.get()));
        seconds(1.5f);
        ASSERT_NE(MenuLayer::homeMenuSprite.get(), nullptr);
    }

    // The first breach's invariant, or "" when every check held.
    static std::string broken(InvariantWatch& watch) {
        std::optional<runner::Breach> breach = watch.check();
        return breach ? breach->invariant : std::string();
    }

    // The first item on a desk page that has a shadow.
    static Node* toolWithShadow(Node* strip) {
        for (Node* page : strip->getChildren())
            for (Node* item : page->getChildren())
                if (!item->getName().empty() && item->getName()[0] != '_' &&
                    page->getChildByName("_" + item->getName()))
                    return item;
        return nullptr;
    }
    static Node* dressButton(const char* name, int nth) {
        DressUpMediator* room = DressUpMediator::dressupMediatorInstance.get();
        int seen = 0;
        for (Node* child : room->buttonPanel->getChildren())
            if (child->getName() == name && seen++ == nth) return child;
        return nullptr;
    }
};

TEST_F(Invariants, EveryCheckHoldsInEachRoomAtRest) {
    for (int house : {HOUSE_STREET, HOUSE_SPA, HOUSE_MAKEUP, HOUSE_DRESSUP, HOUSE_SHOW}) {
        SCOPED_TRACE(runner::houseName(house));
        open(house);
        InvariantWatch watch;
        EXPECT_EQ(broken(watch), "");
        steps(30);
        EXPECT_EQ(broken(watch), "");
        const auto& checked = watch.checksByInvariant();
        for (const char* always :
             {runner::invariant::kDoors, runner::invariant::kOneBuild, runner::invariant::kOutfit,
              runner::invariant::kFoldedMenu, runner::invariant::kRewardLocks})
            EXPECT_EQ(checked.count(always), 1u) << always;
        const bool desk = house == HOUSE_SPA || house == HOUSE_MAKEUP;
        EXPECT_EQ(checked.count(runner::invariant::kDeskPage), desk ? 1u : 0u);
        EXPECT_EQ(checked.count(runner::invariant::kDeskTools), desk ? 1u : 0u);
        EXPECT_EQ(checked.count(runner::invariant::kDressHighlight),
                  house == HOUSE_DRESSUP ? 1u : 0u);
    }
}

// States the game never allows, made by hand in a room at rest; each must be caught by its own
// invariant (and by no earlier one).
TEST_F(Invariants, EachCatchesTheStateItGuards) {
    struct Case {
        const char* what;
        int house;
        std::function<void()> breakIt;
        const char* invariant;
    };
    const Case cases[] = {
        {"a second room controller on the host", HOUSE_STREET,
         [] {
             Node* extra = Node::create();
             GameScene::gameScene->addChild(extra, 0, TAG_ROOM_LAYER);
         },
         runner::invariant::kOneBuild},
        {"the hair changed with no list tap", HOUSE_STREET,
         [] { GameData::getInstance()->setHairIndex(7); }, runner::invariant::kOutfit},
        {"two categories highlighted", HOUSE_DRESSUP,
         [] {
             dressButton("dressbutton_click", 0)->setVisible(true);
             dressButton("dressbutton_click", 1)->setVisible(true);
         },
         runner::invariant::kDressHighlight},
        {"a highlighted category with the tray out", HOUSE_DRESSUP,
         [] { dressButton("dressbutton_click", 2)->setVisible(true); },
         runner::invariant::kDressHighlight},
        {"the spa strip between two pages", HOUSE_SPA,
         [] { ButtonMediator::_node->setPositionX(-200.f); }, runner::invariant::kDeskPage},
        {"the make-up strip off by a point", HOUSE_MAKEUP,
         [] { MakeUpMediator::_node->setPositionX(-768.f - 1.f); }, runner::invariant::kDeskPage},
        {"a make-up tool left hidden", HOUSE_MAKEUP,
         [] { toolWithShadow(MakeUpMediator::_node.get())->setVisible(false); },
         runner::invariant::kDeskTools},
        {"a spa tool's shadow left hidden", HOUSE_SPA,
         [] {
             Node* tool = toolWithShadow(ButtonMediator::_node.get());
             tool->getParent()->getChildByName("_" + tool->getName())->setVisible(false);
         },
         runner::invariant::kDeskTools},
        {"the home button on a folded menu", HOUSE_STREET,
         [] {
             GameScene::gameScene->getMenuLayer()->addChild(engine::Sprite::create("anniu10.png"));
         },
         runner::invariant::kFoldedMenu},
        {"a lock with no video ready", HOUSE_MAKEUP,
         [] {
             engine::Sprite* lock = engine::Sprite::create("getfree.png");
             lock->setName("RewardLock");
             toolWithShadow(MakeUpMediator::_node.get())->addChild(lock);
         },
         runner::invariant::kRewardLocks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.house);
        InvariantWatch watch;
        ASSERT_EQ(broken(watch), "");
        c.breakIt();
        EXPECT_EQ(broken(watch), c.invariant);
    }
}

TEST_F(Invariants, TheExceptionsTheGameAllowsAreNotCaught) {
    // A lemon slice on the girl's eyes leaves the desk without it and its shadow.
    open(HOUSE_SPA);
    {
        InvariantWatch watch;
        Node* lemon = GameOther::seekNodeByName(ButtonMediator::_node.get(), "lemon1_mask");
        ASSERT_NE(lemon, nullptr);
        lemon->setVisible(false);
        if (Node* shadow = lemon->getParent()->getChildByName("_lemon1_mask"))
            shadow->setVisible(false);
        EXPECT_EQ(broken(watch), "");
    }
    // The strip between pages while it still moves is no rest.
    {
        InvariantWatch watch;
        ButtonMediator::_node->setPositionX(-300.f);
        ButtonMediator::_node->runAction(
            engine::MoveTo::create(0.2f, Vec2(0.f, ButtonMediator::_node->getPositionY())));
        EXPECT_EQ(broken(watch), "");
        seconds(0.5f);
        EXPECT_EQ(broken(watch), "");
    }
    // Locks while the host's last report was "ready".
    open(HOUSE_MAKEUP);
    {
        InvariantWatch watch;
        ADManager::_isRewardCacheDone = true;
        engine::Sprite* lock = engine::Sprite::create("getfree.png");
        lock->setName("RewardLock");
        toolWithShadow(MakeUpMediator::_node.get())->addChild(lock);
        EXPECT_EQ(broken(watch), "");
    }
}

TEST_F(Invariants, TheScreenChangesOnlyThroughADoor) {
    // Home with no tap on it.
    open(HOUSE_STREET);
    {
        InvariantWatch watch;
        director()->replaceScene(StartScene::createScene(true));
        steps(2);
        EXPECT_EQ(broken(watch), runner::invariant::kDoors);
    }
    // Home tapped on the unfolded menu: the title, and the outfit back at the defaults.
    open(HOUSE_DRESSUP);
    {
        GameData::getInstance()->setDressIndex(7);
        InvariantWatch watch;
        unfoldMenu(watch);
        tap(watch, centreOf(MenuLayer::homeMenuSprite.get()));
        steps(2);
        ASSERT_EQ(runner::baseScreenName(), "title");
        EXPECT_EQ(broken(watch), "");
    }
    // The room host rebuilt for the spa with no marker tapped.
    open(HOUSE_STREET);
    {
        InvariantWatch watch;
        GameScene::setLoading(GameScene::gameScene.get(), HOUSE_SPA);
        seconds(0.5f);
        EXPECT_EQ(broken(watch), runner::invariant::kDoors);
    }
}

TEST_F(Invariants, AFoldingButtonIsNoDoor) {
    open(HOUSE_SPA);
    InvariantWatch watch;
    unfoldMenu(watch);
    const Vec2 home = centreOf(MenuLayer::homeMenuSprite.get());
    ASSERT_TRUE(runner::doorUnder(home, true).has_value());
    EXPECT_EQ(runner::doorUnder(home, true)->door, runner::Door::Home);
    // The menu button folds the menu; its buttons fly home for 0.2 s.
    tap(watch, centreOf(MenuLayer::_XMenuSprite.get()));
    ASSERT_NE(MenuLayer::homeMenuSprite.get(), nullptr);
    EXPECT_FALSE(runner::doorUnder(centreOf(MenuLayer::homeMenuSprite.get()), true).has_value());
    EXPECT_FALSE(runner::doorUnder(centreOf(MenuLayer::refreshMenuSprite.get()), true).has_value());
}

TEST_F(Invariants, EveryRebuildNeedsATouchOfItsOwn) {
    open(HOUSE_STREET);
    InvariantWatch watch;
    GameScene::gameScene->replaceLayer();
    EXPECT_EQ(broken(watch), "");  // one build, the first the watch saw
    watch.beforeTouch(0, InvariantWatch::Phase::Began, Vec2(5, 5));
    watch.beforeTouch(0, InvariantWatch::Phase::Ended, Vec2(5, 5));
    GameScene::gameScene->replaceLayer();
    EXPECT_EQ(broken(watch), "");  // a touch came between
    GameScene::gameScene->replaceLayer();
    EXPECT_EQ(broken(watch), runner::invariant::kOneBuild);
}

TEST_F(Invariants, TheOutfitChangesThroughAListTapThatDressesHer) {
    open(HOUSE_DRESSUP);
    DressUpMediator* room = DressUpMediator::dressupMediatorInstance.get();
    ASSERT_NE(room, nullptr);
    InvariantWatch watch;
    // As a hair cell does: "liftbutton.mp3", the picture on the girl, the index in the state.
    room->dressUp(nullptr, "hair_dressup", "hair%d_dressup.png", 4, true);
    GameData::getInstance()->setHairIndex(4);
    EXPECT_EQ(broken(watch), "");
    // A bouquet chosen as the room is left, and the same room built again at once (the map
    // button, then its marker): the new room leaves the bouquet off, as on every entry.
    room->dressUp(nullptr, "penghua_dressup", "penghua%d_dressup.png", 4, true);
    GameData::getInstance()->setShouPenHuaIndex(4);
    watch.beforeTouch(0, InvariantWatch::Phase::Began, Vec2(5, 5));
    watch.beforeTouch(0, InvariantWatch::Phase::Ended, Vec2(5, 5));
    GameScene::gameScene->replaceLayer();
    EXPECT_EQ(broken(watch), "");
    // The state alone, the girl left as she was.
    GameData::getInstance()->setDressIndex(9);
    EXPECT_EQ(broken(watch), runner::invariant::kOutfit);
}

// The run stops at the first broken invariant with one line naming the seed, the event, the
// invariant and the dump, and leaves the dump and a replay script where the line says.
TEST_F(Invariants, TheMonkeyStopsAtTheFirstBrokenInvariantAndLeavesItsDump) {
    open(HOUSE_STREET);
    GameScene::gameScene->addChild(Node::create(), 0, TAG_EFFECT_LAYER);  // a layer too many
    engine::HeadlessFrontend frontend;
    runner::Runner runner(frontend, runner::RunnerOptions{});
    runner::MonkeyOptions options;
    options.events = 50;
    options.seed = 3;
    options.fastFingers = true;
    options.dumpDir = assets + "/breach";
    runner::MonkeySummary summary = runner::runMonkey(runner, options);
    ASSERT_TRUE(summary.broken) << summary.text();
    EXPECT_EQ(summary.events, 1);
    const std::string base = options.dumpDir + "/fast-fingers-seed-3-event-1";
    EXPECT_EQ(summary.breachLine.rfind("fast-fingers: seed 3, event 1, invariant one-build: ", 0),
              0u)
        << summary.breachLine;
    EXPECT_NE(summary.breachLine.find("tagged 1115"), std::string::npos) << summary.breachLine;
    EXPECT_NE(summary.breachLine.find("; dump " + base + ".json; script " + base + ".script"),
              std::string::npos)
        << summary.breachLine;
    EXPECT_TRUE(std::filesystem::exists(base + ".json"));
    std::ifstream script(base + ".script");
    std::string first;
    std::getline(script, first);
    EXPECT_NE(first.find("--seed 3"), std::string::npos) << first;
}

}  // namespace
