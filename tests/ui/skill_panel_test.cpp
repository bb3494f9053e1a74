// The skill panel: rows from the skill table and the player's levels, the accordion (one row
// open at a time, the scroll to an opened row), an item's level, price and upgrade.
#include "ui/endless/skill_panel.h"

#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/table_view.h"
#include "engine/ui.h"
#include "framework/notice.h"
#include "progression/skill_info_manager.h"
#include "support/headless.h"
#include "ui/kit/flat_look.h"

namespace {

class SkillPanel : public test::Headless {
 protected:
  SkillListController* list = nullptr;
  eng::TableView* table = nullptr;
  // An empty in-memory store is opened before the manager is reset, which puts every skill at
  // level 1. The fixed 980 by 740 panel keeps the visible rows and the scroll limit the same on
  // each run, and the two frames let the table make its cells.
  void SetUp() override {
    Headless::SetUp();
    eng::Prefs::OpenInMemory();
    SkillInfoManager::Reset();
    ui::skillpanel::RegisterTemplates();
    eng::Canvas* c = eng::Ui::CreateCanvas("c");
    eng::GameObject* panel = eng::Instantiate(kSkillPanelTemplate, &c->transform());
    ASSERT_NE(panel, nullptr);
    panel->GetComponent<eng::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {980, 740});
    list = panel->GetComponentInChildren<SkillListController>();
    table = panel->GetComponentInChildren<eng::TableView>();
    Frames(2);
  }
  void TearDown() override {
    SkillInfoManager::Reset();
    Headless::TearDown();
  }
  // Only rows in view have a cell, so this returns null for one scrolled out. The tests ask again
  // after a refresh or a scroll rather than keep an old pointer.
  SkillCell* Cell(int row) {
    eng::TableViewCell* c = table->CellForRowIfVisible(row);
    return c ? c->GetComponent<SkillCell>() : nullptr;
  }
};

TEST_F(SkillPanel, RowsShowEverySkillAtLevelOneWithPricesAndTheLastLevelAsMax) {
  ASSERT_EQ(list->NumberOfRows(), 6);
  SkillCell* fire = Cell(0);
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->nameText->text, "烈焰");
  EXPECT_FALSE(fire->body->activeSelf());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fire->icons[size_t(i)]->lvText->text, "Lv1");
    EXPECT_TRUE(fire->items[size_t(i)]->upgradeButton->interactable());
  }
  EXPECT_EQ(fire->items[0]->priceText->text, "300");
  EXPECT_EQ(fire->items[2]->priceText->text, "5");
  // a sub-skill at its last level
  eng::Prefs::SetString(SkillInfoManager::kStoreKey, R"({"keys":["1001002"],"values":[5]})");
  // The store pairs keys and values by position, so "1001002" gets level 5. Writing the string
  // isn't enough: the levels are read again here, and SetData then hands the rebuilt rows to the
  // list.
  SkillInfoManager::InitSkillLv();
  list->SetData(SkillPanelController::BuildRows());
  Frames(1);
  fire = Cell(0);
  EXPECT_EQ(fire->icons[1]->lvText->text, "Max");
  EXPECT_EQ(fire->items[1]->priceText->text, "满级");
  EXPECT_FALSE(fire->items[1]->upgradeButton->interactable());
  // The handler is called directly because the button is disabled, which shows that it refuses a
  // skill at its last level by itself.
  fire->items[1]->OnClickUpgrade();  // nothing to buy
  EXPECT_EQ(SkillInfoManager::GetSkillLv("1001002"), 5);
}

TEST_F(SkillPanel, AnUpgradePaysTheExactPriceAndRefreshesTheRowOrSaysWhatIsMissing) {
  SkillCell* fire = Cell(0);
  ASSERT_NE(fire, nullptr);
  fire->OnHeader();  // the items show in an open row
  Frames(1);
  // One coin short of the price of 300 must be refused.
  eng::Prefs::SetInt("金币", 299);
  fire->items[0]->upgradeButton->Press();
  EXPECT_TRUE(fire->items[0]->noMoney->activeSelf());
  EXPECT_EQ(fire->items[0]->noMoneyText->text, "金币不足");
  Seconds(0.3);
  EXPECT_TRUE(fire->items[0]->noMoney->activeSelf()) << "long enough to read";
  // Together with the 0.3 s above, the wait now exceeds kMinSeconds, so the notice must be gone.
  Seconds(framework::notice::kMinSeconds);
  EXPECT_FALSE(fire->items[0]->noMoney->activeSelf());
  // Exactly the price is enough: 300 - 300 leaves 0, the level becomes 2 and the next price, 800,
  // is shown.
  eng::Prefs::SetInt("金币", 300);
  fire->items[0]->upgradeButton->Press();
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 0);
  EXPECT_EQ(fire->icons[0]->lvText->text, "Lv2");
  EXPECT_EQ(fire->items[0]->numberText->text, "20");
  EXPECT_EQ(fire->items[0]->priceText->text, "800");
  fire->items[2]->upgradeButton->Press();  // no diamonds
  EXPECT_EQ(fire->items[2]->noMoneyText->text, "钻石不足");
  EXPECT_EQ(SkillInfoManager::GetSkillLv("1001003"), 1);
}

TEST_F(SkillPanel, OneRowOpensAtATimeAndAnOpenedRowScrollsIntoView) {
  Cell(0)->OnHeader();
  Frames(1);
  EXPECT_FLOAT_EQ(list->HeightForRow(0), SkillCell::kUnfolded);
  EXPECT_TRUE(Cell(0)->body->activeSelf());
  EXPECT_LT(Cell(0)->arrow->transform().localScale().y, 0);
  Seconds(0.3);
  // The scroll target is 160 for each row above plus 10, capped at the table's limit. Row 0 gives
  // 10, and row 2 below gives 2 * 160 + 10 = 330.
  EXPECT_FLOAT_EQ(table->ScrollY(), std::min(10.f, table->MaxScrollY()));
  // opening the third row folds the first and scrolls to the third
  table->SetScrollY(300);
  // The frame lets the table lay out cells for the new offset. Without it Cell(2) could still be
  // null.
  Frames(1);
  ASSERT_NE(Cell(2), nullptr);
  Cell(2)->OnHeader();
  // The fold state and the row height change within the tap itself, so they are checked before any
  // frame runs. Only the scroll takes time.
  EXPECT_TRUE(list->rows()[0].isFold);
  EXPECT_FLOAT_EQ(list->HeightForRow(0), SkillCell::kFolded);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(table->ScrollY(), std::min(2 * 160.f + 10, table->MaxScrollY()));
  EXPECT_FALSE(list->scrolling());
  // tapping the open row again folds it without scrolling
  const float y = table->ScrollY();
  Cell(2)->OnHeader();
  EXPECT_FLOAT_EQ(list->HeightForRow(2), SkillCell::kFolded);
  EXPECT_FALSE(list->scrolling());
  Frames(2);
  EXPECT_GT(Cell(2)->arrow->transform().localScale().y, 0);
  // Folding shortens the content, so the offset may be pulled back to the new limit but must not
  // grow.
  EXPECT_LE(table->ScrollY(), y);
}

}  // namespace
