// The dress-up room: its start-up, the category buttons and the tray, the lists and dressing,
// the reward badges, the face, blinking and the menu's hand-off of the panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/ParticleSystem.h"
#include "framework/ListMediator.h"
#include "game/dressup/DressFixture.h"
#include "rooms/dressup/DressUpMediator.h"
#include "services/GameData.h"
#include "shell/GameMain.h"

namespace {

using dresstest::DressTest;
using engine::Node;
using engine::Vec2;

// The helpers address the panel by child position k, which is odd for a button (1, 3, ... 11) and
// also serves as the type of the list it opens. Cells count from 0, while pictures and stored
// indices count from 1.
class DressUpTest : public DressTest {
  protected:
    // Opens the room and lets every button arrive (the last one, tag 6, takes 3.6 s).
    DressUpMediator* openRoom() {
        open(HOUSE_DRESSUP);
        DressUpMediator* r = room<DressUpMediator>();
        // An EXPECT, because gtest's ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_NE(r, nullptr);
        seconds(3.7f);
        return r;
    }
    // The category button at child position k of the panel.
    Node* button(DressUpMediator* r, int k) {
        // Child 0 is the list area, so tag t sits at k = 2t - 1: tag 4, the dresses, is k = 7.
        Node* panel = r->buttonPanel.get();
        return panel ? panel->getChildren().at(k) : nullptr;
    }
    // The layout puts each clicked look right after its button.
    Node* clickedLook(DressUpMediator* r, int k) { return button(r, k + 1); }
    // Presses the button of list k and lets the tray and the list's slide settle.
    void openList(DressUpMediator* r, int k) {
        tap(centreOf(button(r, k)));
        seconds(0.6f);
    }
    // The girl's outfit node in the room's layout.
    engine::Sprite* outfit(const char* name) {
        // The girl belongs to the main scene's UI node and not to the room layer, so she is looked
        // up there; the room must be open first.
        Node* girl =
            GameMain::gameMainInstance->getUINode()->getChildByName("girl_kongbai_dressup");
        return dynamic_cast<engine::Sprite*>(girl->getChildByName(name));
    }
    ListMediator* shownList(DressUpMediator* r) {
        // The open list hangs under the tray's area with tag 100. With no list there the lookup
        // finds nothing and the result is null.
        Node* area = r->trayNode->getChildByName("quyu_dressup");
        return dynamic_cast<ListMediator*>(area->getChildByTag(100));
    }
    // Reads the game state's array, not the node tree, so cells scrolled out of view can be
    // reached as well. The array belongs to the list opened last.
    Node* cell(int i) { return GameData::getInstance()->listIcons.at(i).get(); }
    // Tag 121 marks the reward badge on a cell.
    bool badged(int i) { return cell(i)->getChildByTag(121) != nullptr; }
    // Returns the indices in ascending order, so tests can compare the whole vector at once.
    std::vector<int> badgedCells() {
        std::vector<int> out;
        for (size_t i = 0; i < GameData::getInstance()->listIcons.size(); ++i)
            if (badged(static_cast<int>(i))) out.push_back(static_cast<int>(i));
        return out;
    }
};

TEST_F(DressUpTest, StartUpLaysOutTheRoomAndDressesTheGirlFromTheStore) {
    GameData* data = GameData::getInstance();
    // Set before the room opens, since the room dresses the girl from the stored indices while it
    // starts.
    data->setearringIndex(4);
    data->setShouPenHuaIndex(3);
    open(HOUSE_DRESSUP);
    DressUpMediator* r = room<DressUpMediator>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(DressUpMediator::dressupMediatorInstance.get(), r);
    ASSERT_NE(r->buttonPanel.get(), nullptr);
    ASSERT_NE(r->trayNode.get(), nullptr);
    // 384 is half the window's width; the tray's list area begins at 560, so this shift puts it at
    // 944, past the edge at 768.
    EXPECT_EQ(r->trayNode->getPositionX(), 384.f) << "the tray waits beyond the right edge";
    EXPECT_FALSE(r->trayIn);
    EXPECT_EQ(r->listTouchArea->getName(), "quyu_dressup");
    EXPECT_EQ(r->trayArrow->getName(), "5jiantou_dressup");
    // Every third cell, counted from 0: the 10 hair cells end at 8, the 12 dress or shoe cells at
    // 11.
    EXPECT_EQ(r->lockedHairCells, (std::vector<int>{2, 5, 8}));
    EXPECT_EQ(r->lockedOutfitCells, (std::vector<int>{2, 5, 8, 11}));

    // Hair 5, dress 2 and shoes 12 come from the store's launch values; only the earring and the
    // bouquet were set above.
    EXPECT_EQ(outfit("hair_dressup")->getPictureName(), "hair5_dressup.png");
    EXPECT_EQ(outfit("dress_dressup")->getPictureName(), "dress2_dressup.png");
    EXPECT_EQ(outfit("shoes_dressup")->getPictureName(), "shoes12_dressup.png");
    EXPECT_EQ(outfit("earring_dressup")->getPictureName(), "earring4_dressup.png");
    // Index 0 stands for nothing chosen, so the layout's own picture stays.
    EXPECT_EQ(outfit("necklace_dressup")->getPictureName(), "layout_outfit.png") << "index 0";
    EXPECT_EQ(outfit("penghua_dressup")->getPictureName(), "layout_outfit.png")
        << "the bouquet is not put on again in this room";
    EXPECT_FALSE(outfit("biyan_dressup")->isVisible());
    EXPECT_EQ(effectsPlayed("liftbutton.mp3"), 0) << "dressing at start is silent";

    // Banner and interstitial after 0.5 s.
    steps(29);
    EXPECT_EQ(host->count("showAdmobJNI"), 0u);
    steps(1);
    EXPECT_EQ(host->count("showAdmobJNI"), 1u);
    EXPECT_EQ(host->count("showChartBoostJNI"), 1u);
}

TEST_F(DressUpTest, TheButtonsArriveOneAfterAnotherByTheirTag) {
    open(HOUSE_DRESSUP);
    DressUpMediator* r = room<DressUpMediator>();
    ASSERT_NE(r, nullptr);
    // Odd positions are the buttons. They wait past the left edge, while their clicked looks
    // already sit hidden at the final x.
    for (int k = 1; k <= 11; k += 2) {
        EXPECT_EQ(button(r, k)->getPositionX(), -80.f) << k;
        EXPECT_TRUE(button(r, k)->isVisible());
        EXPECT_FALSE(clickedLook(r, k)->isVisible());
        EXPECT_EQ(clickedLook(r, k)->getPositionX(), 52.f);
    }
    // Tag t arrives after t x 0.6 s (36 t steps), with a little overshoot just before.
    int done = 0;
    // Stops one step short of each arrival, then takes that step. For tag 2, with 36 steps done,
    // it runs 72 - 1 - 36 = 35 steps to reach 71, then one more to 72.
    for (int t = 1; t <= 6; ++t) {
        SCOPED_TRACE(t);
        Node* b = button(r, 2 * t - 1);
        steps(36 * t - 1 - done);
        done = 36 * t;
        // Only tests for a difference, because the overshoot may put the button on either side of
        // 52.
        EXPECT_NE(b->getPositionX(), 52.f);
        steps(1);
        EXPECT_FLOAT_EQ(b->getPositionX(), 52.f);
    }
}

TEST_F(DressUpTest, TheGirlBlinksEvery3Point3Seconds) {
    open(HOUSE_DRESSUP);
    engine::Sprite* eyes = outfit("biyan_dressup");
    // Closed from 3.2 s to 3.3 s, then again from 6.5 s to 6.6 s.
    const struct {
        // Steps since the room opened: 3.2 s x 60 = 192 and 3.3 s x 60 = 198. Each change is
        // bracketed by the last step before it and the first step after it.
        int step;
        bool closed;
    } marks[] = {{191, false}, {192, true}, {197, true}, {198, false},
                 {389, false}, {390, true}, {395, true}, {396, false}};
    int done = 0;
    for (const auto& m : marks) {
        // The marks are absolute, so only the difference is run: 191 steps, then 1, then 5, and so
        // on.
        steps(m.step - done);
        done = m.step;
        EXPECT_EQ(eyes->isVisible(), m.closed) << "step " << m.step;
    }
}

struct ListCase {
    // Child position of the button, and the list type the room reports for it.
    int k;
    size_t cells;
    const char* firstIcon;
};

TEST_F(DressUpTest, EachButtonOpensItsListAtTouchBegin) {
    const ListCase cases[] = {
        {1, 10, "_hair1_dressup.png"},     {3, 10, "_earring1_dressup.png"},
        {5, 10, "_necklace1_dressup.png"}, {7, 12, "_dress1_dressup.png"},
        {9, 12, "_shose1_dressup.png"},    {11, 8, "_penghua1_dressup.png"},
    };
    DressUpMediator* r = openRoom();
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.k);
        // Sounds add up over the six rounds, so each round compares with its own start.
        int jumps = effectsPlayed("jump.mp3");
        down(centreOf(button(r, c.k)));
        // Open at touch begin; the selected look waits for the tap.
        EXPECT_EQ(GameDropMediator::_curListType, c.k);
        EXPECT_EQ(effectsPlayed("jump.mp3"), jumps + 1);
        EXPECT_TRUE(r->trayIn);
        EXPECT_FALSE(clickedLook(r, c.k)->isVisible());
        ASSERT_EQ(GameData::getInstance()->listIcons.size(), c.cells);
        auto* first = dynamic_cast<GameListIconMediator*>(cell(0));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getFileName(), c.firstIcon);
        // The cell must name this room as its parent node, although it hangs inside the list.
        EXPECT_EQ(first->getparentNode(), r);
        EXPECT_NE(first->getChildByName("2ban_dressup.png"), nullptr) << "every cell has the plate";
        ListMediator* list = shownList(r);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getContentSize(), engine::Size(180, 700));
        // Released at the point of the press, so the touch counts as a tap and the looks swap.
        up(centreOf(button(r, c.k)));
        EXPECT_FALSE(button(r, c.k)->isVisible());
        EXPECT_TRUE(clickedLook(r, c.k)->isVisible());
        EXPECT_EQ(r->getClickTargetNode(), nullptr);
        seconds(0.6f);
        EXPECT_EQ(r->trayNode->getPositionX(), 0.f) << "the tray stays in for the next list";
    }
    // One list at a time in the tray.
    EXPECT_EQ(r->trayNode->getChildByName("quyu_dressup")->getChildrenCount(), 1u);
}

