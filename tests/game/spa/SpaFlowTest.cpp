// The spa's flow as a child plays it: the intro, the page dots, taking tools by holding or
// pulling up, swiping and snapping pages, taps and hops, bottles, shadows, the hint arrow, the
// back key, and a room that always takes the next touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "framework/DrawImageManager.h"
#include "framework/GameOther.h"
#include "game/spa/SpaFixture.h"
#include "rooms/spa/SpaItems.h"
#include "shell/GameMain.h"

namespace {

using engine::Node;
using engine::Vec2;
using spatest::SpaTest;

TEST_F(SpaTest, EnteringBuildsTheDeskOnTheFifthPageAndSlidesToTheFirstInThreeSeconds) {
    enterSpa();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getParent()->getChildByTag(TAG_ROOM_LAYER), room);
    EXPECT_EQ(room->getReaderUINode(), GameMain::gameMainInstance->getUINode());
    ASSERT_NE(ButtonMediator::_node.get(), nullptr);
    EXPECT_EQ(ButtonMediator::_node->getName(), "page");
    EXPECT_EQ(room->getPageMaxNum(), 5);
    EXPECT_EQ(room->pageCount, 5);
    // The fifth page's start: -4 x 768.
    EXPECT_FLOAT_EQ(ButtonMediator::_node->getPositionX(), -3072.f);

    // Five dots on the bottom edge, the first page's grey.
    ASSERT_NE(room->pageDots.get(), nullptr);
    const auto& dots = room->pageDots->getChildren();
    ASSERT_EQ(dots.size(), 5u);
    for (size_t i = 0; i < dots.size(); ++i)
        EXPECT_EQ(dots[i]->getColor(),
                  i == 0 ? engine::Color3B(166, 166, 166) : engine::Color3B(255, 255, 255))
            << i;
    // Scale 0.5 + small scale x 7 / 15 and a row centred on the window.
    EXPECT_NEAR(dots[0]->getScale(), 0.5f + 7.f / 15.f, 1e-5);
    // The row is exactly as wide as its five scaled dots, with no gaps, so centring it leaves
    // equal margins on the 768 wide window.
    const float rowWidth = room->pageDots->getContentSize().width;
    EXPECT_NEAR(room->pageDots->getPositionX(), (768.f - rowWidth) * 0.5f, 1e-3);
    EXPECT_NEAR(rowWidth, 5.f * dots[0]->getContentSize().width * dots[0]->getScale(), 1e-3);

    // Halfway through the slide the strip is halfway home; the advertisements come at 0.5 s.
    seconds(0.25f);
    EXPECT_EQ(hostCalls("showAdmobJNI"), 0u);
    seconds(0.3f);
    EXPECT_EQ(hostCalls("showAdmobJNI"), 1u);
    EXPECT_EQ(hostCalls("showChartBoostJNI"), 1u);
    seconds(0.95f);
    // The strip covers 3072 points in 3 s, about 17 a step, so a tolerance of 8 is roughly half a
    // step.
    EXPECT_NEAR(ButtonMediator::_node->getPositionX(), -1536.f, 8.f);
    seconds(1.5f);
    steps(1);
    EXPECT_FLOAT_EQ(ButtonMediator::_node->getPositionX(), 0.f);
    EXPECT_TRUE(room->deskReady);
    EXPECT_EQ(room->pageIndex, 0);
}

TEST_F(SpaTest, ARestartHandsTheRefreshRequestToTheRoom) {
    enterSpa(false);
    EXPECT_FALSE(room->refreshOnEnter);
    steps(1);
    // Builds a second room over the first; enterSpa reads the instance again, so `room` is the new
    // one when the flag is checked.
    enterSpa(true);
    EXPECT_TRUE(room->refreshOnEnter);
    EXPECT_EQ(room->pageIndex, 0);
}

