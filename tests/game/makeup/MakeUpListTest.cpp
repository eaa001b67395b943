// The tray's lists in the make-up room: opening them, list taps that dress the girl and fill
// the game state, the eyeliner colour, and the rewarded-video locks of brushes and hair cells.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "framework/DrawImageManager.h"
#include "framework/GameListIconMediator.h"
#include "framework/ListMediator.h"
#include "game/makeup/MakeUpFixture.h"
#include "services/ADManager.h"
#include "services/GameData.h"

namespace makeuptest {
namespace {

using engine::Node;
using engine::Vec2;

class MakeUpListTest : public MakeUpTest {
  protected:
    // The open list is the child with tag 100 in the tray's list area. The result is null when
    // there is no room, no area or no open list, so tests also use it to check that a list has
    // gone.
    ListMediator* openList() const {
        Node* area = room() ? room()->trayListArea.get() : nullptr;
        return area ? dynamic_cast<ListMediator*>(area->getChildByTag(100)) : nullptr;
    }
    // Scrolls cell i to the bottom of the list and taps it.
    void tapCell(int i) {
        ListMediator* list = openList();
        ASSERT_NE(list, nullptr);
        engine::TableView* table = list->getTableView();
        // Shifting the content down by the cell's own offset brings its lower edge to the bottom
        // of the view. The table then needs a step before cellAtIndex can find a cell that was out
        // of view.
        table->setContentOffset(Vec2(0, -table->offsetFromIndex(i).y));
        steps(1);
        engine::TableViewCell* cell = table->cellAtIndex(i);
        ASSERT_NE(cell, nullptr) << "cell " << i << " in view";
        tap(centre(cell));
        steps(1);
    }
    // The cells of the open list that carry a badge (tag 121).
    std::vector<int> badgedCells() const {
        // Collects indices in ascending order, so a test can compare the whole vector. Empty slots
        // in listIcons are skipped.
        std::vector<int> out;
        const auto& icons = GameData::getInstance()->listIcons;
        for (size_t i = 0; i < icons.size(); ++i)
            if (icons[i] && icons[i]->getChildByTag(121)) out.push_back(static_cast<int>(i));
        return out;
    }
    std::vector<std::string> lockedBrushes() const {
        std::vector<std::string> out;
        // The fixed order of names decides the order of the result, which tests compare as a
        // whole. A brush that is not found counts as not locked.
        for (const char* name :
             {"eye_shadow_brush4", "eye_shadow_brush5", "eye_shadow_brush9", "eye_shadow_brush10"})
            if (Node* n = desk(name); n && n->getChildByName("RewardLock")) out.push_back(name);
        return out;
    }
    // Swipes on from the current page, so the number is a page index only when called from the
    // first page, as right after enterRoom.
    void toPage(int page) {
        for (int i = 0; i < page; ++i) nextPage();
    }
};

TEST_F(MakeUpListTest, AnEyelinerColourCellChoosesWhatThePencilPaints) {
    enterRoom();
    Node* pencil = desk("eyeliner_pencil1");
    tap(centre(pencil));
    EXPECT_EQ(GameDropMediator::_curListType, 1);
    EXPECT_EQ(effectCount("jump.mp3"), 1)
        << "the list opens with a jump; the pencil jumps silently";
    EXPECT_EQ(room()->getClickTargetNode(), pencil);
    ASSERT_NE(openList(), nullptr);
    EXPECT_EQ(openList()->getItems().size(), 12u);
    EXPECT_TRUE(room()->listSlideHint);
    seconds(1.f);
    EXPECT_FALSE(room()->listSlideHint);
    EXPECT_TRUE(room()->trayIn);
    EXPECT_FLOAT_EQ(room()->trayNode.get()->getPositionX(), 0.f) << "the tray is in";

    // Cells count from 0 and colour pictures from 1, so cell 3 gives eyeliner4.png further down.
    tapCell(3);
    EXPECT_EQ(room()->eyelinerColor, 3);
    EXPECT_EQ(effectCount("liftbutton.mp3"), 1);
    EXPECT_EQ(room()->getClickTargetNode(), pencil) << "the pencil makes its hint jump";
    seconds(0.7f);

    // Taken by an upward swipe, the pencil paints the fourth colour.
    Vec2 at = centre(pencil);
    down(at);
    // A swipe of 60 world points upward takes the pencil at once, with no wait for the hold timer.
    move(at + Vec2(0, 60));
    ASSERT_EQ(room()->getDropTargetNode(), pencil);
    EXPECT_TRUE(room()->eyelinerDragged);
    const Vec2 tip = centre(girl("yanxian_makeup"));
    // The pencil's tip is measured by its width of 40, not its height: 40 * 0.5 * 0.7071 is about
    // 14.1, doubled below to 28.3 world points for the scaled drag icon.
    const float a = 40 * 0.5f * 0.70710677f;
    move(tip + Vec2(a * 2, -a * 2));
    up(tip + Vec2(a * 2, -a * 2));
    EXPECT_EQ(canvasAt("yanxian_makeup", "yanxian_makeup.png", tip), colourOf("eyeliner4.png"));
    seconds(0.7f);

    // Just after a drag its tap opens no list (and forgets the drag); the next tap does.
    GameDropMediator::_curListType = 1;
    // The tray is sent out by a direct call, so no other touch comes between the drag and the next
    // tap on the pencil.
    room()->jiaziMoveOut(nullptr);
    seconds(0.3f);
    ASSERT_FALSE(room()->trayIn);
    tap(centre(pencil));
    EXPECT_FALSE(room()->trayIn);
    EXPECT_FALSE(room()->eyelinerDragged);
    seconds(0.7f);
    tap(centre(pencil));
    EXPECT_TRUE(room()->trayIn);
}

TEST_F(MakeUpListTest, TheEyeListPutsOnTheEyesAndLightsThemUp) {
    enterRoom();
    tap(centre(desk("eyebox_makeup")));
    ASSERT_NE(openList(), nullptr);
    EXPECT_EQ(openList()->getItems().size(), 10u);
    // This list has no cell for taking off: cell 0 is already the first picture, so cell 4 puts on
    // eye5.png.
    EXPECT_EQ(openList()->getItems()[0]->getFileName(), "eye_box1.png");
    seconds(1.f);
    tapCell(4);
    EXPECT_EQ(girl("eye_makeup")->getPictureName(), "eye5.png");
    // Has to be read straight after the tap, as the colour is back to white once the wait below is
    // over.
    EXPECT_LT(girl("eye_makeup")->getColor().r, 170) << "greyed, lighting up";
    seconds(1.1f);
    EXPECT_EQ(girl("eye_makeup")->getColor(), engine::Color3B::white());
}

TEST_F(MakeUpListTest, EarringAndNecklaceCellsPutOnOrTakeOffAndFillTheStore) {
    enterRoom();
    toPage(1);
    tap(centre(desk("earringbox_makeup")));
    ASSERT_NE(openList(), nullptr);
    // Cell 0 is the cross that takes the jewel off, followed by ten pictures. Cell number and
    // picture number therefore agree here, unlike in the eye and hair lists.
    EXPECT_EQ(openList()->getItems().size(), 11u);
    EXPECT_EQ(openList()->getItems()[0]->getFileName(), "x.png");
    EXPECT_EQ(openList()->getItems()[3]->getFileName(), "_earring3.png");
    seconds(1.f);
    tapCell(3);
    EXPECT_EQ(girl("earring_makeup")->getPictureName(), "earring3_makeup.png");
    EXPECT_EQ(GameData::getInstance()->getearringIndex(), 3);
    tapCell(0);
    EXPECT_EQ(girl("earring_makeup")->getPictureName(), "touming.png");
    EXPECT_EQ(GameData::getInstance()->getearringIndex(), 0);

    // With the tray in, a touch on another box keeps it in and opens that box's list.
    tap(centre(desk("necklacebox_makeup")));
    EXPECT_TRUE(room()->trayIn);
    EXPECT_EQ(GameDropMediator::_curListType, 4);
    seconds(1.f);
    tapCell(2);
    EXPECT_EQ(girl("necklace_makeup")->getPictureName(), "necklace2_makeup.png");
    EXPECT_EQ(GameData::getInstance()->getNecklaceIndex(), 2);

    // Any other touch sends the tray out; the list goes with it.
    tap(world(700, 40));
    seconds(0.3f);
    EXPECT_FALSE(room()->trayIn);
    EXPECT_FALSE(room()->trayNode.get()->isVisible());
    EXPECT_EQ(openList(), nullptr);
    EXPECT_EQ(GameDropMediator::_curListType, -1);
}

TEST_F(MakeUpListTest, ABadgedHairCellUnlocksFirstAndDressesOnTheSecondTap) {
    // Reported before the room is entered, so the hair list already carries its badges when it
    // opens.
    ADManager::cacheRewardDone(true, 2);
    enterRoom();
    toPage(1);
    tap(centre(desk("hairbox_makeup")));
    seconds(1.f);
    EXPECT_EQ(badgedCells(), (std::vector<int>{2, 5, 8}));
    EXPECT_EQ(GameData::getInstance()->rewardBadges.size(), 3u);

    // The first tap on a badged cell only spends a video: the badge goes and the flag of cell 5 is
    // set, while the flag of cell 2 stays false.
    tapCell(5);
    EXPECT_EQ(badgedCells(), (std::vector<int>{2, 8}));
    EXPECT_TRUE(GameData::getInstance()->hairADVector[5]);
    EXPECT_FALSE(GameData::getInstance()->hairADVector[2]);
    EXPECT_EQ(host->count("showCBRewardJNI"), 1u);
    // Cell 5 stands for hair6, so hair5 with index 5 is the hair worn before the tap.
    EXPECT_EQ(girl("hair_makeup")->getPictureName(), "hair5_makeup.png") << "not dressed yet";
    EXPECT_EQ(GameData::getInstance()->getHairIndex(), 5);

    tapCell(5);
    EXPECT_EQ(girl("hair_makeup")->getPictureName(), "hair6_makeup.png");
    EXPECT_EQ(GameData::getInstance()->getHairIndex(), 6);
    // Still one request: with its badge gone, the cell dresses the girl without another video.
    EXPECT_EQ(host->count("showCBRewardJNI"), 1u);
}

TEST_F(MakeUpListTest, WithOneVideoLeftABadgeTapTakesEveryBadgeButRecordsOne) {
    ADManager::cacheRewardDone(true, 1);
    enterRoom();
    toPage(1);
    tap(centre(desk("hairbox_makeup")));
    seconds(1.f);
    tapCell(2);
    // Badges and unlock flags are separate: all three badges disappear with the last video, but
    // only the tapped cell 2 is remembered as unlocked.
    EXPECT_TRUE(badgedCells().empty());
    EXPECT_TRUE(GameData::getInstance()->rewardBadges.empty());
    const auto& flags = GameData::getInstance()->hairADVector;
    EXPECT_TRUE(flags[2]);
    EXPECT_FALSE(flags[5]);
    EXPECT_FALSE(flags[8]);
}

TEST_F(MakeUpListTest, AVideoReportBadgesTheOpenHairListOnly) {
    enterRoom();
    toPage(1);
    tap(centre(desk("earringbox_makeup")));
    seconds(1.f);
    ADManager::cacheRewardDone(true, 2);
    EXPECT_TRUE(badgedCells().empty()) << "another list is open";

    // Marks cell 8 as unlocked by hand, so the hair list should open with badges on 2 and 5 only.
    GameData::getInstance()->hairADVector[8] = true;
    tap(centre(desk("hairbox_makeup")));
    seconds(1.f);
    EXPECT_EQ(badgedCells(), (std::vector<int>{2, 5})) << "opened with a video ready";

    // A later report adds nothing twice.
    ADManager::cacheRewardDone(true, 2);
    // The count would show a second badge on the same cell, which badgedCells cannot, since it
    // lists each cell once.
    EXPECT_EQ(GameData::getInstance()->rewardBadges.size(), 2u);
}

TEST_F(MakeUpListTest, AReportWhileTheHairListIsOpenAddsItsBadges) {
    enterRoom();
    toPage(1);
    tap(centre(desk("hairbox_makeup")));
    seconds(1.f);
    EXPECT_TRUE(badgedCells().empty()) << "no video yet";
    ADManager::cacheRewardDone(true, 2);
    // The badges appear during the report itself; no step is run in between.
    EXPECT_EQ(badgedCells(), (std::vector<int>{2, 5, 8}));
    // The badge sits near the picture's lower left corner, above it.
    Node* badge = GameData::getInstance()->listIcons[5]->getChildByTag(121);
    EXPECT_EQ(badge->getLocalZOrder(), 4);
    // The cell picture is 40 x 40 about its centre, so its lower left corner is (-20, -20). Adding
    // (48, 16) gives (28, -4).
    EXPECT_EQ(badge->getPosition(), Vec2(-20 + 48, -20 + 16));
}

TEST_F(MakeUpListTest, OneVideoLeftABrushTapTakesEveryLockButRecordsOne) {
    enterRoom();
    EXPECT_TRUE(lockedBrushes().empty()) << "no video, no locks";
    // The report reaches a room that is already open, and locks all four brushes at once,
    // including those on pages not in view.
    ADManager::cacheRewardDone(true, 1);
    EXPECT_EQ(lockedBrushes().size(), 4u);

    toPage(3);
    Node* brush = desk("eye_shadow_brush4");
    // A hold only selects a locked brush; its release unlocks it.
    hold(centre(brush));
    // An unlocked brush would be the drop target after this hold.
    EXPECT_EQ(room()->getDropTargetNode(), nullptr);
    up(centre(brush));
    EXPECT_TRUE(lockedBrushes().empty());
    // The flags follow the order used in lockedBrushes: 0 is brush 4, 1 is brush 5 and 2 is brush
    // 9.
    EXPECT_EQ(GameData::getInstance()->gethuazhuangADVector()[0], true);
    EXPECT_EQ(GameData::getInstance()->gethuazhuangADVector()[1], false);
    EXPECT_EQ(host->count("showCBRewardJNI"), 1u);
    EXPECT_EQ(room()->getClickTargetNode(), nullptr);
    EXPECT_TRUE(GameData::getInstance()->rewardLockSprites.empty());

    // The next visit locks the three that were not unlocked.
    enterRoom();
    EXPECT_EQ(lockedBrushes(), (std::vector<std::string>{"eye_shadow_brush5", "eye_shadow_brush9",
                                                         "eye_shadow_brush10"}));
}

TEST_F(MakeUpListTest, WithVideosLeftABrushTapTakesOnlyItsLock) {
    ADManager::cacheRewardDone(true, 2);
    enterRoom();
    EXPECT_EQ(lockedBrushes().size(), 4u);
    toPage(4);
    tap(centre(desk("eye_shadow_brush9")));
    EXPECT_EQ(lockedBrushes(), (std::vector<std::string>{"eye_shadow_brush4", "eye_shadow_brush5",
                                                         "eye_shadow_brush10"}));
    EXPECT_EQ(GameData::getInstance()->gethuazhuangADVector()[2], true);
    // With a second video left, the other three locks stay both on the brushes and in the stored
    // list.
    EXPECT_EQ(GameData::getInstance()->rewardLockSprites.size(), 3u);
    // Unlocked, it is a tool again.
    hold(centre(desk("eye_shadow_brush9")));
    // The same hold that left a locked brush on the desk in the test above now picks this one up.
    EXPECT_EQ(room()->getDropTargetNode(), desk("eye_shadow_brush9"));
}

}  // namespace
}  // namespace makeuptest
