// The icon list: entry layout and sizes, cell sizes, taps that reach the open room, the
// drag-out gesture, the slide hints and the entries' extra reference.
#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "framework/GameListIconMediator.h"
#include "framework/ListMediator.h"
#include "game/GameFixture.h"
#include "services/GameData.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

// An entry that counts what the list forwards to it.
class CountingEntry : public ListIconMediator {
  public:
    // The entry's first reference goes to the autorelease pool, so whoever wants to keep the entry
    // must hold it before the pool is drained.
    static CountingEntry* create(Sprite* sprite) {
        auto* entry = new CountingEntry();
        entry->init();
        entry->addFileName(sprite, "", "", "");
        entry->autorelease();
        return entry;
    }
    void onBeginTouch(engine::Touch*) override { ++begins; }
    void onMoveTouch(engine::Touch*) override { ++moves; }
    void onEndTouch(engine::Touch*) override { ++ends; }
    void onClick() override { ++clicks; }
    int begins = 0, moves = 0, ends = 0, clicks = 0;
};

// Builds lists from pictures of known size, so the layout tests can work with exact numbers, and
// clears the two static tap handlers around each test.
class ListTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        GameListIconMediator::makeUpListClick = nullptr;
        GameListIconMediator::dressUpListClick = nullptr;
        writePicture("icon60.png", 50, 60);
        writePicture("icon120.png", 50, 120);
        writePicture("getfree.png", 30, 20);
        writePicture("2ban_dressup.png", 80, 20);
    }
    // A test's handlers capture its local variables by reference. Left in place, they would point
    // at variables that no longer exist when the next tap arrives.
    void TearDown() override {
        GameListIconMediator::makeUpListClick = nullptr;
        GameListIconMediator::dressUpListClick = nullptr;
        GameTest::TearDown();
    }
    static Sprite* picture(const char* file) {
        Sprite* s = Sprite::create(file);
        // Named after its file so that the tests can recognise the picture by name once it is
        // inside an entry.
        s->setName(file);
        return s;
    }
    // A vertical list of 150 x 400 at (100, 100) on a running scene.
    ListMediator* showList(const std::vector<ListIconMediator*>& entries, bool dragOut = true) {
        engine::Scene* scene = runScene();
        ListMediator* list = ListMediator::create();
        list->setListView(entries, true, Size(150, 400), dragOut);
        list->setPosition(100, 100);
        scene->addChild(list);
        // One step lets the list lay out its cells, which the tests then ask for by index.
        steps(1);
        return list;
    }
    std::vector<ListIconMediator*> countingEntries(int n) {
        std::vector<ListIconMediator*> out;
        for (int i = 0; i < n; ++i) out.push_back(CountingEntry::create(picture("icon60.png")));
        return out;
    }
    // The middle of the node's content in world coordinates, which is what the dispatcher takes
    // for a touch.
    static Vec2 centreOf(Node* n) {
        Size s = n->getContentSize();
        return n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    engine::EventDispatcher* touches() { return director()->getEventDispatcher(); }
};

// An empty badge means the entry is not locked, and an empty plate means it has none.
struct SizeCase {
    const char* what;
    const char* picture;
    const char* badge;
    const char* plate;
    Size content;
    float cellHeight;
};

// An unlocked 50 x 60 picture gets 40 more in width and 50 more in height: 90 x 110. A locked one
// without a plate keeps its 50 x 60, and its cell is raised to the minimum height of 100. With a
// plate the height is 120 + 50 = 170, locked or not.
TEST_F(ListTest, AnEntrysSizeAndItsCellFollowItsPictures) {
    const SizeCase cases[] = {
        {"unlocked, no plate", "icon60.png", "", "", {90, 110}, 110},
        {"locked, no plate", "icon60.png", "getfree.png", "", {50, 60}, 100},
        {"with plate", "icon120.png", "", "2ban_dressup.png", {95, 170}, 170},
        {"locked with plate", "icon120.png", "getfree.png", "2ban_dressup.png", {95, 170}, 170},
    };
    for (const SizeCase& c : cases) {
        GameListIconMediator* entry =
            GameListIconMediator::initSprite(0, picture(c.picture), c.badge, "", c.plate);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getContentSize(), c.content) << c.what;
        ListMediator* list = ListMediator::create();
        list->setListView({entry}, true, Size(150, 400), true);
        EXPECT_EQ(list->tableCellSizeForIndex(nullptr, 0), Size(150, c.cellHeight)) << c.what;
        // In a horizontal list the two directions swap: the cell takes the list's height of 120,
        // and its width is the entry's but at least 100. The widest entry here is 95, so each case
        // gives 100.
        ListMediator* across = ListMediator::create();
        across->setListView({entry}, false, Size(300, 120), true);
        EXPECT_EQ(across->tableCellSizeForIndex(nullptr, 0),
                  Size(std::max(100.f, c.content.width), 120))
            << c.what;
        entry->giveBackListReference();
    }
}