TEST_F(SpaTest, WithoutItsSceneFilesTheSpaOpensEmptyAndTheMenuStillWorks) {
    // The missing files are logged, and TearDown would otherwise report those lines as failures.
    logMayComplain = true;
    // SetUp has already pointed the cache at the real art, so the switch has to come before the
    // room is built.
    engine::TextureCache::instance().removeAll();
    engine::TextureCache::instance().setAssetRoot(assets);  // the fixture's empty folder
    // The menu button still needs a picture of some size to be touched, and the empty folder has
    // none.
    writeColourPicture("anniu3.png", 60, 50, engine::Color4B(128, 128, 128, 255));
    enterSpa();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->deskNode.get(), nullptr);
    EXPECT_EQ(room->getReaderUINode(), nullptr);
    EXPECT_TRUE(room->deskReady) << "nothing to slide in, nothing to wait for";
    const Vec2 menu = MenuLayer::XMenuSprite->getPosition();
    down(menu);
    up(menu);
    EXPECT_NE(MenuLayer::homeMenuSprite.get(), nullptr);
    // A touch where the desk would be, then a second of running: the room has to get through both
    // without a desk node.
    down(Vec2(384.f, 200.f));
    up(Vec2(384.f, 200.f));
    seconds(1.f);
    // One cause, one line: the reader's message must be there and the room's own message about the
    // same failure must not.
    const auto& lines = engine::logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "mask_ui.csb: cannot open file"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(),
                        "ButtonMediator: \"mask_ui.csb\" did not load; the spa has no desk"),
              lines.end())
        << "the reader's line is the only one";
}

TEST_F(SpaTest, TheIntroRefusesEveryTouchForThreeSecondsButNotTheBackKey) {
    enterSpa();
    const std::string tool = "spone1_mask";
    // 2.8 s plus the 0.15 s hold ends at 2.95 s, just inside the intro, so the refusal is tested
    // as late as possible.
    seconds(2.8f);
    holdAt(centreOf(desk(tool)));
    EXPECT_EQ(room->getClickTargetNode(), nullptr);
    EXPECT_EQ(room->getDropTargetNode(), nullptr);
    up(finger);
    // The key goes through the same dispatcher as touches but must get past the intro's lock, seen
    // as one showMessage call on the host.
    director()->getEventDispatcher()->keyPressed(engine::KeyCode::Back);
    director()->getEventDispatcher()->keyReleased(engine::KeyCode::Back);
    EXPECT_EQ(hostCalls("showMessage"), 1u);

    // Brings the clock to 3.15 s. The same hold on the same tool now succeeds, so the earlier
    // refusal was down to the intro alone.
    seconds(0.2f);
    steps(1);
    ASSERT_TRUE(room->deskReady);
    holdAt(centreOf(desk(tool)));
    ASSERT_NE(room->getDropTargetNode(), nullptr);
    EXPECT_EQ(room->getDropTargetNode()->getName(), tool);
}

TEST_F(SpaTest, AStillFingerTakesTheToolAfterATenthOfASecond) {
    enterReadySpa();
    Node* tool = desk("puff3_mask");
    Node* shadow = desk("_puff3_mask");
    down(centreOf(tool));
    EXPECT_EQ(room->getClickTargetNode(), tool);
    // Five steps are 0.083 s and two more make 0.117 s, so the pair brackets the 0.1 s hold time.
    steps(5);
    EXPECT_EQ(room->getDropTargetNode(), nullptr) << "taken before 0.1 s";
    steps(2);
    EXPECT_EQ(room->getDropTargetNode(), tool);
    EXPECT_FALSE(tool->isVisible());
    EXPECT_FALSE(shadow->isVisible());
    ASSERT_NE(room->getDragSprite(), nullptr);
    EXPECT_EQ(room->getDragSprite()->getName(), "puff3_mask");
    // The hold timer must be gone once it has fired, or it would go on running while the tool is
    // in the hand.
    EXPECT_FALSE(room->isScheduled(ButtonMediator::kHoldTimerKey));

    // Released: the icon flies home in 0.3 s, then the tool and 0.3 s later its shadow. A
    // touch during the flight is refused.
    move(finger + Vec2(0.f, 200.f));
    steps(1);
    up(finger);
    // 10 steps are 0.17 s, in mid-flight; 10 more make 0.33 s, just past landing. The 0.35 s after
    // that brings the total to 0.68 s, past the shadow's return at 0.6 s.
    steps(10);
    EXPECT_FALSE(tool->isVisible());
    down(centreOf(desk("brush2_mask")));
    EXPECT_EQ(room->getClickTargetNode(), nullptr);
    up(finger);
    steps(10);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(room->getDropTargetNode(), nullptr);
    EXPECT_EQ(room->getClickTargetNode(), nullptr);
    seconds(0.35f);
    EXPECT_TRUE(shadow->isVisible());
}

// One finger movement made a step after touch begin, before the hold timer can fire.
struct EarlyMove {
    const char* name;
    Vec2 by;
    bool taken;  // whether the tool is in the hand 0.15 s after touch begin
};