TEST_F(DressUpTest, ASlideAwayFromTheButtonStillOpensTheListButShowsNoSelectedLook) {
    DressUpMediator* r = openRoom();
    Vec2 at = centreOf(button(r, 7));
    down(at);
    // 30 points sideways is enough to spoil the tap, but the list has already opened at the press.
    move(at + Vec2(30, 0));
    up(at + Vec2(30, 0));
    EXPECT_EQ(GameDropMediator::_curListType, 7);
    EXPECT_TRUE(button(r, 7)->isVisible());
    EXPECT_FALSE(clickedLook(r, 7)->isVisible());
}

TEST_F(DressUpTest, ChoosingTheFirstDressPutsItOnWithSoundAndFireworks) {
    DressUpMediator* r = openRoom();
    openList(r, 7);
    int lifts = effectsPlayed("liftbutton.mp3");
    Node* first = cell(0);
    // A cell has a parent only while the list shows it, and the tap below aims at that parent.
    ASSERT_NE(first->getParent(), nullptr) << "the first cell is in view";
    tap(centreOf(first->getParent()));

    EXPECT_EQ(outfit("dress_dressup")->getPictureName(), "dress1_dressup.png");
    // The store keeps cell + 1, so cell 0 becomes dress 1 and 0 stays free for "nothing chosen".
    EXPECT_EQ(GameData::getInstance()->getDressIndex(), 1);
    EXPECT_EQ(effectsPlayed("liftbutton.mp3"), lifts + 1);
    EXPECT_EQ(effectsPlayed("buttonclothes.mp3"), 1);
    EXPECT_TRUE(r->dressedFromList);

    engine::ParticleSystem* fireworks = nullptr;
    // The fireworks are a direct child of the room, so its children are searched by type.
    for (Node* child : r->getChildren())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child)) fireworks = p;
    ASSERT_NE(fireworks, nullptr);
    engine::Sprite* dress = outfit("dress_dressup");
    // The dress's position is in the girl's space and the fireworks' in the room's, so the point
    // goes through world space before they are compared.
    Vec2 expected =
        r->convertToNodeSpace(dress->getParent()->convertToWorldSpace(dress->getPosition()));
    EXPECT_NEAR(fireworks->getPositionX(), expected.x, 0.01f);
    EXPECT_NEAR(fireworks->getPositionY(), expected.y, 0.01f);
    EXPECT_EQ(fireworks->getLocalZOrder(), 100);
    // The dress lights up from grey: its tint runs.
    EXPECT_EQ(dress->getColor(), engine::Color3B(166, 166, 166));
    seconds(1.f);
    EXPECT_EQ(dress->getColor(), engine::Color3B(255, 255, 255));
}

