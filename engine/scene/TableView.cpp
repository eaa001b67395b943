/*
 * Turns a data source's cell count and sizes into running sums along one axis, and keeps only the
 * cells in view as children of the container. layout() builds positions_; refreshCells() finds the
 * visible range in it, lets go of cells outside and asks the source for those lacking. Scrolling
 * runs only the second step, while a change of source, direction, fill order or content size sets
 * layoutDirty_, which the next update() or onEnter() turns into a full reloadData(). inLayout_ and
 * inRefresh_ make refreshCells() return at once while either step is under way. used_ must stay
 * sorted by index, since lookups are binary searches.
 */
#include "engine/scene/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// A count beyond this is taken for a broken data source.
constexpr ssize_t kMaxCells = 1 << 20;
}  // namespace

TableView* TableView::create(TableViewDataSource* dataSource, Size viewSize, Node* container) {
    NewRef<TableView> table(new TableView());
    if (!table->initWithViewSize(viewSize, container)) return nullptr;
    table->setDataSource(dataSource);
    return table.autorelease();
}

bool TableView::initWithViewSize(Size viewSize, Node* container) {
    return ScrollView::initWithViewSize(viewSize, container);
}

TableView::~TableView() = default;

TableViewDataSource* TableView::getDataSource() const {
    // The raw pointer outlives a Ref source that was destroyed, so the emptied weak guard is what
    // tells.
    if (dataSourceGuarded_ && !dataSourceGuard_) return nullptr;
    return dataSource_;
}

void TableView::setDataSource(TableViewDataSource* source) {
    if (source == dataSource_) return;
    dataSource_ = source;
    // A source that is no Ref leaves the guard unset and is used through the raw pointer, so it
    // must stay alive until it is replaced.
    Ref* asRef = dynamic_cast<Ref*>(source);
    dataSourceGuard_ = asRef;
    dataSourceGuarded_ = asRef != nullptr;
    layoutDirty_ = true;
}

TableViewDelegate* TableView::getTableDelegate() const {
    return dynamic_cast<TableViewDelegate*>(getDelegate());
}

void TableView::setDirection(Direction direction) {
    if (direction == getDirection()) return;
    ScrollView::setDirection(direction);
    layoutDirty_ = true;
    needsInitialOffset_ = true;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    layoutDirty_ = true;
    needsInitialOffset_ = true;
}

void TableView::setContentSize(Size size) {
    ScrollView::setContentSize(size);
    layoutDirty_ = true;  // the container's breadth follows the view's
}

// ---------------------------------------------------------------- layout

void TableView::reloadData() {
    if (inRefresh_) {
        // Asked from inside a data-source call: the cells are being walked, do it next update.
        layoutDirty_ = true;
        return;
    }
    RefPtr<TableView> keep(this);
    layout();
    refreshCells();
    // The base version is called directly, because this class's onScrolled would refresh the cells
    // a second time.
    ScrollView::onScrolled();
}

void TableView::layout() {
    // Cleared before the source is asked, so a change it makes during the layout marks it dirty
    // again for the next update.
    layoutDirty_ = false;
    inLayout_ = true;
    std::vector<RefPtr<TableViewCell>> cells = used_;
    for (auto& cell : cells) moveCellOutOfSight(cell.get());

    bool horizontal = getDirection() == Direction::Horizontal;
    // Starts with 0 and gains one end per cell: lengths 40, 60 and 50 give {0, 40, 100, 150}.
    // There is thus one entry more than cells, and back() is the total, 0 when there are none.
    positions_.assign(1, 0.f);
    if (TableViewDataSource* source = getDataSource()) {
        ssize_t count = source->numberOfCellsInTableView(this);
        if (count < 0 || count > kMaxCells) {
            log("TableView: the data source reports %zd cells; showing none", count);
            count = 0;
        }
        positions_.reserve(static_cast<size_t>(count) + 1);
        for (ssize_t i = 0; i < count; ++i) {
            Size size = source->tableCellSizeForIndex(this, i);
            float length = horizontal ? size.width : size.height;
            if (!std::isfinite(length) || length < 0.f) {
                logOnce("TableView: the data source gave cell " + std::to_string(i) +
                        " an unusable size; it takes no room");
                length = 0.f;
            }
            positions_.push_back(positions_.back() + length);
        }
    }
    Size view = getViewSize();
    float total = positions_.back();
    setContainerSize(horizontal ? Size(total, view.height) : Size(view.width, total));

    if (needsInitialOffset_) {
        needsInitialOffset_ = false;
        bool topDown = !horizontal && fillOrder_ == VerticalFillOrder::TopDown;
        Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
        // With y up, TopDown has index 0 at the container's upper end, so it needs the lowest
        // offset to show it; BottomUp and horizontal tables start from the highest.
        applyOffset(Vec2(hi.x, topDown ? lo.y : hi.y));
    }
    inLayout_ = false;
}

