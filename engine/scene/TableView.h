// A scroll view that shows a list of cells supplied by a data source, one axis only.
//
// Layout. Cell i's size comes from the data source; cells are laid end to end along the
// direction, from the left for a horizontal table and, for a vertical one, from the top (index 0
// at the top, TopDown, the default) or from the bottom (BottomUp). The container is as long as
// all cells together and as wide as the view across the axis.
//
// Cells. Only cells that overlap the view's rectangle exist, as children of the container; a
// cell merely touching an edge does not. On every scroll the table asks the data source for the
// number of cells, lets go of cells that left the view (they reset to index -1 and wait in a reuse
// queue that dequeueCell() hands out) and asks tableCellAtIndex for indices that came into view.
// The queue keeps at most kMaxQueuedCells cells.
//
// The layout is built when the table enters the stage, by reloadData(), or when changed
// (direction, fill order, data source) on the next update. The first layout (and the first after a
// change of direction or fill order) puts the first cells in view; later reloads keep the offset.
//
// Touch. A touch that travels less than kTapSlop is a tap: the delegate's tableCellTouched gets
// the cell the touch began on. The drag-out gesture, when switched on, lets a list hand a leftward
// swipe over a cell to its delegate instead of scrolling (see setDragOutEnabled).
#pragma once

#include <sys/types.h>

#include <vector>

#include "engine/scene/ScrollView.h"
#include "engine/scene/TableViewCell.h"

namespace engine {

class TableView;

class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) = 0;
    // A cell for idx: a new one, one from table->dequeueCell(), or table->cellAtIndex(idx).
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
  public:
    // A tap on a cell.
    virtual void tableCellTouched(TableView* /*table*/, TableViewCell* /*cell*/) {}
    // The drag-out gesture: began when it starts, moved on each move while it runs (the starting
    // move included), ended when its touch ends or is cancelled. cell is the cell the touch began
    // on, never nullptr (a touch that began off the cells, or whose cell scrolled out of view
    // before the gesture started, starts no drag-out); its index is -1 if a reload let go of it
    // while the gesture ran.
    virtual void tableCellTouchBegan(TableView* /*table*/, TableViewCell* /*cell*/,
                                     Touch* /*touch*/) {}
    virtual void tableCellTouchMoved(TableView* /*table*/, TableViewCell* /*cell*/,
                                     Touch* /*touch*/) {}
    virtual void tableCellTouchEnded(TableView* /*table*/, TableViewCell* /*cell*/,
                                     Touch* /*touch*/) {}
};

class TableView : public ScrollView {
  public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    static constexpr size_t kMaxQueuedCells = 16;
    // The drag-out gesture starts when the finger is more than this far left of where it began...
    static constexpr float kDragOutMinLeft = 50.f;
    // ...while its vertical distance, truncated to whole points, is at most this.
    static constexpr int kDragOutMaxVertical = 49;

    static TableView* create(TableViewDataSource* dataSource, Size viewSize,
                             Node* container = nullptr);
    bool initWithViewSize(Size viewSize, Node* container);
    const char* kindName() const override { return "tableView"; }

    TableViewDataSource* getDataSource() const;
    // Not owned; held weakly when it is also a Ref (see ScrollView::setDelegate).
    void setDataSource(TableViewDataSource* source);
    // The scroll-view delegate, when it is a table delegate.
    TableViewDelegate* getTableDelegate() const;
    using ScrollView::setDelegate;
    void setDelegate(TableViewDelegate* delegate) { ScrollView::setDelegate(delegate); }

    void setDirection(Direction direction) override;
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }
    void setVerticalFillOrder(VerticalFillOrder order);

    // Lets go of every cell, asks the data source again and shows the cells now in view.
    void reloadData();
    // The cell shown for idx, or nullptr when idx is not in view.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    // Asks the data source for idx's cell again when idx is in view.
    void updateCellAtIndex(ssize_t idx);
    // A cell that left the view, for reuse (autoreleased), or nullptr.
    TableViewCell* dequeueCell();
    // The cells in view, in index order.
    std::vector<TableViewCell*> getCellsInView() const;
    // Number of cells the layout was built for.
    ssize_t getCellCount() const { return static_cast<ssize_t>(positions_.size()) - 1; }
    // Where cell idx's lower-left corner lies in the container.
    Vec2 offsetFromIndex(ssize_t idx) const;

    // The drag-out gesture (off by default). When on, a touch that began on a cell and then goes
    // more than kDragOutMinLeft points to the left of where it began while staying within
    // kDragOutMaxVertical points vertically becomes a drag-out: the delegate's touch call-backs get
    // it and the table does not scroll for the rest of that touch.
    void setDragOutEnabled(bool on) { dragOutEnabled_ = on; }
    bool isDragOutEnabled() const { return dragOutEnabled_; }
    bool isDraggingOut() const { return dragOutRunning_; }

    void setContentSize(Size size) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

  protected:
    TableView() = default;
    ~TableView() override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onScrolled() override;

  private:
    void layout();
    void refreshCells();
    void placeCell(TableViewCell* cell, ssize_t idx);
    void moveCellOutOfSight(TableViewCell* cell);
    void visibleRange(ssize_t count, ssize_t& first, ssize_t& last) const;
    TableViewCell* cellUnderWorldPoint(Vec2 world) const;
    void finishDragOut(Touch* touch);
    bool isUsedCell(const TableViewCell* cell) const;

    TableViewDataSource* dataSource_ = nullptr;
    WeakPtr<Ref> dataSourceGuard_;
    bool dataSourceGuarded_ = false;

    VerticalFillOrder fillOrder_ = VerticalFillOrder::TopDown;
    bool layoutDirty_ = true;
    bool needsInitialOffset_ = true;
    bool inLayout_ = false;
    bool inRefresh_ = false;
    // positions_[i] is where cell i starts along the axis (from the top for TopDown);
    // positions_.back() is the total length.
    std::vector<float> positions_{0.f};
    std::vector<RefPtr<TableViewCell>> used_;  // in index order
    std::vector<RefPtr<TableViewCell>> freed_;

    bool dragOutEnabled_ = false;
    bool dragOutRunning_ = false;
    RefPtr<TableViewCell> beginCell_;
    Vec2 beginLocation_;
};

}  // namespace engine