// A movement along a single axis leaves the hold running, even 30 points of it. One that goes
// sideways and down at once gives the touch to the desk, though it drops just 4 points.
const EarlyMove kEarlyMoves[] = {
    {"sidewaysAndDownSwipesTheDesk", {30.f, -4.f}, false},
    {"purelySidewaysStillHolds", {30.f, 0.f}, true},
    {"purelyDownStillHolds", {0.f, -30.f}, true},
    {"upwardsPullsTheToolUp", {8.f, 60.f}, true},
};

class SpaEarlyMoveTest : public SpaTest, public ::testing::WithParamInterface<EarlyMove> {};

TEST_P(SpaEarlyMoveTest, AFingerThatMovesAtOnceSwipesUnlessItStaysOnOneAxisOrPullsUp) {
    enterReadySpa();
    Node* tool = desk("brush2_mask");
    const Vec2 start = centreOf(tool);
    down(start);
    steps(1);
    move(start + GetParam().by);
    // With the step before the move this makes 9 steps, 0.15 s, so a hold that was not called off
    // has fired by now.
    steps(8);
    // Compares two truth values, so a tool taken against the table fails just as one not taken
    // does.
    EXPECT_EQ(room->getDropTargetNode() == tool, GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(Moves, SpaEarlyMoveTest, ::testing::ValuesIn(kEarlyMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpaTest, APullUpTakesTheToolAtOnceButNeverABottle) {
    enterReadySpa();
    Node* tool = desk("shower2_mask");
    down(centreOf(tool));
    // No step runs between touch begin and this move, so the hold timer cannot have taken the
    // tool: the pull alone did.
    move(centreOf(tool) + Vec2(10.f, 51.f));
    EXPECT_EQ(room->getDropTargetNode(), tool) << "a pull-up needs no hold";
    release(finger);
    // With release this waits 0.9 s, enough for the tool and its shadow to be back before the
    // bottle is touched.
    seconds(0.5f);

    Node* bottle = desk("bottle1_mask");
    down(centreOf(bottle));
    EXPECT_EQ(room->getClickTargetNode(), bottle);
    move(centreOf(bottle) + Vec2(0.f, 80.f));
    // Ten steps also outlast the hold time, so the bottle resists both the pull and the hold.
    steps(10);
    EXPECT_EQ(room->getDropTargetNode(), nullptr);
    up(finger);
    steps(1);
    EXPECT_EQ(room->getClickTargetNode(), nullptr);
}

// A swipe along the desk from one page, and the page it must settle on. Pages count down from 0 to
// -4, as in pageIndex.
struct Swipe {
    const char* name;
    int fromPage;
    float by;  // finger travel, + right
    int toPage;
};

// The pairs close in on the turning distance: between 100 and 110 points to the next page, between
// 114 and 116 back to the one before. The last two swipe beyond either end, where there is no page
// to turn to.
const Swipe kSwipes[] = {
    {"leftBy110TurnsToTheNextPage", 0, -110.f, -1}, {"leftBy100SnapsBack", 0, -100.f, 0},
    {"rightBy116TurnsBack", -1, 116.f, 0},          {"rightBy114StaysOnThePage", -1, 114.f, -1},
    {"beforeTheFirstPageSpringsBack", 0, 150.f, 0}, {"pastTheFifthPageSpringsBack", -4, -300.f, -4},
};

class SpaSwipeTest : public SpaTest, public ::testing::WithParamInterface<Swipe> {};

TEST_P(SpaSwipeTest, TheStripFollowsTheFingerAndSnapsToAPageStart) {
    const Swipe& s = GetParam();
    enterReadySpa();
    showPage(s.fromPage);
    const float startX = ButtonMediator::_node->getPositionX();
    const Vec2 from = emptyDeskSpot();
    down(from);
    slide(from, from + Vec2(s.by, 0.f), 4);
    // The strip follows one to one even past the ends: from the fifth page it goes from -3072 to
    // -3372 before springing back.
    EXPECT_FLOAT_EQ(ButtonMediator::_node->getPositionX(), startX + s.by) << "follows the finger";
    up(finger);
    // 13 steps are about 0.22 s, by which time the strip must stand exactly on a page start.
    steps(13);
    EXPECT_EQ(room->pageIndex, s.toPage);
    EXPECT_FLOAT_EQ(ButtonMediator::_node->getPositionX(), s.toPage * 768.f);
    // pageChanged tells a real turn from a snap back, so a swipe that returns to its own page must
    // leave it false.
    EXPECT_EQ(room->pageChanged, s.toPage != s.fromPage);
    const auto& dots = room->pageDots->getChildren();
    // Dots count upwards while pages count down: page -1 lights dots[1].
    EXPECT_EQ(dots[-s.toPage]->getColor(), engine::Color3B(166, 166, 166));
}

INSTANTIATE_TEST_SUITE_P(Swipes, SpaSwipeTest, ::testing::ValuesIn(kSwipes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpaTest, TurningThePageWipesTheMask) {
    enterReadySpa();
    takeTool("spone1_mask");
    Node* canvas = face("mianmo_kongbai");
    const Vec2 target = centreOf(canvas);
    // The target is where the sponge's tip must act, not the finger, so fingerFor takes the tip's
    // offset off. The tool must already be in the hand, as the offset comes from its drag icon.
    move(fingerFor(target, &SpaToolTips::maskSponge));
    steps(1);
    // The sponge has to leave the hand before showPage starts a touch of its own.
    release(finger);
    // Proves that there was paint at this point; without it the zero after the page turn would
    // mean nothing.
    EXPECT_GT(canvasPixel("mianmo_kongbai.png", canvas, target)[3], 0) << "no mask was painted";
    showPage(-1);
    EXPECT_EQ(canvasPixel("mianmo_kongbai.png", canvas, target)[3], 0) << "the page turn kept it";
}

TEST_F(SpaTest, ATapMakesAHopToolJumpOnceAndTheRoomWaitsForIt) {
    enterReadySpa();
    Node* tool = desk("spone1_mask");
    Node* shadow = desk("_spone1_mask");
    const float y = tool->getPositionY();
    tap(centreOf(tool));
    EXPECT_EQ(effectsPlayed("jump.mp3"), 1);
    EXPECT_FALSE(shadow->isVisible());
    // 18 steps are 0.3 s, the top of the hop.
    steps(18);
    EXPECT_NEAR(tool->getPositionY(), y + 10.f, 0.5f) << "the hop peaks at 10";
    // Touches are refused while it hops.
    holdAt(centreOf(desk("brush2_mask")));
    EXPECT_EQ(room->getDropTargetNode(), nullptr);
    up(finger);
    seconds(0.4f);
    EXPECT_FLOAT_EQ(tool->getPositionY(), y);
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_EQ(room->getClickTargetNode(), nullptr);
    holdAt(centreOf(desk("brush2_mask")));
    EXPECT_EQ(room->getDropTargetNode(), desk("brush2_mask"));
}

TEST_F(SpaTest, ATapOnABottleLightsItUpAndItsPartnerHops) {
    enterReadySpa();
    Node* bottle = desk("bottle1_mask");
    // A bottle's partner sits on the same page, with a tag 2 higher than the bottle's own.
    Node* partner = bottle->getParent()->getChildByTag(bottle->getTag() + 2);
    ASSERT_NE(partner, nullptr);
    const float y = partner->getPositionY();
    tap(centreOf(bottle));
    EXPECT_EQ(bottle->getColor(), engine::Color3B(166, 166, 166));
    // The bottle stays the click target while its partner hops, and is let go when its colour
    // returns to white.
    EXPECT_EQ(room->getClickTargetNode(), bottle);
    steps(18);
    EXPECT_GT(partner->getPositionY(), y + 5.f);
    seconds(1.f);
    EXPECT_EQ(bottle->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(room->getClickTargetNode(), nullptr);
    EXPECT_EQ(effectsPlayed("jump.mp3"), 1);
}

TEST_F(SpaTest, ATapOnAnItemThatIsNoHopToolHopsItAndFreesTheRoom) {
    enterReadySpa();
    // Tools and stickers from the desk, each on whichever page pageOf finds it.
    for (const char* name : {"shower2_mask", "steamer3_mask", "bitiehe_JQ", "shuangyanpi_1_JQ"}) {
        SCOPED_TRACE(name);
        showPage(pageOf(name));
        Node* item = desk(name);
        const float y = item->getPositionY();
        tap(centreOf(item));
        steps(18);
        EXPECT_GT(item->getPositionY(), y + 5.f);
        // 0.9 s after the lift the item must be back on the desk with its shadow, and both targets
        // cleared, or the next round's page swipe would meet a busy room.
        seconds(0.6f);
        EXPECT_EQ(room->getClickTargetNode(), nullptr);
        EXPECT_EQ(room->getDropTargetNode(), nullptr);
        EXPECT_TRUE(item->isVisible());
        EXPECT_TRUE(desk(std::string("_") + name)->isVisible());
    }
    // The sticker's touch started its guide and closed the eyes; the tap ended both.
    EXPECT_FALSE(face("_shuangyanpitie_xuxian_sqj")->isVisible());
    EXPECT_FALSE(face("_bitie_xuxian_sqj")->isVisible());
    EXPECT_FALSE(face("biyan_mask")->isVisible());
}

TEST_F(SpaTest, HoldingAndLettingGoInPlaceEndsWithTheRoomFree) {
    enterReadySpa();
    for (const char* name : {"shower2_mask", "spone1_mask"}) {  // no hop tool, hop tool
        SCOPED_TRACE(name);
        Node* tool = desk(name);
        holdAt(centreOf(tool));
        ASSERT_EQ(room->getDropTargetNode(), tool);
        up(finger);
        // One second covers the 0.3 s flight and the shadow's return 0.3 s later, for either kind
        // of tool.
        seconds(1.f);
        EXPECT_EQ(room->getDropTargetNode(), nullptr);
        EXPECT_EQ(room->getClickTargetNode(), nullptr);
        EXPECT_TRUE(tool->isVisible());
        EXPECT_TRUE(desk(std::string("_") + name)->isVisible());
    }
}

TEST_F(SpaTest, ATapOnTheDeskRemovesTheHintArrowAndTheLipSwabShowsIt) {
    enterReadySpa();
    showPage(pageOf("mianbang_JQ"));
    // The arrow comes with touch begin; no step runs before it is checked.
    down(centreOf(desk("mianbang_JQ")));
    ASSERT_NE(GameOther::arrowSprite.get(), nullptr);
    EXPECT_EQ(GameOther::arrowSprite->getParent(), room);
    // Pointing at the lip spot from below (world point through the lips' group).
    Node* spot = face("zhi_lxy");
    // The spot's position is in its parent's space, so it is the parent that converts it to a
    // world point.
    const Vec2 at = spot->getParent()->convertToWorldSpace(spot->getPosition());
    const engine::Size arrow = GameOther::arrowSprite->getContentSize();
    // For a spot at x 400 and an arrow 60 wide this gives 445.
    EXPECT_FLOAT_EQ(GameOther::arrowSprite->getPositionX(), at.x + arrow.width - 15.f);
    EXPECT_FLOAT_EQ(GameOther::arrowSprite->getRotation(), 225.f);
    up(finger);
    seconds(0.8f);
    ASSERT_NE(GameOther::arrowSprite.get(), nullptr) << "the hop of a hop-less swab keeps it";
    tap(emptyDeskSpot());
    EXPECT_EQ(GameOther::arrowSprite.get(), nullptr);
    EXPECT_EQ(room->getClickTargetNode(), nullptr);

    // A spot already cleaned shows no arrow.
    spot->setVisible(false);
    down(centreOf(desk("mianbang_JQ")));
    EXPECT_EQ(GameOther::arrowSprite.get(), nullptr);
    up(finger);
}

TEST_F(SpaTest, ATouchOnAShadowOrBesideTheDeskIsNotTheRoomsAndTheMenuStillWorks) {
    enterReadySpa();
    // A shadow moved out from under its tool: a touch on it is declined.
    Node* shadow = desk("_shower1_mask");
    shadow->setPositionY(shadow->getPositionY() - 30.f);
    const Vec2 onShadow = centreOf(shadow);
    // Checks the test's own setup: had the point still been on the tool, the touch would rightly
    // have been accepted.
    ASSERT_FALSE(GameOther::getIsClickNode(desk("shower1_mask"), onShadow));
    down(onShadow);
    EXPECT_EQ(room->getClickTargetNode(), nullptr);
    up(onShadow);
    steps(1);
    EXPECT_EQ(room->getClickTargetNode(), nullptr);

    // The menu button at the top left.
    down(MenuLayer::XMenuSprite->getPosition());
    up(MenuLayer::XMenuSprite->getPosition());
    EXPECT_NE(MenuLayer::homeMenuSprite.get(), nullptr) << "the menu did not unfold";
    // A tool touched while the menu is open folds it.
    holdAt(centreOf(desk("brush2_mask")));
    EXPECT_EQ(room->getDropTargetNode(), desk("brush2_mask"));
    seconds(0.3f);
    EXPECT_EQ(MenuLayer::homeMenuSprite.get(), nullptr);
    release(finger);
}

TEST_F(SpaTest, ACancelledTouchEndsLikeALiftedFinger) {
    enterReadySpa();
    Node* tool = desk("brush2_mask");
    holdAt(centreOf(tool));
    // Far from the tool's place, so the cancel has to send the icon home as a lift would.
    move(finger + Vec2(0.f, 250.f));
    steps(1);
    cancel(finger);
    seconds(0.8f);
    EXPECT_EQ(room->getDropTargetNode(), nullptr);
    EXPECT_EQ(room->getClickTargetNode(), nullptr);
    EXPECT_TRUE(tool->isVisible());
    // A cancel that left a target set would show here, as the room would refuse this hold.
    holdAt(centreOf(desk("puff3_mask")));
    EXPECT_EQ(room->getDropTargetNode(), desk("puff3_mask"));
}

// A child taps everything on every page, each tap followed by a hold on another tool: the
// room must take every one of those holds, and the last tool ends in the hand.
TEST_F(SpaTest, TheRoomNeverLocks) {
    enterReadySpa();
    Node* strip = ButtonMediator::_node.get();
    std::string last;
    int holds = 0;
    for (int p = 0; p < 5; ++p) {
        showPage(-p);
        // Children of the strip stand in page order, so child p is the page with index -p.
        Node* page = strip->getChildren()[p];
        std::vector<std::string> items, tools;
        for (Node* item : page->getChildren()) {
            const std::string& n = item->getName();
            // Names with a leading underscore are the shadows. Bottles go into `items` alone: they
            // are tapped, but cannot be held.
            if (n.empty() || n[0] == '_') continue;
            items.push_back(n);
            if (!SpaItems::isBottle(n)) tools.push_back(n);
        }
        // With two tools or more, there is another one to hold when the tapped item is itself a
        // tool.
        ASSERT_GE(tools.size(), 2u) << page->getName();
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(page->getName() + " " + items[i]);
            Node* item = desk(items[i]);
            if (!item->isVisible()) continue;  // lying on the face
            tap(centreOf(item));
            // Long enough for a hop, or a bottle's partner, to finish, so a refused hold means a
            // lock and not a room still busy.
            seconds(1.2f);
            // Hold another tool that is on the desk.
            std::string other;
            // The last match wins: the page's last visible tool other than the tapped item.
            for (const std::string& t : tools)
                if (t != items[i] && desk(t)->isVisible()) other = t;
            ASSERT_FALSE(other.empty());
            holdAt(centreOf(desk(other)));
            ASSERT_NE(room->getDropTargetNode(), nullptr) << "the room took no tool";
            EXPECT_EQ(room->getDropTargetNode()->getName(), other);
            ++holds;
            last = other;
            const bool lastOne = p == 4 && i + 1 == items.size();
            // Leaves the finger down, so the last tool is still in the hand for the checks after
            // the loops.
            if (lastOne) break;
            up(finger);
            seconds(1.2f);
        }
    }
    // Hidden items are skipped, so this makes sure that the loops really tested enough holds.
    EXPECT_GE(holds, 20);
    ASSERT_NE(room->getDropTargetNode(), nullptr);
    EXPECT_EQ(room->getDropTargetNode()->getName(), last);
    EXPECT_NE(room->getDragSprite(), nullptr);
}

TEST_F(SpaTest, ReenteringStartsOnTheFirstPageWithACleanFace) {
    enterReadySpa();
    takeTool("brush2_mask");
    Node* canvas = face("mianmo_kongbai");
    const Vec2 target = centreOf(canvas);
    move(fingerFor(target, &SpaToolTips::maskBrush));
    steps(1);
    release(finger);
    ASSERT_GT(canvasPixel("mianmo_kongbai.png", canvas, target)[3], 0);
    // Leaves the room on the third page, so that starting again on page 0 is a real change.
    showPage(-2);

    GameScene::setLoading(GameScene::gameScene.get(), HOUSE_SPA);
    seconds(0.3f);
    // The reload builds a new room, so the old pointer, and the canvas node looked up through it,
    // must be fetched again.
    room = ButtonMediator::buttonMediatorInstance.get();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->pageIndex, 0);
    // 0.3 s after the reload the new intro is still running.
    EXPECT_FALSE(room->deskReady);
    canvas = face("mianmo_kongbai");
    // The canvas picture is found by file name through a shared manager and not through the room,
    // so a new room does not by itself prove it blank.
    EXPECT_EQ(canvasPixel("mianmo_kongbai.png", canvas, centreOf(canvas))[3], 0);
}

}  // namespace