Vec2 TableView::offsetFromIndex(ssize_t idx) const {
    ssize_t n = getCellCount();
    if (idx < 0 || idx >= n) return {};
    float start = positions_[static_cast<size_t>(idx)];
    float end = positions_[static_cast<size_t>(idx) + 1];
    if (getDirection() == Direction::Horizontal) return {start, 0.f};
    // The container's y runs up while positions_ run down from the top: with {0, 40, 100, 150},
    // cell 0 has its lower edge at 150 - 40 = 110 and cell 2 at 0.
    if (fillOrder_ == VerticalFillOrder::TopDown) return {0.f, positions_.back() - end};
    return {0.f, start};
}

// Both ends are inclusive, and first > last means nothing is in view. count may be smaller than
// the laid-out number, so the searches stop at it.
void TableView::visibleRange(ssize_t count, ssize_t& first, ssize_t& last) const {
    first = 0;
    last = -1;
    if (count <= 0) return;
    Vec2 off = getContentOffset();
    Size view = getViewSize();
    Node* container = getContainer();
    float a, b;  // the stretch of the layout axis in view
    if (getDirection() == Direction::Horizontal) {
        float s = container->getScaleX();
        a = -off.x / s;
        b = (view.width - off.x) / s;
    } else {
        float s = container->getScaleY();
        float lo = -off.y / s, hi = (view.height - off.y) / s;
        if (fillOrder_ == VerticalFillOrder::TopDown) {
            float total = positions_.back();
            a = total - hi;
            b = total - lo;
        } else {
            a = lo;
            b = hi;
        }
    }
    // Example: positions_ {0, 40, 100, 150}, TopDown, view height 100, off.y = -10, scale 1.
    // lo..hi is 10..110, so a = 40 and b = 140; first is 1, as cell 0 ends exactly at 40, and last
    // is 2.
    auto begin = positions_.begin();
    // first: the first cell ending after a; last: the last cell starting before b.
    first = std::upper_bound(begin + 1, begin + count + 1, a) - (begin + 1);
    last = (std::lower_bound(begin, begin + count, b) - begin) - 1;
}

void TableView::onScrolled() {
    if (inLayout_) return;
    refreshCells();
    ScrollView::onScrolled();
}

void TableView::refreshCells() {
    if (inRefresh_ || inLayout_) return;
    RefPtr<TableView> keep(this);
    inRefresh_ = true;
    TableViewDataSource* source = getDataSource();
    // Stays 0 without a source, which lets go of all shown cells. The min below keeps indices
    // inside positions_ when the source has grown since the layout; new cells wait for a reload.
    ssize_t count = 0;
    // The data source is asked on every scroll; some lean on it to follow the scrolling.
    if (source) count = std::min(source->numberOfCellsInTableView(this), getCellCount());
    ssize_t first, last;
    visibleRange(count, first, last);

    std::vector<RefPtr<TableViewCell>> cells = used_;
    // Leaving cells go first, so that dequeueCell() can hand them out to the loop below in the
    // same pass.
    for (auto& cell : cells) {
        ssize_t idx = cell->getIdx();
        if (idx < first || idx > last) moveCellOutOfSight(cell.get());
    }
    for (ssize_t i = first; i <= last; ++i) {
        // Fetched anew each round, since the previous call may have replaced or destroyed the
        // source.
        source = getDataSource();
        if (!source) break;
        if (cellAtIndex(i)) continue;
        placeCell(source->tableCellAtIndex(this, i), i);
    }
    inRefresh_ = false;
}

