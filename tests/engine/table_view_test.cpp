// TableView: only rows in sight have cells, cells are reused through the pool, rows sit at the
// sum of the heights above them, and a height change moves the live cells without new ones.
#include "engine/table_view.h"

#include <vector>

#include "support/headless.h"

namespace {

class TableViewTest : public test::Headless {
 protected:
  eng::TableView* table = nullptr;
  std::vector<float> heights;
  int made = 0;
  void SetUp() override {
    Headless::SetUp();
    eng::Canvas* canvas = eng::Ui::CreateCanvas("Canvas", 0);
    eng::ScrollRect* s = eng::Ui::CreateScrollView("List", &canvas->transform(), {0, 0}, {600, 500}, 0);
    table = s->gameObject().AddComponent<eng::TableView>();
    table->numberOfRows = [this] { return int(heights.size()); };
    table->heightForRow = [this](int r) { return heights[size_t(r)]; };
    table->cellForRow = [this](int) -> eng::TableViewCell* {
      if (eng::TableViewCell* c = table->DequeueReusableCell("row")) return c;
      ++made;
      eng::RectTransform* rt = eng::Ui::CreateElement("Cell", nullptr);
      auto* c = rt->gameObject().AddComponent<eng::TableViewCell>();
      c->reuseIdentifier = "row";
      return c;
    };
  }
  float CellTop(int row) {
    eng::TableViewCell* c = table->CellForRowIfVisible(row);
    return c ? -c->GetComponent<eng::RectTransform>()->anchoredPosition().y : -1;
  }
};

TEST_F(TableViewTest, ScrollingThroughManyRowsReusesAboutAViewfulOfCells) {
  heights.assign(200, 100);
  table->ReloadData();
  EXPECT_TRUE(table->HasPendingRefresh());
  Frames(1);
  EXPECT_FALSE(table->HasPendingRefresh());
  EXPECT_FLOAT_EQ(table->ContentHeight(), 20000);
  EXPECT_EQ(table->LiveCellCount(), 5);  // rows 0..4 fill 500 units exactly
  for (float y = 0; y <= table->MaxScrollY(); y += 37) {
    table->SetScrollY(y);
    Frames(1);
    EXPECT_LE(table->LiveCellCount(), 6);
  }
  EXPECT_LE(made, 7);
  table->SetScrollY(1e9f);  // clamps at the end
  Frames(1);
  EXPECT_FLOAT_EQ(table->ScrollY(), 20000 - 500);
  EXPECT_NE(table->CellForRowIfVisible(199), nullptr);
  EXPECT_EQ(table->CellForRowIfVisible(0), nullptr);
  EXPECT_EQ(table->CellForRowIfVisible(199)->row, 199);
  EXPECT_FLOAT_EQ(CellTop(199), 19900);
}

TEST_F(TableViewTest, HeightChangesMoveLiveCellsAndFewerRowsReturnCellsToThePool) {
  heights = {160, 160, 160, 160, 160, 160};
  table->ReloadData();
  Frames(1);
  EXPECT_EQ(table->LiveCellCount(), 4);  // 0..3 overlap 0..500
  EXPECT_FLOAT_EQ(CellTop(2), 320);
  const int before = made;
  heights[0] = 620;  // the first row opens
  table->NotifyHeightsChanged();
  Frames(1);
  EXPECT_FLOAT_EQ(table->ContentHeight(), 620 + 5 * 160);
  EXPECT_EQ(table->LiveCellCount(), 1);  // row 0 alone fills the view
  EXPECT_EQ(table->PooledCellCount(), 3);
  EXPECT_FLOAT_EQ(table->PositionOfRow(2), 780);
  table->SetScrollY(700);
  Frames(1);
  EXPECT_FLOAT_EQ(CellTop(2), 780);
  EXPECT_EQ(made, before);  // everything came from the pool
  heights.resize(2);
  table->ReloadData();
  Frames(1);
  EXPECT_FLOAT_EQ(table->ScrollY(), 780 - 500);  // the shorter content clamps the scroll
  EXPECT_EQ(table->LiveCellCount(), 2);
  heights.clear();
  table->ReloadData();
  Frames(1);
  EXPECT_EQ(table->LiveCellCount(), 0);
  EXPECT_EQ(table->PooledCellCount(), 4);
}

}  // namespace
