// The make-up room's flow: the intro, page dots and page turns, taps, holds and swipes, the hint
// jumps of boxes, the back key.
#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "framework/DrawImageManager.h"
#include "framework/MenuLayer.h"
#include "game/makeup/MakeUpFixture.h"
#include "services/GameData.h"

namespace makeuptest {
namespace {

using engine::Node;
using engine::Vec2;

// enterRoom(false) hands the room over with its intro still running, while the tests that call
// enterRoom() begin with the strip at rest. The waits of 2.8 s and 0.3 s add up to 3.1 s, so they
// stand on either side of the three-second mark; if one changes, the other has to follow.
TEST_F(MakeUpTest, TheIntroSlidesTheDeskInAndRefusesDeskTouchesForThreeSeconds) {
    enterRoom(false);
    ASSERT_NE(room(), nullptr);
    Node* strip = MakeUpMediator::_node.get();
    ASSERT_NE(strip, nullptr);
    // Pages are 768 units wide, so the tenth lies at -9 * 768 = -6912. A position below -6000
    // means the slide has hardly left it.
    EXPECT_LT(strip->getPositionX(), -6000.f) << "the tenth page is in view at first";
    EXPECT_FALSE(room()->deskReady);

    seconds(2.8f);
    EXPECT_LT(strip->getPositionX(), 0.f);
    // Still sliding: a tap on the desk does nothing.
    Node* pencil = desk("eyebrow_pencil2");
    Vec2 atPencil = centre(pencil);
    tap(atPencil);
    // Target and sound are checked together, so a refused tap must neither pick a tool nor play
    // the jump.
    EXPECT_EQ(room()->getClickTargetNode(), nullptr);
    EXPECT_EQ(effectCount("jump.mp3"), 0);

    seconds(0.3f);
    EXPECT_FLOAT_EQ(strip->getPositionX(), 0.f);
    EXPECT_TRUE(room()->deskReady);
    // The pencil's centre is worked out again because the strip has moved since atPencil was
    // taken; the old point would now miss it.
    tap(centre(pencil));
    EXPECT_EQ(room()->getClickTargetNode(), pencil) << "the tool jumps";
    EXPECT_EQ(effectCount("jump.mp3"), 1);
}

TEST_F(MakeUpTest, TenDotsShowTheCurrentPageInGrey) {
    enterRoom();
    Node* dots = room()->pageDots.get();
    ASSERT_NE(dots, nullptr);
    ASSERT_EQ(dots->getChildrenCount(), 10u);
    // Collects the index of every grey dot, so that comparing with a one-element list also proves
    // that the other nine are not grey.
    auto greyAt = [&] {
        std::vector<int> grey;
        for (size_t i = 0; i < dots->getChildren().size(); ++i)
            if (dots->getChildren()[i]->getColor() == engine::Color3B(166, 166, 166))
                grey.push_back(static_cast<int>(i));
        return grey;
    };
    EXPECT_EQ(greyAt(), std::vector<int>{0});
    // A row centred at the bottom edge: half the row on each side of the window's middle.
    EXPECT_NEAR(dots->getPositionX() + dots->getContentSize().width * 0.5f, 768.f, 0.01f);

    nextPage();
    // Page indexes run downwards from 0, which makes the strip's place pageIndex * 768 and the
    // grey dot's index -pageIndex. Here that gives -1, -768 and dot 1.
    EXPECT_EQ(room()->pageIndex, -1);
    EXPECT_FLOAT_EQ(MakeUpMediator::_node.get()->getPositionX(), -768.f);
    EXPECT_EQ(greyAt(), std::vector<int>{1});
}

TEST_F(MakeUpTest, TheStripFollowsTheFingerOnlyPast150Points) {
    enterRoom();
    Node* strip = MakeUpMediator::_node.get();
    Vec2 start = world(600, 40);
    down(start);
    // The threshold itself still counts as no drag: at exactly 150 points the strip has not moved.
    move(start + Vec2(-150, 0));
    EXPECT_FLOAT_EQ(strip->getPositionX(), 0.f);
    move(start + Vec2(-170, 0));
    // 20 window points past the threshold, in the strip's units (the layout is scaled by 2).
    EXPECT_FLOAT_EQ(strip->getPositionX(), -10.f);
    // 370 - 150 leaves 220 window points, which are 110 strip units. That is the smallest pull to
    // the left that turns a page, so the release below tests the limit itself.
    move(start + Vec2(-370, 0));
    EXPECT_FLOAT_EQ(strip->getPositionX(), -110.f);
    up(start + Vec2(-370, 0));
    // The strip needs a moment after the release to glide to its page, so the position is read
    // only after this wait.
    seconds(0.3f);
    EXPECT_FLOAT_EQ(strip->getPositionX(), -768.f) << "110 units turn the page";
    EXPECT_TRUE(room()->pageChanged);
}

TEST_F(MakeUpTest, ATapMakesAToolJumpAndAHoldTakesIt) {
    enterRoom();
    Node* brush = desk("eye_shadow_brush2");
    // A tool's shadow is a separate node that carries the tool's name with an underscore in front.
    // It is hidden while the tool is off the desk, so each stage below checks both nodes.
    Node* shadow = desk("_eye_shadow_brush2");
    const Vec2 home = brush->getPosition();

    tap(centre(brush));
    EXPECT_EQ(effectCount("jump.mp3"), 1);
    EXPECT_EQ(room()->getDropTargetNode(), nullptr) << "a tap does not take the tool";
    EXPECT_EQ(room()->getDragSprite(), nullptr);
    EXPECT_FALSE(shadow->isVisible());
    seconds(0.3f);
    EXPECT_GT(brush->getPositionY(), home.y) << "in the air";
    // The centre is taken anew so that the tap lands on the brush in mid-air. The sound count
    // staying at 1 then shows a refused touch and not a miss.
    tap(centre(desk("eye_shadow_brush2")));
    EXPECT_EQ(effectCount("jump.mp3"), 1) << "touches wait for the jump";
    // Together with the 0.3 s above this makes 0.65 s, by which time the jump is over: the brush
    // is back at its height, the shadow shows and the click target is cleared.
    seconds(0.35f);
    EXPECT_FLOAT_EQ(brush->getPositionY(), home.y);
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_EQ(room()->getClickTargetNode(), nullptr);

    // A hold, unlike the tap, makes the brush the drop target and creates a drag sprite in its
    // place. The desk's own brush is therefore hidden, and drawing is switched on until the finger
    // lifts.
    hold(centre(brush));
    EXPECT_EQ(room()->getDropTargetNode(), brush);
    ASSERT_NE(room()->getDragSprite(), nullptr);
    EXPECT_FALSE(brush->isVisible());
    EXPECT_FALSE(shadow->isVisible());
    EXPECT_TRUE(DrawImageManager::getInstance()->isDrawing());
    // Let go off the tool's place: it flies home and shows again, its shadow 0.3 s later.
    up(centre(brush) + Vec2(0, 300));
    EXPECT_FALSE(DrawImageManager::getInstance()->isDrawing());
    seconds(0.32f);
    EXPECT_TRUE(brush->isVisible());
    EXPECT_EQ(room()->getDropTargetNode(), nullptr);
    EXPECT_TRUE(shadow->isVisible());
}

TEST_F(MakeUpTest, ASidewaysDragFromAToolTurnsThePageInsteadOfTakingIt) {
    enterRoom();
    Node* brush = desk("blush_brush12");
    Vec2 p = centre(brush);
    down(p);
    // Five moves of 100 points go 500 to the left and hardly change the height. Past the threshold
    // that leaves 350 points, or 175 strip units, well over the 110 that turn a page.
    for (int i = 1; i <= 5; ++i) move(p + Vec2(-100.f * i, -1));
    // The finger stays down on the tool for ten more steps, and even then the drag must not become
    // a hold.
    steps(10);
    EXPECT_EQ(room()->getDropTargetNode(), nullptr);
    up(p + Vec2(-500, -1));
    seconds(0.3f);
    EXPECT_EQ(room()->pageIndex, -1);
    EXPECT_TRUE(brush->isVisible());
}

struct SwipeCase {
    const char* item;
    bool taken;
};

TEST_F(MakeUpTest, AnUpwardSwipeTakesToolsAndTheEyelinerPencilButNoBox) {
    const SwipeCase cases[] = {{"eyeliner_pencil1", true},
                               {"lipstick3", true},
                               {"eye_shadow_box2", false},
                               {"3browbrush_pink", false},
                               {"eyebox_makeup", false}};
    enterRoom();
    for (const SwipeCase& c : cases) {
        // The room is entered once for all cases, so the page turned here stays turned for the
        // rows after lipstick3. The order of the table therefore matters when a row is added.
        if (std::string(c.item) == "lipstick3") nextPage();
        Node* item = desk(c.item);
        ASSERT_NE(item, nullptr) << c.item;
        Vec2 p = centre(item);
        down(p);
        // 60 points up against 10 sideways makes this an upward swipe; y grows upwards.
        move(p + Vec2(10, 60));
        // The comparison with the item itself covers both outcomes: a taken tool must be the drop
        // target, and a box must not be.
        EXPECT_EQ(room()->getDropTargetNode() == item, c.taken) << c.item;
        EXPECT_EQ(room()->swipePicked, c.taken) << c.item;
        up(p + Vec2(10, 60));
        // Leaves time for the item to settle, so that no click target is carried into the next
        // case.
        seconds(1.f);
        EXPECT_EQ(room()->getClickTargetNode(), nullptr) << c.item;
    }
    // The flag was set by the first case and is still set after the other four.
    EXPECT_TRUE(room()->eyelinerDragged) << "the pencil was taken up";
}

TEST_F(MakeUpTest, BoxesMakeTheirBrushesJump) {
    enterRoom();
    struct Case {
        const char* box;
        const char* brush;
        int jumpSounds;  // the lash box plays one of its own as well
    };
    const Case cases[] = {{"eye_shadow_box2", "eye_shadow_brush2", 1},
                          {"blush_box12", "blush_brush12", 1},
                          {"3browbrush_pink", "browbrush3", 2}};
    for (const Case& c : cases) {
        // Sounds add up over the whole test, so each case counts only what its own tap added.
        const int before = effectCount("jump.mp3");
        Node* brush = desk(c.brush);
        tap(centre(desk(c.box)));
        // The target is the brush and not the box that was tapped: 3browbrush_pink, for instance,
        // picks browbrush3, the brush with the same number.
        EXPECT_EQ(room()->getClickTargetNode(), brush) << c.box;
        EXPECT_FALSE(desk(std::string("_") + c.brush)->isVisible()) << c.box;
        EXPECT_EQ(effectCount("jump.mp3") - before, c.jumpSounds) << c.box;
        EXPECT_EQ(desk(c.box)->getColor(), engine::Color3B(166, 166, 166)) << "the box lights up";
        seconds(0.65f);
        EXPECT_TRUE(desk(std::string("_") + c.brush)->isVisible()) << c.box;
        EXPECT_EQ(room()->getClickTargetNode(), nullptr) << c.box;
        // A further second keeps the cases apart, so the next box is tapped in a room at rest.
        seconds(1.f);
    }
}

TEST_F(MakeUpTest, TheEyelinerBottleJumpsWithoutSound) {
    enterRoom();
    Node* bottle = desk("eyeliner_bottle1");
    tap(centre(bottle));
    EXPECT_EQ(room()->getClickTargetNode(), bottle);
    EXPECT_EQ(effectCount("jump.mp3"), 0);
}

TEST_F(MakeUpTest, TheBackKeyAsksForTheExitAlert) {
    enterRoom();
    // A full key stroke is sent, press and release, and must lead to exactly one message. The room
    // has to survive it, since the key only asks.
    director()->getEventDispatcher()->keyPressed(engine::KeyCode::Back);
    director()->getEventDispatcher()->keyReleased(engine::KeyCode::Back);
    EXPECT_EQ(host->count("showMessage"), 1u);
    EXPECT_NE(room(), nullptr);
}

TEST_F(MakeUpTest, StartUpDressesTheGirlFromTheStoreAndAsksForTheAdvertisements) {
    // The index is stored before the room is entered, because the girl is dressed while the room
    // starts up. Hair is not set here, so hair5 comes from the stored default.
    GameData::getInstance()->setNecklaceIndex(3);
    enterRoom(false);
    EXPECT_EQ(girl("hair_makeup")->getPictureName(), "hair5_makeup.png");
    EXPECT_EQ(girl("earring_makeup")->getPictureName(), "touming.png") << "earrings 0: as laid out";
    EXPECT_EQ(girl("necklace_makeup")->getPictureName(), "necklace3_makeup.png");
    EXPECT_EQ(host->count("showAdmobJNI"), 1u);
    EXPECT_EQ(host->count("showAdmobInterstitialAdJNI"), 1u);
}

}  // namespace
}  // namespace makeuptest

