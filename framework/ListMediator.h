// The scrolling icon list of the make-up and dress-up trays: a layer that owns one table view
// and is its data source and delegate. Entries (ListIconMediator) are built by the room; the
// list shows them one per cell, in order, and forwards taps and drag-outs to them.
//
// Cells are never reused: whenever an entry's index comes into view a new cell is made and the
// entry moves into it, its origin at the cell's centre. Only the entries in view have cells.
//
// Drag-out: with it on, a touch that begins on a cell and goes more than 50 points left while
// staying within 49 points vertically stops scrolling the list for the rest of that touch and
// is forwarded to the entry (onBeginTouch, onMoveTouch, onEndTouch).
//
// While on stage the entries hold the extra reference of GameListIconMediator::initSprite; the
// list gives it back when it leaves the stage. Main thread only.
#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TableView.h"
#include "framework/ListIconMediator.h"

class ListMediator : public engine::Layer,
                     public engine::TableViewDataSource,
                     public engine::TableViewDelegate {
  public:
    static ListMediator* create();

    // Shows `items` in a table of `size` (also the list's content size), vertical or
    // horizontal, the first entry at the top; dragOut switches the drag-out gesture.
    void setListView(const std::vector<ListIconMediator*>& items, bool isVertical,
                     engine::Size size, bool dragOut);

    // The drag-out over a cell, forwarded to its entry (cells of negative index are ignored).
    virtual void scrollOnTouchBegin(engine::TableView* table, engine::TableViewCell* cell,
                                    engine::Touch* touch);
    virtual void scrollOnTouchMoved(engine::TableView* table, engine::TableViewCell* cell,
                                    engine::Touch* touch);
    virtual void scrollOnTouchEnd(engine::TableView* table, engine::TableViewCell* cell,
                                  engine::Touch* touch);
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    // Stored only.
    virtual engine::Node* getCallBackNode() { return callBackNode_.get(); }
    virtual void setCallBackNode(engine::Node* node) { callBackNode_ = node; }

    // The size of entry idx's cell: across the list its width (or height), along it the larger
    // of 100 and the entry's own size.
    engine::Size getIconSize(ssize_t idx) const;
    // Shows the last entries, then slides to the first ones in 0.5 s.
    void runEndSlideStart();
    // Vertical: jumps to `offset`, then lands on the last entries on the next frame.
    // Horizontal: jumps to the first entries.
    void runSlideEnd(engine::Vec2 offset);

    void onEnter() override;
    // Gives back the entries' extra references, then leaves.
    void onExit() override;

    engine::TableView* getTableView() const { return tableView_.get(); }
    const std::vector<engine::RefPtr<ListIconMediator>>& getItems() const { return items_; }
    bool getIsVertical() const { return isVertical_; }

  protected:
    ListMediator() = default;

  private:
    // The table's drag-out call-backs become the scroll call-backs above.
    void tableCellTouchBegan(engine::TableView* table, engine::TableViewCell* cell,
                             engine::Touch* touch) override;
    void tableCellTouchMoved(engine::TableView* table, engine::TableViewCell* cell,
                             engine::Touch* touch) override;
    void tableCellTouchEnded(engine::TableView* table, engine::TableViewCell* cell,
                             engine::Touch* touch) override;
    ListIconMediator* entryOf(engine::TableViewCell* cell) const;

    std::vector<engine::RefPtr<ListIconMediator>> items_;
    bool isVertical_ = true;
    engine::WeakPtr<engine::TableView> tableView_;
    engine::WeakPtr<engine::Node> callBackNode_;
};