struct PieceCase {
    int k;
    int cell;
    const char* node;
    const char* picture;
    // Pointer to the getter of the stored index, so one loop can check five different pieces.
    int (GameData::*index)();
};

TEST_F(DressUpTest, EveryListDressesItsNodeAndStoresCellPlusOne) {
    // The dress list, k = 7, is left out because the test above covers it; this lets the check at
    // the end expect no fireworks sound at all.
    const PieceCase cases[] = {
        {1, 3, "hair_dressup", "hair4_dressup.png", &GameData::getHairIndex},
        {3, 0, "earring_dressup", "earring1_dressup.png", &GameData::getearringIndex},
        {5, 9, "necklace_dressup", "necklace10_dressup.png", &GameData::getNecklaceIndex},
        {9, 11, "shoes_dressup", "shoes12_dressup.png", &GameData::getShoseIndex},
        {11, 2, "penghua_dressup", "penghua3_dressup.png", &GameData::getShouPenHuaIndex},
    };
    DressUpMediator* r = openRoom();
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(c.node);
        openList(r, c.k);
        // Cells out of view tap the same way through their entry.
        dynamic_cast<GameListIconMediator*>(cell(c.cell))->onClick();
        EXPECT_EQ(outfit(c.node)->getPictureName(), c.picture);
        // Calls the getter through its pointer on the game state: cell 3 of the hair list must
        // have stored 4.
        EXPECT_EQ((GameData::getInstance()->*c.index)(), c.cell + 1);
    }
    EXPECT_EQ(effectsPlayed("buttonclothes.mp3"), 0) << "only the dress gets fireworks";
}