void TableView::updateCellAtIndex(ssize_t idx) {
    if (inRefresh_) return;
    TableViewDataSource* source = getDataSource();
    if (!source || idx < 0 || idx >= getCellCount()) return;
    ssize_t first, last;
    visibleRange(getCellCount(), first, last);
    if (idx < first || idx > last) return;
    RefPtr<TableView> keep(this);
    inRefresh_ = true;
    // The old cell has to leave used_ first: placeCell ignores a cell still in use, and the source
    // may well get this one back from dequeueCell().
    if (TableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
    placeCell(source->tableCellAtIndex(this, idx), idx);
    inRefresh_ = false;
}

bool TableView::isUsedCell(const TableViewCell* cell) const {
    return std::any_of(used_.begin(), used_.end(),
                       [cell](const RefPtr<TableViewCell>& c) { return c.get() == cell; });
}

void TableView::placeCell(TableViewCell* cell, ssize_t idx) {
    if (!cell) {
        logOnce("TableView: the data source gave no cell for index " + std::to_string(idx));
        return;
    }
    // One node can stand in one place only, so a cell already shown keeps its first index.
    if (isUsedCell(cell)) {
        if (cell->getIdx() != idx)
            logOnce("TableView: the data source gave the cell of index " +
                    std::to_string(cell->getIdx()) + " again for index " + std::to_string(idx));
        return;
    }
    RefPtr<TableViewCell> keep(cell);
    // A source may return a waiting cell it kept itself; left in the queue, it could be handed out
    // again while shown.
    freed_.erase(std::remove(freed_.begin(), freed_.end(), keep), freed_.end());
    Node* container = getContainer();
    if (cell->getParent() && cell->getParent() != container)
        cell->removeFromParentAndCleanup(false);
    cell->setAnchorPoint(Vec2(0.f, 0.f));
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
    if (!cell->getParent()) container->addChild(cell);
    auto at =
        std::lower_bound(used_.begin(), used_.end(), idx,
                         [](const RefPtr<TableViewCell>& c, ssize_t i) { return c->getIdx() < i; });
    used_.insert(at, keep);
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
    RefPtr<TableViewCell> keep(cell);
    // Out of used_ before reset(): an index of -1 in there would break the sorted order.
    used_.erase(std::remove(used_.begin(), used_.end(), keep), used_.end());
    cell->reset();
    // A cell gone from view (and perhaps soon reused for another index) no longer stands for
    // the one the touch began on.
    if (cell == beginCell_.get() && !dragOutRunning_) beginCell_.reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
    if (freed_.size() < kMaxQueuedCells) freed_.push_back(keep);
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    auto at =
        std::lower_bound(used_.begin(), used_.end(), idx,
                         [](const RefPtr<TableViewCell>& c, ssize_t i) { return c->getIdx() < i; });
    return at != used_.end() && (*at)->getIdx() == idx ? at->get() : nullptr;
}

TableViewCell* TableView::dequeueCell() {
    if (freed_.empty()) return nullptr;
    TableViewCell* cell = freed_.front().get();
    // The queue may hold the last reference, so the cell is retained across the erase and then
    // left to the autorelease pool.
    cell->retain();
    freed_.erase(freed_.begin());
    cell->autorelease();
    return cell;
}

std::vector<TableViewCell*> TableView::getCellsInView() const {
    std::vector<TableViewCell*> out;
    out.reserve(used_.size());
    for (const auto& c : used_) out.push_back(c.get());
    return out;
}

// ---------------------------------------------------------------- stage and clock

void TableView::onEnter() {
    ScrollView::onEnter();
    if (layoutDirty_) reloadData();
}

void TableView::onExit() {
    dragOutRunning_ = false;
    beginCell_.reset();
    ScrollView::onExit();
}

void TableView::update(float dt) {
    if (layoutDirty_) reloadData();
    ScrollView::update(dt);
}

// ---------------------------------------------------------------- touch

TableViewCell* TableView::cellUnderWorldPoint(Vec2 world) const {
    for (const auto& cell : used_) {
        Size size = cell->getContentSize();
        if (size.width <= 0.f && size.height <= 0.f) {
            // A cell that does not give itself a size covers its place in the layout.
            ssize_t i = cell->getIdx();
            float length =
                positions_[static_cast<size_t>(i) + 1] - positions_[static_cast<size_t>(i)];
            Size view = getViewSize();
            size = getDirection() == Direction::Horizontal ? Size(length, view.height)
                                                           : Size(view.width, length);
        }
        if (Rect(0, 0, size.width, size.height).containsPoint(cell->convertToNodeSpace(world)))
            return cell.get();
    }
    return nullptr;
}

bool TableView::onTouchBegan(Touch* touch) {
    if (!ScrollView::onTouchBegan(touch)) return false;
    dragOutRunning_ = false;
    beginCell_ = cellUnderWorldPoint(touch->getLocation());
    beginLocation_ = touch->getLocation();
    return true;
}

void TableView::onTouchMoved(Touch* touch) {
    if (dragOutEnabled_ && beginCell_) {
        RefPtr<TableView> keep(this);
        // Held locally, as a delegate call may take the table off the stage and so clear
        // beginCell_.
        RefPtr<TableViewCell> cell = beginCell_;
        if (!dragOutRunning_) {
            Vec2 at = touch->getLocation();
            float left = beginLocation_.x - at.x;
            int vertical = static_cast<int>(std::fabs(at.y - beginLocation_.y));
            // A touch from (200, 100) to (149, 149.9) qualifies: left is 51 and vertical truncates
            // to 49. At x = 150 left is 50, which is not enough, and the move goes to the scroll
            // view.
            if (left > kDragOutMinLeft && vertical <= kDragOutMaxVertical) {
                dragOutRunning_ = true;
                markTouchMoved();
                stopFingerMotion();
                if (TableViewDelegate* d = getTableDelegate())
                    d->tableCellTouchBegan(this, cell.get(), touch);
            }
        }
        if (dragOutRunning_) {
            if (TableViewDelegate* d = getTableDelegate())
                d->tableCellTouchMoved(this, cell.get(), touch);
            return;
        }
    }
    ScrollView::onTouchMoved(touch);
}

void TableView::finishDragOut(Touch* touch) {
    if (!dragOutRunning_) return;
    // Cleared before the call, so isDraggingOut() is already false in the delegate and the end is
    // reported once.
    dragOutRunning_ = false;
    RefPtr<TableViewCell> cell = beginCell_;
    if (TableViewDelegate* d = getTableDelegate()) d->tableCellTouchEnded(this, cell.get(), touch);
}

void TableView::onTouchEnded(Touch* touch) {
    RefPtr<TableView> keep(this);
    bool tap = !isTouchMoved();
    RefPtr<TableViewCell> cell = beginCell_;
    finishDragOut(touch);
    ScrollView::onTouchEnded(touch);
    beginCell_.reset();
    // The calls above may have reloaded the table, so the cell must still be shown to count as
    // tapped.
    if (tap && cell && isUsedCell(cell.get()))
        if (TableViewDelegate* d = getTableDelegate()) d->tableCellTouched(this, cell.get());
}

void TableView::onTouchCancelled(Touch* touch) {
    RefPtr<TableView> keep(this);
    finishDragOut(touch);
    ScrollView::onTouchCancelled(touch);
    beginCell_.reset();
}

}  // namespace engine