TEST_F(ListTest, AnEntryShowsACopyOfItsPictureWithBadgeAndPlate) {
    GameListIconMediator* entry = GameListIconMediator::initSprite(
        7, picture("icon120.png"), "getfree.png", "", "2ban_dressup.png");
    EXPECT_EQ(entry->getnum(), 7);
    EXPECT_EQ(entry->getFileName(), "icon120.png");
    // The entry shows a copy of the picture under tag 111, and the copy keeps the name. It lies at
    // depth 3, above the plate at 1 and below the badge at 4.
    Node* item = entry->getChildByTag(111);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getName(), "icon120.png");
    EXPECT_EQ(item->getLocalZOrder(), 3);
    EXPECT_EQ(item->getPosition(), Vec2(0, 0));
    Node* badge = entry->getChildByTag(121);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getName(), "getfree.png");
    EXPECT_EQ(badge->getLocalZOrder(), 4);
    // Measured from the picture's lower left corner. The 50 x 120 picture is centred on the entry,
    // so that corner is at (-25, -60) and the badge ends up at (35.5, -39).
    EXPECT_EQ(badge->getPosition(), Vec2(-25 + 60.5f, -60 + 21));
    ASSERT_EQ(GameData::getInstance()->rewardBadges.size(), 1u);
    EXPECT_EQ(GameData::getInstance()->rewardBadges[0].get(), badge);
    Node* plate = entry->getChildByName("2ban_dressup.png");
    ASSERT_NE(plate, nullptr);
    // The plate is centred on the picture's lower edge, half of 120 below the middle.
    EXPECT_EQ(plate->getPosition(), Vec2(0, -60));
    EXPECT_EQ(plate->getLocalZOrder(), 1);
    // No list ever takes this entry, so the test gives back the extra reference itself.
    entry->giveBackListReference();
}

TEST_F(ListTest, ATapReachesTheMakeUpRoomFirstThenTheDressUpRoom) {
    std::vector<ListIconMediator*> entries;
    for (int i = 0; i < 3; ++i)
        entries.push_back(GameListIconMediator::initSprite(i, picture("icon60.png"), "", "", ""));
    ListMediator* list = showList(entries);
    engine::TableViewCell* cell = list->getTableView()->cellAtIndex(1);
    ASSERT_NE(cell, nullptr);
    // The handlers receive this inner picture and not the entry around it.
    Node* picture1 = entries[1]->getChildByTag(111);

    // Finger down and up on the same spot with a step between, which the list takes as a tap on
    // the second cell.
    auto tapCell = [&] {
        touches()->touchBegan(1, centreOf(cell));
        steps(1);
        touches()->touchEnded(1, centreOf(cell));
    };
    tapCell();  // nobody listens: nothing happens

    std::vector<std::pair<Node*, int>> makeUp, dressUp;
    bool makeUpOpen = false;
    // The return value decides where the tap goes: false passes it on to the dress-up handler,
    // true ends it here. The flag lets one handler play both the closed and the open make-up room.
    GameListIconMediator::makeUpListClick = [&](Node* icon, int n) {
        if (!makeUpOpen) return false;
        makeUp.push_back({icon, n});
        return true;
    };
    GameListIconMediator::dressUpListClick = [&](Node* icon, int n) {
        dressUp.push_back({icon, n});
        return true;
    };
    tapCell();
    EXPECT_TRUE(makeUp.empty());
    ASSERT_EQ(dressUp.size(), 1u);
    EXPECT_EQ(dressUp[0], std::make_pair(picture1, 1));

    makeUpOpen = true;
    tapCell();
    ASSERT_EQ(makeUp.size(), 1u);
    EXPECT_EQ(makeUp[0], std::make_pair(picture1, 1));
    // Still one from the tap before: the open make-up room took the second tap, so it went no
    // further.
    EXPECT_EQ(dressUp.size(), 1u);
}