TEST_F(DressUpTest, WithoutAVideoReadyNoCellIsLockedAndEveryCellDresses) {
    DressUpMediator* r = openRoom();
    openList(r, 7);
    EXPECT_TRUE(badgedCells().empty());
    // Cell 11 is one of the locked cells, yet with no video to offer it dresses at the first tap
    // and stores 12.
    dynamic_cast<GameListIconMediator*>(cell(11))->onClick();
    EXPECT_EQ(GameData::getInstance()->getDressIndex(), 12);
    EXPECT_EQ(host->count("showCBRewardJNI"), 0u);
}

TEST_F(DressUpTest, WithOneVideoATapOnABadgeUnlocksOnlyThatCellAndRemovesEveryBadge) {
    // Reported before the list opens, so the cells get their badges while the list is being built.
    ADManager::cacheRewardDone(true, 1);
    DressUpMediator* r = openRoom();
    openList(r, 7);
    EXPECT_EQ(badgedCells(), (std::vector<int>{2, 5, 8, 11}));
    EXPECT_EQ(GameData::getInstance()->rewardBadges.size(), 4u);

    auto* eleven = dynamic_cast<GameListIconMediator*>(cell(11));
    eleven->onClick();
    EXPECT_TRUE(badgedCells().empty());
    EXPECT_TRUE(GameData::getInstance()->rewardBadges.empty());
    std::vector<bool> flags = GameData::getInstance()->dressADVector;
    EXPECT_TRUE(flags[11]);
    // Together with the line above this proves that cell 11, and no other, was unlocked.
    EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 1);
    EXPECT_EQ(host->count("showCBRewardJNI"), 1u);
    EXPECT_EQ(GameData::getInstance()->getDressIndex(), 2) << "the unlock tap does not dress";
    EXPECT_EQ(outfit("dress_dressup")->getPictureName(), "dress2_dressup.png");

    // The same cell a second time: now unlocked, it dresses her with 11 + 1 = 12 and asks for no
    // further video.
    eleven->onClick();
    EXPECT_EQ(GameData::getInstance()->getDressIndex(), 12);
    EXPECT_EQ(host->count("showCBRewardJNI"), 1u);

    // The next opening leaves the unlocked cell without a badge.
    openList(r, 9);
    openList(r, 7);
    EXPECT_EQ(badgedCells(), (std::vector<int>{2, 5, 8}));
}

