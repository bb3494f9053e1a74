// Short notices stay long enough to read: every one shows at least the notices' time in real
// seconds (also over a stopped game), and a repeated tap starts it over instead of stacking.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/table_view.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "framework/notice.h"
#include "progression/skill_info_manager.h"
#include "support/headless.h"
#include "ui/endless/skill_panel.h"
#include "ui/hud/hud_templates.h"
#include "ui/kit/no_coin.h"
#include "ui/screens/game_over.h"

namespace {

class Notices : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    eng::Prefs::OpenInMemory();
    SkillInfoManager::Reset();
    ui::hud::RegisterHudTemplates();
    ui::skillpanel::RegisterTemplates();
    canvas = eng::Ui::CreateCanvas("Canvas-UIMain");
  }
  void TearDown() override {
    eng::Time::timeScale = 1;
    SkillInfoManager::Reset();
    Headless::TearDown();
  }
  struct Notice {
    std::string name;
    std::function<void()> tap;              // what the player does that shows it
    std::function<eng::GameObject*()> shown;  // the notice's object
  };
  std::vector<Notice> AllNotices() {
    std::vector<Notice> out;
    eng::Instantiate(NoCoin::kTemplate, &canvas->transform());
    NoCoin* n = NoCoin::_noCoin.get();
    out.push_back({"no gold", [n] { n->ShowMeNoMoney(); }, [n] { return n->gobShow.get(); }});
    out.push_back({"no time", [n] { n->ShowMeNoTime(); }, [n] { return n->noTimeShow.get(); }});
    // the endless skill panel's upgrade without the gold for it
    eng::GameObject* panel = eng::Instantiate(kSkillPanelTemplate, &canvas->transform());
    panel->GetComponent<eng::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {980, 740});
    Frames(2);
    auto* table = panel->GetComponentInChildren<eng::TableView>();
    eng::TableViewCell* cell = table ? table->CellForRowIfVisible(0) : nullptr;
    SkillCell* row = cell ? cell->GetComponent<SkillCell>() : nullptr;
    if (row) row->header->Press();  // the row opens to show its upgrades
    Frames(2);
    cell = table ? table->CellForRowIfVisible(0) : nullptr;
    row = cell ? cell->GetComponent<SkillCell>() : nullptr;
    SkillItem* item = row ? row->items[0].get() : nullptr;
    if (item)
      out.push_back({"skill panel 金币不足", [item] { item->upgradeButton->Press(); },
                     [item] { return item->noMoney.get(); }});
    // the endless game over's revive for gold without the gold
    eng::GameObject* g = eng::CreateGameObject("UIGameOver", &canvas->transform());
    auto* over = g->AddComponent<GameOverPanel>();
    over->noCoin_image = eng::CreateGameObject("noCoin", &g->transform());
    over->noCoin_image->SetActive(false);
    over->resCoinNow = 200;
    over->imdead = true;
    out.push_back({"game over 金币不足", [over] { over->Jixugame_coin(); }, [over] { return over->noCoin_image.get(); }});
    return out;
  }
  eng::Canvas* canvas = nullptr;
};

TEST_F(Notices, EachStaysReadableAndATapAgainStartsItOver) {
  const std::vector<Notice> notices = AllNotices();
  ASSERT_EQ(notices.size(), 4u);
  eng::Time::timeScale = 0;  // over a stopped game too
  constexpr double kMin = framework::notice::kMinSeconds;
  static_assert(kMin >= 1.5);
  for (const Notice& n : notices) {
    SCOPED_TRACE(n.name);
    n.tap();
    Frames(1);
    ASSERT_NE(n.shown(), nullptr);
    EXPECT_TRUE(n.shown()->activeSelf()) << "shown at once";
    Seconds(kMin - 0.1);
    EXPECT_TRUE(n.shown()->activeSelf()) << "still there just before its time";
    n.tap();  // tapped again: the notice starts over
    Seconds(kMin - 0.1);
    EXPECT_TRUE(n.shown()->activeSelf()) << "the second tap restarted it";
    Seconds(0.3);
    EXPECT_FALSE(n.shown()->activeSelf()) << "gone once its time after the last tap is over";
  }
  EXPECT_EQ(eng::Prefs::GetInt("金币"), 0) << "no notice paid anything";
}

}  // namespace
