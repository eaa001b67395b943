/*
 * Builds an autoreleased table cell, or returns nullptr when init() fails.
 */
#include "engine/scene/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    NewRef<TableViewCell> cell(new TableViewCell());
    if (!cell->init()) return nullptr;
    return cell.autorelease();
}

}  // namespace engine