TEST_F(DressUpTest, WithTwoVideosOnlyTheTappedBadgeGoes) {
    ADManager::cacheRewardDone(true, 2);
    DressUpMediator* r = openRoom();
    openList(r, 1);
    EXPECT_EQ(badgedCells(), (std::vector<int>{2, 5, 8}));
    dynamic_cast<GameListIconMediator*>(cell(5))->onClick();
    // The other two keep their badges, unlike the case with one video, where a single unlock
    // clears them all.
    EXPECT_EQ(badgedCells(), (std::vector<int>{2, 8}));
    EXPECT_EQ(GameData::getInstance()->rewardBadges.size(), 2u);
    EXPECT_TRUE(GameData::getInstance()->hairADVector[5]);
    // Dressing from cell 5 would have stored 6, so the launch value 5 shows that the tap only
    // unlocked the cell.
    EXPECT_EQ(GameData::getInstance()->getHairIndex(), 5) << "unchanged";
}

TEST_F(DressUpTest, TheHostsReportBadgesTheOpenListUpToTheFirstBadgedCell) {
    DressUpMediator* r = openRoom();
    openList(r, 9);
    // Unlocks cell 8 by hand while no badge is showing, so the report below has a cell to pass
    // over.
    GameData::getInstance()->shoseADVector[8] = true;
    ASSERT_TRUE(badgedCells().empty());

    // The list is already open here, so the badges must appear on the existing cells without a new
    // opening.
    ADManager::cacheRewardDone(true, 1);
    EXPECT_EQ(badgedCells(), (std::vector<int>{2, 5, 11})) << "cell 8 is unlocked";
    Node* badge = cell(2)->getChildByTag(121);
    Node* picture = cell(2)->getChildByTag(111);
    EXPECT_EQ(badge->getLocalZOrder(), 4);
    EXPECT_EQ(badge->getPictureName(), "getfree.png");
    // Offsets count from the picture's lower left corner. With a 60 x 80 icon the badge lands at x
    // = -30 + 60.5 = 30.5 and y = -40 + 21 = -19.
    EXPECT_FLOAT_EQ(badge->getPositionX(), -picture->getContentSize().width * 0.5f + 60.5f);
    EXPECT_FLOAT_EQ(badge->getPositionY(), -picture->getContentSize().height * 0.5f + 21.f);
    EXPECT_EQ(GameData::getInstance()->rewardBadges.size(), 3u);

    // A second report stops at cell 2, which already has its badge.
    GameData::getInstance()->listIcons.at(11)->removeChildByTag(121);
    ADManager::cacheRewardDone(true, 1);
    EXPECT_EQ(badgedCells(), (std::vector<int>{2, 5}));
}