TEST_F(ListTest, ALeftwardSwipeOverAnEntryStopsTheListScrollingUntilTheFingerLifts) {
    std::vector<ListIconMediator*> entries = countingEntries(10);
    ListMediator* list = showList(entries);
    engine::TableView* table = list->getTableView();
    auto* first = static_cast<CountingEntry*>(entries[0]);
    const Vec2 start = centreOf(table->cellAtIndex(0));

    touches()->touchBegan(1, start);
    // 30 to the left is not yet enough to start a drag-out; the move to 60 is.
    touches()->touchMoved(1, start + Vec2(-30, 5));
    steps(1);
    EXPECT_EQ(first->begins, 0);
    touches()->touchMoved(1, start + Vec2(-60, 10));
    // Checked without a step in between, because the drag-out starts within the move itself.
    EXPECT_EQ(first->begins, 1);
    steps(1);
    // Until then the moves scrolled the list as usual; from now on they do not.
    const Vec2 atDragOut = table->getContentOffset();
    // The finger now goes far upwards at the same x, a movement that would scroll the list if the
    // drag-out had not stopped it.
    touches()->touchMoved(1, start + Vec2(-60, 150));
    steps(2);
    touches()->touchMoved(1, start + Vec2(-60, 250));
    steps(2);
    EXPECT_EQ(table->getContentOffset(), atDragOut) << "no scrolling during a drag-out";
    // The move that started the drag-out counts too, together with the two that followed.
    EXPECT_GE(first->moves, 3);
    touches()->touchEnded(1, start + Vec2(-60, 250));
    EXPECT_EQ(first->ends, 1);
    // Lifting the finger after a drag-out ends it and must not count as a tap.
    EXPECT_EQ(first->clicks, 0);

    // A swipe to the right never starts one; the list scrolls.
    steps(60);
    // Taken after a second's rest, so that a list still moving from the first swipe cannot pass
    // for scrolling by the second.
    const Vec2 settled = table->getContentOffset();
    touches()->touchBegan(2, start);
    touches()->touchMoved(2, start + Vec2(60, 10));
    touches()->touchMoved(2, start + Vec2(60, 150));
    steps(2);
    // The one from the first swipe; the swipe to the right, though equally long, added none.
    EXPECT_EQ(first->begins, 1);
    EXPECT_NE(table->getContentOffset(), settled);
    touches()->touchEnded(2, start + Vec2(60, 150));
}

TEST_F(ListTest, TheSlideHintsShowTheLastEntriesThenTheFirst) {
    std::vector<ListIconMediator*> entries = countingEntries(10);
    ListMediator* list = showList(entries);
    engine::TableView* table = list->getTableView();
    const Vec2 first = table->minContainerOffset(), last = table->maxContainerOffset();
    // Ten entries are taller than the 400 view. If they all fitted, the two ends would be the same
    // and the checks below would prove nothing.
    ASSERT_NE(first, last);
    EXPECT_EQ(table->getContentOffset(), first) << "built with the first entries in view";

    list->runSlideEnd(Vec2(0, 400));
    // The list jumps to the given offset at once, and the next step brings it to the far end.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 400));
    steps(1);
    EXPECT_EQ(table->getContentOffset(), last);

    list->runEndSlideStart();
    // The call only starts the movement; the offset changes with the steps that follow.
    EXPECT_EQ(table->getContentOffset(), last);
    steps(15);
    // The offset's y falls from the last entries to the first. It is on its way after 15 steps, a
    // quarter of a second, and has arrived after 31, just over half a second.
    EXPECT_GT(table->getContentOffset().y, first.y);
    EXPECT_LT(table->getContentOffset().y, last.y);
    steps(16);
    EXPECT_EQ(table->getContentOffset(), first);
    EXPECT_NE(table->cellAtIndex(0), nullptr);
}

TEST_F(ListTest, EntriesLeaveTheirExtraReferenceWithTheListAndMoveIntoNewCells) {
    // Weak pointers, so that the test itself does not keep the entries alive.
    std::vector<engine::WeakPtr<Node>> watched;
    std::vector<ListIconMediator*> entries;
    for (int i = 0; i < 10; ++i) {
        GameListIconMediator* e =
            GameListIconMediator::initSprite(i, picture("icon60.png"), "", "", "");
        entries.push_back(e);
        watched.emplace_back(e);
    }
    ListMediator* list = showList(entries);
    engine::TableView* table = list->getTableView();
    Node* firstCell = table->cellAtIndex(0);
    EXPECT_EQ(entries[0]->getParent(), firstCell);
    // Scrolls to the far end and back with a step each time, so the first entry leaves the view
    // and has to be put into a cell again.
    table->setContentOffset(table->maxContainerOffset());
    steps(1);
    table->setContentOffset(table->minContainerOffset());
    steps(1);
    EXPECT_NE(table->cellAtIndex(0), nullptr);
    // The cell is asked for again, because the one seen before scrolling need not be the one now
    // in use.
    EXPECT_EQ(entries[0]->getParent(), table->cellAtIndex(0)) << "the entry came back into view";

    // All ten hold their extra reference while the list lives, including those out of view.
    for (ListIconMediator* e : entries) EXPECT_TRUE(e->holdsListReference());
    list->removeFromParent();
    // References waiting in the pool would still keep objects alive, so it is emptied before the
    // weak pointers are read.
    engine::AutoreleasePool::drain();
    for (const auto& w : watched) EXPECT_EQ(w.get(), nullptr) << "nothing else holds the entries";
}

}  // namespace