namespace makeuptest {
namespace {

// Looks for the text anywhere inside a line, so callers need not know what else the log writes
// around it.
bool logged(const std::string& part) {
    for (const std::string& line : engine::logLines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(MakeUpTest, MissingScenePartsAreNamedInTheLogAndTheirStepsSkipped) {
    // A girl without a face and a desk without its page strip.
    writeFile("makeup.csb",
              R"({"format": "salon-scene", "version": 1, "root": {"kind": "node", "name": "Scene",
                  "size": [768, 1024], "children": [{"kind": "sprite", "name": "hair_makeup",
                  "picture": "hair1_makeup.png", "position": [384, 950]}]}})");
    // Both layouts have to be written before enterRoom, which builds the room from them. This one
    // keeps a desk picture but no "page" node, which leaves the intro nothing to slide.
    writeFile("makeup_ui.csb",
              R"({"format": "salon-scene", "version": 1, "root": {"kind": "node", "name": "Scene",
                  "size": [768, 1024], "children": [{"kind": "sprite", "name": "zhuomian1_makeup",
                  "picture": "desk.png", "position": [384, 180]}]}})");
    enterRoom();
    ASSERT_NE(room(), nullptr);
    EXPECT_TRUE(room()->deskReady) << "nothing to slide: the desk is ready";
    EXPECT_TRUE(logged("\"makeup_ui.csb\" has no \"page\" strip"));
    EXPECT_TRUE(logged("no layer \"blush_kongbai\" below \"face_kongbai_makeup\""));
    EXPECT_TRUE(logged("no \"eye_shadow_brush4\" on \"page4\""));
    EXPECT_EQ(girl("hair_makeup")->getPictureName(), "hair5_makeup.png") << "the rest is dressed";

    // A touch on the bare desk must pass without harm although there is no strip and no tool to
    // find.
    tap(world(300, 100));
    seconds(1.f);
    ASSERT_NE(MenuLayer::backMenuSprite.get(), nullptr);
    tap(centre(MenuLayer::backMenuSprite.get()));
    // With no face to capture nothing is stored, yet the tap on the map button carries on to the
    // street.
    EXPECT_EQ(GameData::getInstance()->getMakeUpRender(), nullptr);
    EXPECT_TRUE(
        logged("no \"face_kongbai_makeup\" in the girl's layout; the face is not captured"));
    seconds(0.3f);
    EXPECT_EQ(GameScene::_houseIndex, HOUSE_STREET) << "the map button still leaves";
}

}  // namespace
}  // namespace makeuptest