TEST_F(DressUpTest, TheReportLeavesListsWithoutLocksAndAClosedTrayAlone) {
    DressUpMediator* r = openRoom();
    ADManager::cacheRewardDone(true, 1);  // tray out, nothing open
    openList(r, 3);
    ADManager::cacheRewardDone(true, 1);
    EXPECT_TRUE(badgedCells().empty()) << "earrings have no locks";

    // Takes the video back, so the dress list opens without badges and any found later could only
    // come from the last report.
    ADManager::cacheRewardDone(false, 0);
    openList(r, 7);
    ASSERT_TRUE(badgedCells().empty());
    tap(centreOf(r->trayArrow.get()));
    // Long enough for the tray to be fully out before the report arrives.
    seconds(0.3f);
    ADManager::cacheRewardDone(true, 1);
    for (const auto& c : GameData::getInstance()->listIcons)
        EXPECT_EQ(c->getChildByTag(121), nullptr);
}

TEST_F(DressUpTest, TheArrowSendsTheTrayOutAndResetsTheButtons) {
    DressUpMediator* r = openRoom();
    openList(r, 5);
    ASSERT_TRUE(clickedLook(r, 5)->isVisible());
    tap(centreOf(r->trayArrow.get()));
    // Checked before any step runs: the state and the buttons change at the tap itself, and only
    // the slide takes time.
    EXPECT_FALSE(r->trayIn);
    EXPECT_EQ(GameDropMediator::_curListType, -1);
    EXPECT_TRUE(button(r, 5)->isVisible());
    EXPECT_FALSE(clickedLook(r, 5)->isVisible());
    EXPECT_NE(shownList(r), nullptr) << "the list goes when the tray is out";
    // 0.2 s is 12 steps, by which time the tray is out, hidden and emptied.
    seconds(0.2f);
    EXPECT_EQ(r->trayNode->getPositionX(), 384.f);
    EXPECT_EQ(shownList(r), nullptr);
    EXPECT_FALSE(r->trayNode->isVisible());

    // A button brings it back, visible.
    openList(r, 1);
    EXPECT_TRUE(r->trayNode->isVisible());
    EXPECT_EQ(r->trayNode->getPositionX(), 0.f);
}

// A button pressed while the tray is on its way out calls it back, with the button's list in
// it: never a selected look without its list.
TEST_F(DressUpTest, AButtonPressedWhileTheTrayLeavesBringsItBackWithItsList) {
    // The tray is out after 12 steps, so 0 to 9 press while it is leaving, 12 as it arrives and 15
    // when it is already gone.
    for (int steps60 : {0, 3, 6, 9, 12, 15}) {
        // Each round opens a new room, so no tray state carries over from the round before.
        DressUpMediator* r = openRoom();
        openList(r, 5);
        tap(centreOf(r->trayArrow.get()));
        steps(steps60);
        tap(centreOf(button(r, 1)));
        seconds(0.3f);
        EXPECT_TRUE(r->trayIn) << steps60;
        EXPECT_TRUE(r->trayNode->isVisible()) << steps60;
        EXPECT_EQ(r->trayNode->getPositionX(), 0.f) << steps60;
        EXPECT_NE(shownList(r), nullptr) << steps60;
        EXPECT_EQ(GameDropMediator::_curListType, 1) << steps60;
        EXPECT_TRUE(clickedLook(r, 1)->isVisible()) << steps60;
    }
}

