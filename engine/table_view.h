// TableView: a vertical list that keeps only the rows in sight alive. Rows are asked for through
// data-source callbacks (count, height, cell); cells that scroll out of sight go back to a
// reuse pool under their reuse identifier and are handed out again for other rows.
//
// Guarantees:
// - At any moment the live cells are exactly the rows that overlap the viewport (plus none):
//   scrolling through a thousand rows makes about as many cells as fit in the view.
// - A cell the data source hands out is made active, put under the content and placed at its row.
// - Heights are read again after ReloadData() or NotifyHeightsChanged(); the content's height
//   is the sum of the rows' heights. Layout happens in LateUpdate (HasPendingRefresh() is true
//   until then), so several changes in one frame cost one layout.
// - Cells are children of the scroll view's content; the table never destroys a cell it did not
//   get from the data source, and destroys its pool with itself.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui.h"

namespace eng {

class TableViewCell : public Component {
 public:
  std::string reuseIdentifier;
  int row = -1;  // the row shown, -1 while in the pool
};

class TableView : public Component {
 public:
  // The data source.
  std::function<int()> numberOfRows;
  std::function<float(int row)> heightForRow;
  // Returns the cell for a row: DequeueReusableCell first, else a new cell (an object with a
  // TableViewCell component under any parent; the table re-parents it under the content).
  std::function<TableViewCell*(int row)> cellForRow;

  // The scroll view whose content holds the rows (default: one on this object).
  Ref<ScrollRect> scroll;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // A pooled cell with that identifier (activated), or null when the pool has none.
  TableViewCell* DequeueReusableCell(const std::string& reuseIdentifier);
  // Every row again: live cells go back to the pool, counts and heights are read again.
  void ReloadData();
  // Heights are read again; live cells stay and are moved.
  void NotifyHeightsChanged();
  bool HasPendingRefresh() const { return pending_; }
  // Lays out now (what LateUpdate does when a refresh is pending).
  void Refresh();

  // The live cell of a row, or null when the row is out of sight.
  TableViewCell* CellForRowIfVisible(int row) const;
  // Offset of a row's top edge from the content's top.
  float PositionOfRow(int row) const;
  float ContentHeight() const { return total_; }
  // How far the content is scrolled down (0 at the top); setting it clamps to the range.
  float ScrollY() const;
  void SetScrollY(float y);
  float MaxScrollY() const;
  int LiveCellCount() const { return int(live_.size()); }
  int PooledCellCount() const;

 private:
  RectTransform* Content() const;
  float ViewHeight() const;
  void Recycle(int row);
  void ReadHeights();
  void Layout();
  std::vector<float> tops_;  // top of each row, then the total at the end
  float total_ = 0;
  std::map<int, Ref<TableViewCell>> live_;
  std::map<std::string, std::vector<Ref<TableViewCell>>> pool_;
  bool pending_ = true;
  bool reload_ = true;
};

}  // namespace eng
