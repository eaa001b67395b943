/*
 * Feeds a table view from a vector of entries and passes the table's touches back to them.
 * setListView stores the entries and builds the table; the table then asks for the number, sizes
 * and cells, and tableCellAtIndex moves the matching entry into a new cell. Touches travel the
 * other way, from a cell's index through entryOf to the entry. The vector keeps the entries alive
 * while they change cells.
 */
#include "framework/ListMediator.h"

#include <algorithm>

#include "engine/core/Log.h"

using engine::Size;
using engine::TableView;
using engine::TableViewCell;

ListMediator* ListMediator::create() {
    engine::NewRef<ListMediator> list(new ListMediator());
    if (!list->init()) return nullptr;
    return list.autorelease();
}

void ListMediator::setListView(const std::vector<ListIconMediator*>& items, bool isVertical,
                               Size size, bool dragOut) {
    // The vector takes references of its own and lets go of those of an earlier call.
    items_.assign(items.begin(), items.end());
    isVertical_ = isVertical;
    // Set before the table is built, because getIconSize reads the list's size for each cell's
    // extent across the list.
    setContentSize(size);
    if (TableView* old = tableView_.get()) old->removeFromParent();
    TableView* table = TableView::create(this, size);
    table->setDirection(isVertical ? engine::ScrollView::Direction::Vertical
                                   : engine::ScrollView::Direction::Horizontal);
    table->setPosition(0, 0);
    table->setDelegate(static_cast<engine::TableViewDelegate*>(this));
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    addChild(table);
    table->setDragOutEnabled(dragOut);
    tableView_ = table;
}

ListIconMediator* ListMediator::entryOf(TableViewCell* cell) const {
    // A cell with a negative index, or one past the current entries, has no entry; the callers
    // then drop the touch.
    if (!cell || cell->getIdx() < 0) return nullptr;
    size_t idx = static_cast<size_t>(cell->getIdx());
    return idx < items_.size() ? items_[idx].get() : nullptr;
}

void ListMediator::scrollOnTouchBegin(TableView*, TableViewCell* cell, engine::Touch* touch) {
    if (ListIconMediator* entry = entryOf(cell)) entry->onBeginTouch(touch);
}
void ListMediator::scrollOnTouchMoved(TableView*, TableViewCell* cell, engine::Touch* touch) {
    if (ListIconMediator* entry = entryOf(cell)) entry->onMoveTouch(touch);
}
void ListMediator::scrollOnTouchEnd(TableView*, TableViewCell* cell, engine::Touch* touch) {
    if (ListIconMediator* entry = entryOf(cell)) entry->onEndTouch(touch);
}
void ListMediator::tableCellTouchBegan(TableView* table, TableViewCell* cell,
                                       engine::Touch* touch) {
    // Goes through the virtual scroll method, so a subclass that overrides it also receives the
    // table's own call-back.
    scrollOnTouchBegin(table, cell, touch);
}
void ListMediator::tableCellTouchMoved(TableView* table, TableViewCell* cell,
                                       engine::Touch* touch) {
    scrollOnTouchMoved(table, cell, touch);
}
void ListMediator::tableCellTouchEnded(TableView* table, TableViewCell* cell,
                                       engine::Touch* touch) {
    scrollOnTouchEnd(table, cell, touch);
}

void ListMediator::scrollViewDidScroll(engine::ScrollView*) {}
void ListMediator::scrollViewDidZoom(engine::ScrollView*) {}

// In a vertical list 150 wide, an entry of 170 x 80 gets a 150 x 100 cell and one of 170 x 150
// gets 150 x 150. An index without an entry contributes no size of its own, which leaves the
// minimum of 100 along the list.
Size ListMediator::getIconSize(ssize_t idx) const {
    Size own;
    if (idx >= 0 && static_cast<size_t>(idx) < items_.size() && items_[idx])
        own = items_[idx]->getContentSize();
    const Size list = getContentSize();
    if (isVertical_) return Size(list.width, std::max(100.f, own.height));
    return Size(std::max(100.f, own.width), list.height);
}

Size ListMediator::tableCellSizeForIndex(TableView*, ssize_t idx) {
    return getIconSize(idx);
}

TableViewCell* ListMediator::tableCellAtIndex(TableView* table, ssize_t idx) {
    // An index already on show keeps its cell. An entry has a single parent, so a second cell
    // would pull it out of the visible one.
    if (TableViewCell* shown = table ? table->cellAtIndex(idx) : nullptr) return shown;
    TableViewCell* cell = TableViewCell::create();
    const Size size = getIconSize(idx);
    cell->setContentSize(size);
    if (idx < 0 || static_cast<size_t>(idx) >= items_.size() || !items_[idx]) {
        engine::logOnce("ListMediator: the table asked for a cell past the list's entries");
        return cell;
    }
    ListIconMediator* entry = items_[idx].get();
    // The entry moves into the new cell; the list's own reference keeps it alive meanwhile.
    if (entry->getParent()) entry->removeFromParentAndCleanup(false);
    entry->setPosition(size.width * 0.5f, size.height * 0.5f);
    cell->addChild(entry);
    return cell;
}

ssize_t ListMediator::numberOfCellsInTableView(TableView*) {
    return static_cast<ssize_t>(items_.size());
}

void ListMediator::tableCellTouched(TableView*, TableViewCell* cell) {
    if (ListIconMediator* entry = entryOf(cell)) entry->onClick();
}

void ListMediator::runEndSlideStart() {
    TableView* table = tableView_.get();
    if (!table) return;
    // Reloaded first, so that the offsets read below belong to the current entries.
    table->reloadData();
    table->setContentOffset(table->maxContainerOffset());
    table->setContentOffsetInDuration(table->minContainerOffset(), 0.5f);
}

void ListMediator::runSlideEnd(engine::Vec2 offset) {
    TableView* table = tableView_.get();
    if (!table) return;
    table->reloadData();
    if (isVertical_) {
        table->setContentOffset(offset);
        table->setContentOffsetInDuration(table->maxContainerOffset(), 0.f);
    } else {
        // The offset argument plays no part in a horizontal list.
        table->setContentOffset(table->minContainerOffset());
    }
}

void ListMediator::onEnter() {
    engine::Layer::onEnter();
}

void ListMediator::onExit() {
    // Giving the references back cannot destroy an entry during this loop, since items_ still
    // holds its own. Entering the stage again does not take them anew.
    for (const auto& entry : items_)
        if (entry) entry->giveBackListReference();
    engine::Layer::onExit();
}