TEST_F(DressUpTest, AnUpwardSwipePicksTheButtonUpAndItFliesBack) {
    DressUpMediator* r = openRoom();
    Node* b = button(r, 3);
    // Taken before the drag starts; the later points are offsets from where the finger first went
    // down.
    Vec2 at = centreOf(b);
    down(at);
    // Mostly upward, 60 against 10 sideways, which makes it a pick-up and not just a spoiled tap.
    move(at + Vec2(10, 60));
    // While it is dragged the button itself is hidden and a separate sprite follows the finger.
    ASSERT_EQ(r->getDropTargetNode(), b);
    EXPECT_FALSE(b->isVisible());
    ASSERT_NE(r->getDragSprite(), nullptr);
    move(at + Vec2(10, 120));
    EXPECT_EQ(r->getDragSprite()->getPosition(), at + Vec2(10, 120));
    up(at + Vec2(10, 120));
    EXPECT_FALSE(clickedLook(r, 3)->isVisible()) << "not a tap";
    EXPECT_EQ(r->getClickTargetNode(), nullptr);
    // The flight back needs time; when it ends the sprite is gone and the button shows again.
    seconds(0.3f);
    EXPECT_EQ(r->getDragSprite(), nullptr);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(r->getDropTargetNode(), nullptr);
}

TEST_F(DressUpTest, TheMenuMovesThePanelOutWhileItIsOpen) {
    DressUpMediator* r = openRoom();
    ASSERT_NE(MenuLayer::XMenuSprite.get(), nullptr);
    // The zero vector converted with the anchor as origin gives the world position of the button's
    // anchor point.
    tap(MenuLayer::XMenuSprite->convertToWorldSpaceAR(Vec2()));
    // No step has run since the tap, so the buttons jump out at once and do not slide.
    for (int k = 1; k <= 11; k += 2) EXPECT_EQ(button(r, k)->getPositionX(), -80.f);
    seconds(1.f);
    // Any touch elsewhere folds the menu, and the buttons slide back one after another.
    tap(Vec2(400, 100));
    // Tag 6 has the longest wait, so its button is still outside, but its action is already
    // running.
    EXPECT_EQ(button(r, 11)->getPositionX(), -80.f);
    EXPECT_GT(button(r, 11)->getNumberOfRunningActions(), 0u);
    // The same wait as at start-up: the last button lands after 3.6 s.
    seconds(3.7f);
    for (int k = 1; k <= 11; k += 2) {
        EXPECT_FLOAT_EQ(button(r, k)->getPositionX(), 52.f);
        EXPECT_TRUE(button(r, k)->isVisible());
        EXPECT_FALSE(clickedLook(r, k)->isVisible()) << "flipped twice";
    }
}

