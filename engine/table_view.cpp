// TableView: see table_view.h.
#include "engine/table_view.h"

#include <algorithm>

#include "engine/runtime.h"

namespace eng {

// Shows a long list with few cells by turning row heights into running offsets and giving cells
// only to rows that cross the view. ReadHeights fills the offsets and Refresh runs it before
// Layout, which reads them on each later frame to follow scrolling. Cells move between live_,
// keyed by row, and pool_, keyed by reuse identifier: Recycle puts them in the pool, and the
// cellForRow callback can take them out through DequeueReusableCell.
void TableView::Awake() {
  if (!scroll) scroll = GetComponent<ScrollRect>();
}

void TableView::OnDestroy() {
  for (auto& [id, cells] : pool_)
    for (Ref<TableViewCell>& c : cells)
      if (c) Destroy(&c->gameObject());
  pool_.clear();
}

RectTransform* TableView::Content() const { return scroll ? scroll->content.get() : nullptr; }

float TableView::ViewHeight() const {
  if (!scroll) return 0;
  RectTransform* view = scroll->viewport ? scroll->viewport.get() : scroll->GetComponent<RectTransform>();
  return view ? view->size().y : 0;
}

TableViewCell* TableView::DequeueReusableCell(const std::string& reuseIdentifier) {
  auto it = pool_.find(reuseIdentifier);
  if (it == pool_.end()) return nullptr;
  auto& cells = it->second;
  // Pooled references can be null by now; those are dropped until a usable cell turns up. The
  // returned cell is in neither map until Layout records it under its row.
  while (!cells.empty()) {
    Ref<TableViewCell> c = cells.back();
    cells.pop_back();
    if (!c) continue;
    c->gameObject().SetActive(true);
    return c.get();
  }
  return nullptr;
}

int TableView::PooledCellCount() const {
  int n = 0;
  for (const auto& [id, cells] : pool_) n += int(cells.size());
  return n;
}

void TableView::ReloadData() {
  reload_ = true;
  pending_ = true;
}

void TableView::NotifyHeightsChanged() { pending_ = true; }

void TableView::LateUpdate() {
  if (pending_) {
    Refresh();
    return;
  }
  Layout();  // follows the scroll position
}

void TableView::Refresh() {
  if (reload_) {
    // Row numbers are copied first because Recycle erases from live_, which would invalidate the
    // loop's iterator.
    std::vector<int> rows;
    for (auto& [row, c] : live_) rows.push_back(row);
    for (int r : rows) Recycle(r);
    reload_ = false;
  }
  ReadHeights();
  // Cleared before Layout, so a cellForRow callback that requests another refresh gets one next
  // frame.
  pending_ = false;
  Layout();
}

void TableView::ReadHeights() {
  const int n = numberOfRows ? std::max(0, numberOfRows()) : 0;
  // One extra entry holds the total, so heights 10, 20, 30 give 0, 10, 30, 60 and each height is
  // the difference of two neighbours.
  tops_.assign(size_t(n) + 1, 0);
  float y = 0;
  for (int r = 0; r < n; ++r) {
    tops_[size_t(r)] = y;
    y += heightForRow ? std::max(0.f, heightForRow(r)) : 0;
  }
  tops_[size_t(n)] = y;
  total_ = y;
  if (RectTransform* content = Content()) content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, total_);
  // rows that no longer exist go back to the pool
  std::vector<int> gone;
  for (auto& [row, c] : live_)
    if (row >= n) gone.push_back(row);
  for (int r : gone) Recycle(r);
  // Looks redundant but clamps the old offset again, since the content may have become shorter.
  SetScrollY(ScrollY());
}

void TableView::Recycle(int row) {
  auto it = live_.find(row);
  if (it == live_.end()) return;
  Ref<TableViewCell> c = it->second;
  live_.erase(it);
  if (!c) return;
  c->row = -1;
  c->gameObject().SetActive(false);
  pool_[c->reuseIdentifier].push_back(c);
}

float TableView::PositionOfRow(int row) const {
  if (tops_.empty()) return 0;
  // Out-of-range rows clamp: negative ones give 0, those past the end the total height.
  return tops_[size_t(std::clamp(row, 0, int(tops_.size()) - 1))];
}

float TableView::MaxScrollY() const { return std::max(0.f, total_ - ViewHeight()); }

float TableView::ScrollY() const {
  RectTransform* content = Content();
  return content ? content->anchoredPosition().y : 0;
}

void TableView::SetScrollY(float y) {
  RectTransform* content = Content();
  if (!content) return;
  const Vec2 p = content->anchoredPosition();
  content->SetAnchoredPosition({p.x, std::clamp(y, 0.f, MaxScrollY())});
}

TableViewCell* TableView::CellForRowIfVisible(int row) const {
  auto it = live_.find(row);
  return it == live_.end() ? nullptr : it->second.get();
}

void TableView::Layout() {
  RectTransform* content = Content();
  if (!content || tops_.empty()) return;
  const int n = int(tops_.size()) - 1;
  const float top = ScrollY(), bottom = top + ViewHeight();
  // first and last rows that overlap [top, bottom)
  int first = int(std::upper_bound(tops_.begin(), tops_.begin() + n, top) - tops_.begin()) - 1;
  first = std::max(first, 0);
  int last = first;
  while (last < n && tops_[size_t(last)] < bottom) ++last;
  std::vector<int> out;
  for (auto& [row, c] : live_)
    if (row < first || row >= last || !c) out.push_back(row);
  // Recycling comes before the cell requests, so cells leaving the view can be reused in this same
  // pass.
  for (int r : out) Recycle(r);
  for (int r = first; r < last; ++r) {
    const float h = tops_[size_t(r) + 1] - tops_[size_t(r)];
    if (h <= 0) continue;
    TableViewCell* cell = CellForRowIfVisible(r);
    const bool fresh = !cell;
    if (fresh) {
      if (!cellForRow) return;
      cell = cellForRow(r);
      // A null cell leaves the row blank; the next Layout asks again.
      if (!cell) continue;
      cell->gameObject().SetActive(true);
      cell->transform().SetParent(&content->transform(), false);
      live_[r] = cell;
    }
    cell->row = r;
    RectTransform* rt = cell->GetComponent<RectTransform>();
    if (rt) rt->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -tops_[size_t(r)]}, {0, h});
  }
}

}  // namespace eng
