/*
 * Checks a scrolling table view from the outside: which cells exist at an offset, how far it may
 * scroll, how touches turn into taps, drags, flings or a sideways drag-out, and what reaches the
 * screen. Source acts as both data source and delegate, feeding lengths to the table and recording
 * its calls, while childIndices() reads the cells straight from the container. Tests build a
 * table, move it by offset or by finger, then compare those two records with the expected state.
 * Animations and flings are advanced with steps(), so a test has to step before it can see their
 * result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TableView.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

using Indices = std::vector<ssize_t>;

// Cells of given lengths along the table's axis; records what the table asks and tells.
struct Source : TableViewDataSource, TableViewDelegate {
    // Heights for a vertical table, widths for a horizontal one. The number of entries is also the
    // number of cells, so the size callback may index it without a check for any index from 0 to
    // the count minus one.
    std::vector<float> lengths;
    bool horizontal = false;
    // While this is off each requested cell is newly created, which keeps the layout tests
    // independent of recycling.
    bool reuse = false;
    int created = 0;
    int scrolls = 0;
    std::vector<ssize_t> dequeuedIdx;  // index each reused cell had when handed back
    Indices touched;
    std::vector<std::string> events;

    ssize_t numberOfCellsInTableView(TableView*) override {
        return static_cast<ssize_t>(lengths.size());
    }
    // Only the length along the scroll axis comes from the list; the other side is taken from the
    // view. In a 200 x 300 view a length of 50 gives 50 x 300 when horizontal and 200 x 50 when
    // vertical.
    Size tableCellSizeForIndex(TableView* t, ssize_t i) override {
        Size view = t->getViewSize();
        float len = lengths[static_cast<size_t>(i)];
        return horizontal ? Size(len, view.height) : Size(view.width, len);
    }
    TableViewCell* tableCellAtIndex(TableView* t, ssize_t i) override {
        // An empty queue yields null here, and the code below then creates a cell, so created
        // counts real allocations and not requests.
        TableViewCell* cell = reuse ? t->dequeueCell() : nullptr;
        // The index has to be read before the cell is returned, because the table gives it a new
        // one once it is placed.
        if (cell) dequeuedIdx.push_back(cell->getIdx());
        if (!cell) {
            cell = TableViewCell::create();
            ++created;
        }
        // Sized on both paths, since a recycled cell may come from a row of another length.
        cell->setContentSize(tableCellSizeForIndex(t, i));
        return cell;
    }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        touched.push_back(cell->getIdx());
    }
    void tableCellTouchBegan(TableView*, TableViewCell* cell, Touch*) override {
        record("began", cell);
    }
    void tableCellTouchMoved(TableView*, TableViewCell* cell, Touch*) override {
        record("moved", cell);
    }
    void tableCellTouchEnded(TableView*, TableViewCell* cell, Touch*) override {
        record("ended", cell);
    }
    // Writes one line per drag-out call, such as "began 1", so a test can compare kind, order and
    // cell in a single vector. A null cell is written as "null" and does not crash the test.
    void record(const char* what, TableViewCell* cell) {
        events.push_back(std::string(what) + " " +
                         (cell ? std::to_string(cell->getIdx()) : "null"));
    }
};

// The container's children by index (what actually exists, not what the table believes).
Indices childIndices(TableView* table) {
    Indices out;
    // Children that are not table cells are skipped by the cast, so anything else in the container
    // cannot upset the comparison.
    for (Node* n : table->getContainer()->getChildren())
        if (auto* cell = dynamic_cast<TableViewCell*>(n)) out.push_back(cell->getIdx());
    // Cells join the container as they scroll into view, so child order need not follow the index.
    // Sorting makes the result comparable with a plain list, and a duplicate cell would still show
    // up as a repeated number.
    std::sort(out.begin(), out.end());
    return out;
}

// A 200 x 300 view at (100, 100) in a running scene: its top edge is at world y 400.
class TableViews : public EngineTest {
  protected:
    // Calls runScene() each time, so a loop can ask for a fresh table per case. Only lengths and
    // horizontal are reset in source; created, scrolls, touched and events carry on from earlier
    // tables, and a test that checks them across cases has to clear them itself.
    TableView* makeTable(std::vector<float> lengths, bool horizontal = false) {
        scene = runScene();
        source.lengths = std::move(lengths);
        source.horizontal = horizontal;
        TableView* table = TableView::create(&source, Size(200, 300));
        table->setDirection(horizontal ? ScrollView::Direction::Horizontal
                                       : ScrollView::Direction::Vertical);
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
        table->setPosition(100, 100);
        // The delegate is attached after the table has been configured, so calls made during
        // create() are not recorded.
        table->setDelegate(&source);
        scene->addChild(table);
        return table;
    }
    EventDispatcher* input() { return director()->getEventDispatcher(); }
    // A drag with one move per step.
    void drag(Vec2 from, const std::vector<Vec2>& through) {
        // The finger stays down when this returns, which lets a test look at the offset in
        // mid-drag; the caller ends touch 0 itself.
        input()->touchBegan(0, from);
        for (Vec2 p : through) {
            input()->touchMoved(0, p);
            // Lets time pass between moves, so the drag has a speed and does not happen all in one
            // instant.
            steps(1);
        }
    }

    Scene* scene = nullptr;
    // Handed to the table by address as data source and delegate, so it lives in the fixture and
    // not in makeTable().
    Source source;
};

// 1000 points in a 300-point view, which puts the scroll range at 300 - 1000 = -700 up to 0.
std::vector<float> tenRows() {
    return std::vector<float>(10, 100.f);
}

}  // namespace

// Row i spans container y 900 - 100i to 1000 - 100i, and offset o shows container y from -o to 300
// - o. At -650 that is 650 to 950, which cuts into row 3 (600 to 700) and row 0 (900 to 1000), so
// four rows exist. Rows that merely touch an edge are not counted.
TEST_F(TableViews, OnlyTheCellsInViewExistAsTheOffsetChanges) {
    struct Case {
        float offset;
        Indices cells;
    };
    // Ten 100-point rows, index 0 at the top, in a 300-point view: offset -700 shows the top.
    const Case cases[] = {
        {-700.f, {0, 1, 2}},     // exactly three rows; the edges only touch rows 3
        {-650.f, {0, 1, 2, 3}},  // half of row 3 comes in at the bottom
        {-600.f, {1, 2, 3}},
        {-1.f, {6, 7, 8, 9}},  // a sliver of row 6 at the top
        {0.f, {7, 8, 9}},
        {50.f, {7, 8, 9}},  // overscrolled past the bottom end
        {400.f, {}},        // nothing left in view
    };
    TableView* table = makeTable(tenRows());
    EXPECT_EQ(childIndices(table), (Indices{0, 1, 2})) << "the first layout shows the top";
    for (const Case& c : cases) {
        // The children are compared right after this call with no step between, so the cells have
        // to be updated by the call itself.
        table->setContentOffset(Vec2(0, c.offset));
        EXPECT_EQ(childIndices(table), c.cells) << "offset " << c.offset;
    }
    // Row 0 sits at the top of the container: at the top offset its top edge is the view's.
    table->setContentOffset(Vec2(0, -700));
    // The cases end at offset 400, where no cell exists, so the offset is put back first;
    // cellAtIndex() is then checked for null before use.
    TableViewCell* first = table->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->convertToWorldSpace(Vec2(0, 100)).y, 400.f);
    EXPECT_FLOAT_EQ(first->convertToWorldSpace(Vec2(0, 0)).x, 100.f);
}

// Offset x shows container x from -x to 200 - x. At -60 that is 60 to 260: cell 0 ends at 50 and
// is gone, cell 1 (50 to 200) and cell 2 (200 to 300) remain. At 0 the view ends at 200, where
// cell 2 only touches the edge.
TEST_F(TableViews, HorizontalCellsOfDifferentWidths) {
    struct Case {
        float offset;
        Indices cells;
    };
    // Widths 50, 150, 100, 200, 80 start at 0, 50, 200, 300, 500 (580 in all).
    const Case cases[] = {{0.f, {0, 1}}, {-60.f, {1, 2}}, {-380.f, {3, 4}}, {-250.f, {2, 3}}};
    TableView* table = makeTable({50, 150, 100, 200, 80}, true);
    for (const Case& c : cases) {
        table->setContentOffset(Vec2(c.offset, 0));
        EXPECT_EQ(childIndices(table), c.cells) << "offset " << c.offset;
    }
    // Checked at the last offset, -250, where cell 3 is in view. Its position is the sum of the
    // widths before it, 50 + 150 + 100, and does not depend on the offset.
    EXPECT_FLOAT_EQ(table->cellAtIndex(3)->getPositionX(), 300.f);
}

// The minimum is view length minus content length: 300 - 1000 = -700 for the tall list and 200 -
// 580 = -380 for the wide row. Content shorter than the view gets equal limits and cannot scroll.
// Two 100-point rows rest at 300 - 200 = 100, which lifts them to the top, while a narrow row
// stays at 0, the left edge.
TEST_F(TableViews, MinAndMaxOffsets) {
    struct Case {
        const char* name;
        std::vector<float> lengths;
        bool horizontal;
        Vec2 min, max;
    };
    const Case cases[] = {
        {"tall list", tenRows(), false, {0, -700}, {0, 0}},
        {"short list rests at the top", {100, 100}, false, {0, 100}, {0, 100}},
        {"wide row", {50, 150, 100, 200, 80}, true, {-380, 0}, {0, 0}},
        {"narrow row rests at the left", {60, 60}, true, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        TableView* table = makeTable(c.lengths, c.horizontal);
        EXPECT_EQ(table->minContainerOffset(), c.min) << c.name;
        EXPECT_EQ(table->maxContainerOffset(), c.max) << c.name;
        // The first cell lies at opposite ends of the range: row 0 is at the top of the container
        // and needs the minimum offset, while column 0 is at its left and needs the maximum.
        EXPECT_EQ(table->getContentOffset(), c.horizontal ? c.max : c.min)
            << c.name << ": first cells in view";
    }
    // The short list's first row is at the top of the view.
    TableView* table = makeTable({100, 100});
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2(0, 100)).y, 400.f);
}

// The cases correspond to 60 steps a second, so 0.3 s must take exactly 18 steps even though
// neither 0.3 nor 1/60 is exact in floating point. The test stops one step early, checks what is
// left, then takes the last step.
TEST_F(TableViews, AnimatedOffsetLandsExactlyOnTheFixedClock) {
    struct Case {
        float seconds;
        int steps;  // the step on which it must land
    };
    const Case cases[] = {{0.5f, 30}, {0.3f, 18}, {1.f, 60}, {0.f, 1}};
    for (const Case& c : cases) {
        TableView* table = makeTable(tenRows());
        // The table starts at -700, so the move covers the full range. With 30 steps the offset
        // before the last one is about -700 / 30 = -23.3.
        table->setContentOffsetInDuration(Vec2(0, 0), c.seconds);
        steps(c.steps - 1);
        float y = table->getContentOffset().y;
        if (c.steps > 1) {
            EXPECT_LT(y, 0.f) << c.seconds << " s: arrived early";
            // A linear move: one step short of the end it has one step's share left.
            EXPECT_NEAR(y, -700.f / c.steps, 0.5f) << c.seconds << " s";
        } else {
            EXPECT_EQ(y, -700.f) << "a 0 s move waits for the next update";
        }
        steps(1);
        EXPECT_EQ(table->getContentOffset(), Vec2(0, 0)) << c.seconds << " s";
        EXPECT_EQ(childIndices(table), (Indices{7, 8, 9}));
        EXPECT_FALSE(table->isScrollAnimating());
        // Extra steps show that a finished animation does not go on changing the offset.
        steps(5);
        EXPECT_EQ(table->getContentOffset(), Vec2(0, 0)) << "stays";
    }
}

// Both touches start on row 1. The first moves by (3, 4), a distance of 5, and counts as a tap
// without scrolling the list; the second travels 40 points and counts as a drag.
TEST_F(TableViews, ATapReachesCellTouchedAndADragDoesNot) {
    TableView* table = makeTable(tenRows());
    // Row 1 covers world y 200 to 300.
    input()->touchBegan(0, Vec2(150, 250));
    input()->touchMoved(0, Vec2(153, 254));  // 5 points: still a tap
    input()->touchEnded(0, Vec2(153, 254));
    EXPECT_EQ(source.touched, (Indices{1}));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -700));

    source.touched.clear();
    // The offset follows the total finger travel: 290 - 250 = 40, so -700 becomes -660, with
    // nothing lost to the tap threshold.
    drag(Vec2(150, 250), {Vec2(150, 270), Vec2(150, 290)});
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -660)) << "the content follows the finger up";
    input()->touchEnded(0, Vec2(150, 290));
    EXPECT_TRUE(source.touched.empty());
    EXPECT_TRUE(source.events.empty()) << "drag-out is off";
}

TEST_F(TableViews, ATouchOutsideTheViewIsLeftToTheLayersBelow) {
    scene = runScene();
    Layer* below = Layer::create();
    scene->addChild(below);
    int heard = 0;
    TouchListener* l = TouchListener::create();
    // Counts the touch and claims it by returning true.
    l->onTouchBegan = [&](Touch*, Event*) { return ++heard, true; };
    input()->addEventListenerWithSceneGraphPriority(l, below);
    source.lengths = tenRows();
    TableView* table = TableView::create(&source, Size(200, 300));
    table->setPosition(100, 100);
    // Added after the other layer, so the table lies above it and is offered a touch first.
    scene->addChild(table);

    input()->touchBegan(0, Vec2(50, 250));  // left of the view
    // A vertical move of 100 would scroll the list if the table had taken this touch, so the
    // unchanged offset below proves it did not.
    input()->touchMoved(0, Vec2(50, 350));
    input()->touchEnded(0, Vec2(50, 350));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -700));

    input()->touchBegan(1, Vec2(150, 250));  // inside: the table swallows it
    input()->touchEnded(1, Vec2(150, 250));
    EXPECT_EQ(heard, 1);
}

// The drag-out starts on a move more than 50 points left of the start and, after truncation, less
// than 50 up or down. Each path is measured from the touch point, not from the previous move.
// Until it starts, vertical travel scrolls the list as usual; afterwards the offset is frozen, so
// {0, 30}, {-60, 30}, {-60, 120} scrolls by 30 and not by 120.
TEST_F(TableViews, DragOutBeginsOnlyFarEnoughLeftAndThenTheListHoldsStill) {
    struct Case {
        const char* name;
        bool enabled;
        std::vector<Vec2> path;  // finger positions relative to the start, one move each
        int startsAt;            // the move that starts the drag-out, -1 for none
        float scroll;            // how far the list has scrolled at the end
    };
    const Case cases[] = {
        {"straight left", true, {{-30, 0}, {-60, 0}, {-60, 100}}, 1, 0.f},
        {"left with 49.5 down (truncated to 49)", true, {{-51, -49.5f}, {-51, 60}}, 0, 0.f},
        {"exactly 50 left is not enough", true, {{-50, 0}, {-50, 40}}, -1, 40.f},
        {"left but 50 up", true, {{-60, 50}, {-60, 80}}, -1, 80.f},
        {"to the right", true, {{60, 0}, {60, 40}}, -1, 40.f},
        {"scrolled before going left", true, {{0, 30}, {-60, 30}, {-60, 120}}, 1, 30.f},
        {"gesture off", false, {{-60, 0}, {-60, 40}}, -1, 40.f},
    };
    const Vec2 start(200, 250);  // on row 1
    for (const Case& c : cases) {
        // The same source serves all cases, so leftovers from the previous one would end up in
        // this comparison.
        source.events.clear();
        source.touched.clear();
        TableView* table = makeTable(tenRows());
        table->setDragOutEnabled(c.enabled);
        input()->touchBegan(0, start);
        for (size_t i = 0; i < c.path.size(); ++i) {
            input()->touchMoved(0, start + c.path[i]);
            // Once started, the state has to last until the touch ends, even when later moves go
            // far up or down.
            EXPECT_EQ(table->isDraggingOut(), c.startsAt >= 0 && static_cast<int>(i) >= c.startsAt)
                << c.name << ", move " << i;
        }
        EXPECT_FLOAT_EQ(table->getContentOffset().y, -700.f + c.scroll) << c.name;
        input()->touchEnded(0, start + c.path.back());
        EXPECT_FALSE(table->isDraggingOut());

        std::vector<std::string> expected;
        if (c.startsAt >= 0) {
            expected.push_back("began 1");
            // The move that starts the gesture is reported twice, as began and as moved. Starting
            // at move 1 of 3 therefore gives began, moved, moved, ended.
            for (size_t i = static_cast<size_t>(c.startsAt); i < c.path.size(); ++i)
                expected.push_back("moved 1");
            expected.push_back("ended 1");
        }
        EXPECT_EQ(source.events, expected) << c.name;
        EXPECT_TRUE(source.touched.empty()) << c.name;
    }
}

// The delegate hears "ended" for a cancelled touch too, so an item being dragged out is not left
// hanging. The finger goes 80 points left in a single move, enough to start.
TEST_F(TableViews, ACancelledTouchEndsTheDragOut) {
    TableView* table = makeTable(tenRows());
    table->setDragOutEnabled(true);
    input()->touchBegan(0, Vec2(200, 250));
    input()->touchMoved(0, Vec2(120, 250));
    input()->touchCancelled(0, Vec2(120, 250));
    EXPECT_EQ(source.events, (std::vector<std::string>{"began 1", "moved 1", "ended 1"}));
    EXPECT_FALSE(table->isDraggingOut());
}

// A downward drag from the top position pushes the offset below its minimum of -700. With bouncing
// it follows the finger one to one to -800; without it the offset is held at -700 during the drag
// as well.
TEST_F(TableViews, OverscrollSpringsBackAndANonBounceableListNeverLeavesItsBounds) {
    for (bool bounceable : {true, false}) {
        TableView* table = makeTable(tenRows());
        table->setBounceable(bounceable);
        // Finger down by 100: past the top end.
        drag(Vec2(150, 300), {Vec2(150, 280), Vec2(150, 240), Vec2(150, 200)});
        EXPECT_EQ(table->getContentOffset().y, bounceable ? -800.f : -700.f);
        input()->touchEnded(0, Vec2(150, 200));
        // Ninety steps are 1.5 seconds at 60 a second, by which time the spring-back has to be
        // over.
        steps(90);
        EXPECT_EQ(table->getContentOffset(), Vec2(0, -700)) << "bounceable " << bounceable;
        EXPECT_FALSE(table->isScrollAnimating());
    }
}

// Five moves of 20 points bring the offset from -700 to -600 before release. The exact resting
// place is left open; it must lie further along than after the first step, within -700 to 0, and
// the animation must have ended.
TEST_F(TableViews, AFlingGlidesOnAndComesToRestInsideTheBounds) {
    TableView* table = makeTable(tenRows());
    std::vector<Vec2> path;
    for (int i = 1; i <= 5; ++i) path.push_back(Vec2(150, 150 + 20.f * i));
    drag(Vec2(150, 150), path);
    EXPECT_EQ(table->getContentOffset().y, -600.f);
    input()->touchEnded(0, path.back());
    steps(1);
    float afterOne = table->getContentOffset().y;
    EXPECT_GT(afterOne, -600.f) << "keeps moving the way the finger went";
    steps(300);
    float rest = table->getContentOffset().y;
    EXPECT_GT(rest, afterOne);
    EXPECT_GE(rest, -700.f);
    EXPECT_LE(rest, 0.f);
    EXPECT_FALSE(table->isScrollAnimating());
}

// Setting the container's position directly bypasses setContentOffset(), so the table notices only
// when it is updated. It then has to fill in the cells and report one scroll to the delegate.
TEST_F(TableViews, AContainerMovedFromOutsideGetsItsCellsOnTheNextUpdate) {
    TableView* table = makeTable(tenRows());
    int before = source.scrolls;
    table->getContainer()->setPosition(0, 0);  // as an action on the container would
    steps(1);
    EXPECT_EQ(childIndices(table), (Indices{7, 8, 9}));
    EXPECT_EQ(source.scrolls, before + 1);
}

// Offsets go in quarter rows, so the view shows three rows when aligned and four otherwise, which
// is where the limit of 4 comes from. The first layout already created three cells, and those
// count towards the limit of 5.
TEST_F(TableViews, CellsThatLeaveTheViewAreReused) {
    TableView* table = makeTable(tenRows());
    source.reuse = true;
    size_t most = 0;
    for (float y = -700.f; y <= 0.f; y += 25.f) {
        table->setContentOffset(Vec2(0, y));
        most = std::max(most, table->getContainer()->getChildrenCount());
    }
    EXPECT_EQ(most, 4u);
    EXPECT_LE(source.created, 5) << "scrolling through ten rows should recycle";
    EXPECT_FALSE(source.dequeuedIdx.empty());
    // An index of -1 means the table cleared it on removal, so a recycled cell cannot be mistaken
    // for its old row.
    for (ssize_t idx : source.dequeuedIdx)
        EXPECT_EQ(idx, -1) << "a queued cell is out of the table";
    EXPECT_EQ(childIndices(table), (Indices{7, 8, 9}));
}

TEST_F(TableViews, ADestroyedDataSourceIsNoLongerAsked) {
    // Joins a reference-counted node and the data source in one object, so destroying the layer
    // destroys the source as well.
    struct LayerSource : Layer, Source {};
    scene = runScene();
    RefPtr<LayerSource> owner(new LayerSource());
    // new starts with one reference and the RefPtr adds a second. Without this release, reset()
    // below would leave the object alive and the test would prove nothing.
    owner->release();  // the RefPtr holds the only reference
    owner->lengths = tenRows();
    TableView* table = TableView::create(owner.get(), Size(200, 300));
    table->setDelegate(static_cast<TableViewDelegate*>(owner.get()));
    scene->addChild(table);
    ASSERT_EQ(childIndices(table).size(), 3u);
    owner.reset();
    table->setContentOffset(Vec2(0, -300));  // would call into freed memory without the guard
    steps(2);
    EXPECT_TRUE(childIndices(table).empty());
    EXPECT_EQ(table->getDataSource(), nullptr);
    EXPECT_EQ(table->getDelegate(), nullptr);
}

// The strip runs from world x 100 to 500 while the view ends at 300. So x 299 is the last red
// column under clipping, and x 350 is red only without it.
TEST_F(TableViews, TheViewClipsItsCellsToItsRectangle) {
    for (bool clip : {true, false}) {
        TableView* table = makeTable(tenRows());
        table->setClippingToBounds(clip);
        // A red strip twice the view's width across row 0 (world y 300 to 400).
        table->cellAtIndex(0)->addChild(ColorLayer::create(Color4B(255, 0, 0, 255), 400, 100));
        // Drawn after the table, away from it: no clip may be left over for it.
        ColorLayer* after = ColorLayer::create(Color4B(0, 255, 0, 255), 50, 50);
        after->setPosition(600, 10);
        scene->addChild(after);
        RefPtr<Texture> frame = Texture::createBlank(768, 1024);
        for (int pass = 0; pass < 2; ++pass) {  // the window reuses one frame texture
            director()->drawFrame(*frame);
            Image image = frame->toImage();
            auto at = [&](float x, float y) {
                // World y counts up from the bottom and image rows count down from the top, so y
                // 350 is read from row 1024 - 350 = 674.
                return image.getPixel(static_cast<int>(x), 1024 - static_cast<int>(y));
            };
            EXPECT_EQ(at(150, 350), Color4B(255, 0, 0, 255)) << "inside";
            EXPECT_EQ(at(299, 350), Color4B(255, 0, 0, 255)) << "last column inside";
            EXPECT_EQ(at(350, 350), clip ? Color4B(0, 0, 0, 255) : Color4B(255, 0, 0, 255))
                << "outside, clip " << clip;
            EXPECT_EQ(at(620, 30), Color4B(0, 255, 0, 255)) << "after the table, pass " << pass;
        }
    }
}