TEST_F(DressUpTest, ThePaintedFaceShowsOnTheGirl) {
    paintFace(50, 60, dresstest::kPaintedFace);
    open(HOUSE_DRESSUP);
    Node* girl = GameMain::gameMainInstance->getUINode()->getChildByName("girl_kongbai_dressup");
    Node* face = girl->getChildByName("girlface_kongbai_dressup");
    ASSERT_EQ(face->getChildrenCount(), 1u);
    auto* painted = dynamic_cast<engine::Sprite*>(face->getChildren()[0]);
    ASSERT_NE(painted, nullptr);
    // Compares pointers: the sprite draws the very texture of the stored render target and not a
    // copy.
    EXPECT_EQ(painted->getTexture(), GameData::getInstance()->getMakeUpRender()->texture());
    EXPECT_EQ(painted->getPosition(), Vec2(50, 50));
    // The 50 x 60 face is stretched to the 100 x 100 node on each axis by itself: 100 / 50 = 2
    // across and 100 / 60 up.
    EXPECT_FLOAT_EQ(painted->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(painted->getScaleY(), 100.f / 60.f);

    engine::Image shot = frame();
    Vec2 c = centreOf(face);
    // World y grows upward and image rows grow downward, hence the subtraction: a centre at y =
    // 370 is read in row 654.
    EXPECT_EQ(shot.getPixel(static_cast<int>(c.x), 1024 - static_cast<int>(c.y)),
              dresstest::kPaintedFace);
}

TEST_F(DressUpTest, WithoutACaptureTheFaceKeepsItsPicture) {
    open(HOUSE_DRESSUP);
    Node* girl = GameMain::gameMainInstance->getUINode()->getChildByName("girl_kongbai_dressup");
    Node* face = girl->getChildByName("girlface_kongbai_dressup");
    EXPECT_EQ(face->getChildrenCount(), 0u);
    // Reads the same pixel as the test above, which now has to show the layout's own face colour.
    engine::Image shot = frame();
    Vec2 c = centreOf(face);
    EXPECT_EQ(shot.getPixel(static_cast<int>(c.x), 1024 - static_cast<int>(c.y)),
              dresstest::kFacePicture);
}

TEST_F(DressUpTest, TheBackKeyAsksForTheExitAlert) {
    openRoom();
    // The release of the key is what counts; no press is sent.
    director()->getEventDispatcher()->keyReleased(engine::KeyCode::Back);
    EXPECT_EQ(host->count("showMessage"), 1u);
}

TEST_F(DressUpTest, LeavingTheRoomEmptiesItsStaticAndThePanelLink) {
    DressUpMediator* r = openRoom();
    openList(r, 7);
    // Holds a reference to the cell, so it outlives its list and can still report a tap once the
    // room is gone.
    engine::RefPtr<GameListIconMediator> stale(dynamic_cast<GameListIconMediator*>(cell(0)));
    // Confirms the link was set, so that finding it null later proves it was cleared.
    ASSERT_NE(RoomRegistry::links().dressUpButtonPanel(), nullptr);
    GameScene::setLoading(GameScene::gameScene.get(), HOUSE_SHOW);
    seconds(0.3f);
    EXPECT_EQ(DressUpMediator::dressupMediatorInstance.get(), nullptr);
    EXPECT_EQ(RoomRegistry::links().dressUpButtonPanel(), nullptr);
    // A tap that a cell of the old list reports reaches no room.
    stale->onClick();
    // The first cell would have stored 1; the launch value 2 shows that the late tap changed
    // nothing.
    EXPECT_EQ(GameData::getInstance()->getDressIndex(), 2);
}

TEST_F(DressUpTest, MissingSceneFilesLeaveTheirStepsUndoneAndAreLogged) {
    // Overwrites the fixture's good files before the room opens: one is no json at all, the other
    // is valid json without a scene.
    writeFile("dressup_ui.csb", "not json");
    writeFile("dressup_jiazi.csb", "{}");
    open(HOUSE_DRESSUP);
    DressUpMediator* r = room<DressUpMediator>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->buttonPanel.get(), nullptr);
    EXPECT_EQ(r->trayNode.get(), nullptr);
    seconds(4.f);
    // Where the first button would stand. This and the calls below go through the code that would
    // use the panel or the tray, and none may crash without them.
    tap(Vec2(52, 900));
    r->initListContent(7);
    r->jiaziMoveIn();
    EXPECT_FALSE(r->jiaziMoveOut(nullptr));
    ADManager::cacheRewardDone(true, 1);
    EXPECT_TRUE(logged("dressup_ui.csb"));
    EXPECT_TRUE(logged("dressup_jiazi.csb"));
    EXPECT_FALSE(logged("no list can open")) << "the reader's line is the only one";
    // The rest of the start-up still ran: the girl wears the stored dress although panel and tray
    // are absent.
    EXPECT_EQ(outfit("dress_dressup")->getPictureName(), "dress2_dressup.png");
}

TEST_F(DressUpTest, AMissingOutfitPictureKeepsWhatSheWears) {
    // Only 12 dress pictures exist, so index 30 names a file that is not there.
    GameData::getInstance()->setDressIndex(30);
    open(HOUSE_DRESSUP);
    EXPECT_EQ(outfit("dress_dressup")->getPictureName(), "layout_outfit.png");
    EXPECT_TRUE(logged("dress30_dressup.png: cannot open file"));
    EXPECT_FALSE(logged("is missing")) << "the texture cache's line is the only one";
}

}  // namespace
