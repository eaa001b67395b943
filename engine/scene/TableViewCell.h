// One row (or column) of a table view. The table places it with anchor (0, 0) and tells it its
// index; a cell out of view or being set up has index -1.
#pragma once

#include <sys/types.h>

#include "engine/scene/Node.h"

namespace engine {

class TableViewCell : public Node {
  public:
    static TableViewCell* create();
    const char* kindName() const override { return "tableViewCell"; }

    ssize_t getIdx() const { return idx_; }
    void setIdx(ssize_t idx) { idx_ = idx; }
    // Back to "not in the table" (index -1).
    void reset() { idx_ = -1; }

  protected:
    TableViewCell() = default;

  private:
    ssize_t idx_ = -1;
};

}  // namespace engine
