// Every price button against its purse: while the player cannot pay, the price reads in red and
// the button is dimmed; a tap then says why and pays nothing, however often it comes; once the
// purse reaches the price the button looks as before and a double press pays once.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "boot.h"
#include "collection/collection_rules.h"
#include "collection/purchases.h"
#include "collection/snake_info_manager.h"
#include "core/run_options.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/table_view.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "framework/notice.h"
#include "progression/endless_boards.h"
#include "progression/skill_info_manager.h"
#include "support/headless.h"
#include "ui/collection/collection_screens_fixture.h"
#include "ui/collection/lucky_screen.h"
#include "ui/collection/mini_fight.h"
#include "ui/endless/endless_boards.h"
#include "ui/endless/endless_screens.h"
#include "ui/endless/skill_panel.h"
#include "ui/kit/price_tag.h"
#include "ui/screens/game_over.h"
#include "ui/screens/ui_main_normal.h"

namespace {

using Purse = ui::price::Purse;
SnakeInfoManager& S() { return SnakeInfoManager::Instance(); }

class PriceButtons : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    test::RegisterGameOnce();
    SnakeInfoManager::ResetInstance();
    SkillInfoManager::Reset();
    core::game::RunOptions o;
    o.show["hints"] = "off";  // the first-time bubbles are not what this looks at
    core::game::SetRunOptions(o);
    framework::notice::SetShower([this](const std::string& t) { told.push_back(t); });
  }
  void TearDown() override {
    MiniFightControl::CloseBattle();
    core::game::SetRunOptions({});
    eng::Time::timeScale = 1;
    eng::ResetWorld();
    SnakeInfoManager::ResetInstance();
    SkillInfoManager::Reset();
    Headless::TearDown();
  }
  BugLuckyController* OpenLucky() {
    eng::Prefs::SetInt("普通过关", 6);
    return test::OpenLuckyScreen(*this);
  }
  static eng::Button* ButtonAt(const std::string& path) {
    eng::GameObject* g = eng::Find(path);
    return g ? g->GetComponent<eng::Button>() : nullptr;
  }
  eng::Canvas* Canvas() { return eng::Ui::CreateCanvas("prices"); }
  std::vector<std::string> told;  // the banner's lines

  // One price button: how to reach it with its purse one short of its price, what the player
  // owns (purse and goods, as one figure), what tells why, and how to fill the purse.
  struct Case {
    std::string name;
    std::function<void()> store;            // the state before the screen opens
    std::function<eng::Button*()> open;     // opens the screen, returns the button
    std::function<int64_t()> owned;         // what a payment would change
    std::function<bool()> saidWhy;          // the banner or the panel's own notice
    std::function<void()> fill;             // the purse now pays the price
    bool oncePerOffer = true;               // a second press of the same offer pays nothing
  };
  std::vector<Case> Cases() {
    const std::string card = R"([{"id":1,"grade":1,"focusFlag":false,"videoFlag":false},null,null])";
    auto queue = [] { return int64_t(S().GetBugDatas().size()) * 1000000 + S().GoldNum() + 1000 * int64_t(S().GemNum()); };
    auto noGold = [this] { return !told.empty() && told.back() == "金币不足"; };
    std::vector<Case> out;
    out.push_back({"draw", [] { eng::Prefs::SetInt("新金币", 99); },
                   [this] { return OpenLucky()->luckyStartBtn.get(); },
                   [] { return int64_t(S().GoldNum()) + (S().ReadBugCardDataList() ? 1000000 : 0); }, noGold,
                   [] { S().SetGoldNum(100); }});
    out.push_back({"card", [card] {
                     eng::Prefs::SetString("BUG_CARD_DATA_LIST", card);
                     eng::Prefs::SetInt("新金币", 59);  // the first bug at grade 1 costs 60
                   },
                   [this] {
                     BugLuckyController* c = OpenLucky();
                     c->bugCards[0]->cardBtn->Press();  // the first press previews it
                     return c->bugCards[0]->cardBtn.get();
                   },
                   queue, noGold, [] { S().SetGoldNum(60); }});
    out.push_back({"merge tips", [] {
                     eng::Prefs::SetString("BUG_DATA_LIST", R"([{"id":2,"grade":1},{"id":2,"grade":1},{"id":2,"grade":1}])");
                     eng::Prefs::SetInt("新金币", collection::MergePrice(2, 1) - 1);
                   },
                   [this] {
                     OpenLucky();
                     eng::GameObject* content = eng::Find("bugLucky/hechengTips/window/frame/content");
                     content->transform().GetChild(0)->gameObject().GetComponent<eng::Button>()->Press();
                     Frames(1);
                     return ButtonAt("bugLucky/hechengDetail(Clone)/frame/goldBtn");
                   },
                   queue, noGold, [] { S().SetGoldNum(collection::MergePrice(2, 1)); }});
    out.push_back({"queue place", [] {
                     eng::Prefs::SetInt("新钻石", *collection::NextCapacityPrice() - 1);
                   },
                   [this] {
                     OpenLucky();
                     ButtonAt("bugLucky/snackPreview/addCapacity")->Press();
                     Frames(1);
                     return ButtonAt("bugLucky/buyBugCapacity/frame/buyBtn");
                   },
                   [] { return int64_t(S().BugCapacity()) * 1000000 + S().GemNum(); },
                   [this] { return !told.empty() && told.back() == "钻石不足"; },
                   [] { S().SetGemNum(*collection::NextCapacityPrice()); }});
    out.push_back({"skill upgrade", [] { eng::Prefs::SetInt("金币", 299); },  // the first upgrade costs 300
                   [this]() -> eng::Button* {
                     eng::GameObject* panel = eng::Instantiate(kSkillPanelTemplate, &Canvas()->transform());
                     panel->GetComponent<eng::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {980, 740});
                     Frames(2);
                     auto* table = panel->GetComponentInChildren<eng::TableView>();
                     table->CellForRowIfVisible(0)->GetComponent<SkillCell>()->header->Press();
                     Frames(2);
                     skill_ = table->CellForRowIfVisible(0)->GetComponent<SkillCell>()->items[0].get();
                     return skill_->upgradeButton.get();
                   },
                   [] { return int64_t(eng::Prefs::GetInt("金币")) + 1000000 * SkillInfoManager::GetSkillLv("1001001"); },
                   [this] { return skill_ && skill_->noMoney->activeSelf(); },
                   [] { eng::Prefs::SetInt("金币", 300); }, false});
    out.push_back({"endless board", [] { eng::Prefs::SetInt("金币", 399); },  // the first heart costs 400
                   [this] {
                     eng::GameObject* board = eng::Instantiate(kLeaderBoardTemplate, &Canvas()->transform());
                     Frames(1);
                     return board->GetComponent<EndlessBoard>()->rows[0]->buyButton.get();
                   },
                   [] { return int64_t(eng::Prefs::GetInt("金币")) + 1000000 * progression::endlessboards::Level(progression::endlessboards::Stat::Hp); },
                   noGold, [] { eng::Prefs::SetInt("金币", 400); }, false});
    out.push_back({"gold revive", [] { eng::Prefs::SetInt("金币", 200); },  // a revive needs more than its 200
                   [this] {
                     eng::GameObject* g = eng::Instantiate(kEndlessGameOverTemplate, &Canvas()->transform());
                     over_ = g->GetComponent<GameOverPanel>();
                     over_->UiGameOver();
                     Frames(1);
                     return over_->coin_Button.get();
                   },
                   [this] { return int64_t(eng::Prefs::GetInt("金币")) + 1000000 * int64_t(over_->ResurrectedrOne); },
                   [this] { return over_ && over_->noCoin_image->activeSelf(); },
                   [] { eng::Prefs::SetInt("金币", 201); }});
    return out;
  }
  SkillItem* skill_ = nullptr;
  GameOverPanel* over_ = nullptr;
};

TEST_F(PriceButtons, AnUnaffordableTapSaysWhyAndPaysNothingAndAffordingRestoresTheLook) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    eng::ResetWorld();
    eng::Prefs::OpenInMemory();
    SnakeInfoManager::ResetInstance();
    SkillInfoManager::Reset();
    GameOverPanel::_UIGameOver.reset();
    told.clear();
    c.store();
    const eng::Ref<eng::Button> button(c.open());  // a merge detail goes once it is used
    ASSERT_TRUE(button);
    Frames(1);
    const eng::Ref<PriceTag> tag(button->GetComponent<PriceTag>());
    ASSERT_TRUE(tag);
    ASSERT_NE(tag->priceText.get(), nullptr);
    EXPECT_TRUE(tag->showsShort());
    const eng::Color price = tag->priceText->color;
    EXPECT_EQ(price, ui::price::kShortColor) << "the price reads in red";
    ASSERT_NE(tag->GetComponent<eng::CanvasGroup>(), nullptr);
    EXPECT_FLOAT_EQ(tag->GetComponent<eng::CanvasGroup>()->alpha, ui::price::kDimAlpha) << "the button is dimmed";
    EXPECT_TRUE(button->IsInteractable()) << "it still takes the tap that says why";

    const int64_t before = c.owned();
    button->Press();
    Frames(1);
    EXPECT_TRUE(c.saidWhy()) << "the tap says why";
    if (button && button->gameObject().activeInHierarchy()) button->Press();
    Frames(1);
    EXPECT_EQ(c.owned(), before) << "nothing was paid";
    ASSERT_TRUE(tag);

    // the purse reaches the price: the look is the usual one
    c.fill();
    Frames(1);
    if (c.name == "queue place") {  // its panel closed at the tap: opened again
      ButtonAt("bugLucky/snackPreview/addCapacity")->Press();
      Frames(1);
    }
    EXPECT_FALSE(tag->showsShort());
    EXPECT_NE(tag->priceText->color, ui::price::kShortColor);
    EXPECT_FLOAT_EQ(tag->GetComponent<eng::CanvasGroup>()->alpha, 1);
    if (!c.oncePerOffer) continue;
    // pressed twice while its action runs, it pays once
    const int64_t filled = c.owned();
    button->Press();
    if (button && button->gameObject().activeInHierarchy()) button->Press();
    Frames(1);
    EXPECT_NE(c.owned(), filled) << "the first press paid";
    c.fill();  // the purse holds the price again: a second payment would show
    const int64_t after = c.owned();
    if (button && button->gameObject().activeInHierarchy()) button->Press();
    Frames(1);
    EXPECT_EQ(c.owned(), after) << "the offer was taken once";
  }
}

TEST(PricePurses, APriceIsPaidFromItsOwnPurseAndNothingCostsNothing) {
  eng::Prefs::OpenInMemory();
  SnakeInfoManager::ResetInstance();
  S().SetGoldNum(50);
  S().SetGemNum(5);
  eng::Prefs::SetInt("金币", 7);
  eng::Prefs::SetInt("钻石", 2);
  struct Row {
    Purse purse;
    int64_t price;
    bool affordable;
  };
  const Row rows[] = {{Purse::Gold, 50, true},          {Purse::Gold, 51, false},        {Purse::Diamonds, 5, true},
                      {Purse::Diamonds, 6, false},      {Purse::EndlessGold, 7, true},   {Purse::EndlessGold, 8, false},
                      {Purse::EndlessDiamonds, 3, false}, {Purse::EndlessDiamonds, 0, true}, {Purse::Gold, -5, true}};
  for (const Row& r : rows) EXPECT_EQ(ui::price::CanAfford(r.purse, r.price), r.affordable) << int(r.purse) << " " << r.price;
  EXPECT_EQ(ui::price::ShortText(Purse::EndlessDiamonds), "钻石不足");
  EXPECT_EQ(ui::price::ShortText(Purse::EndlessGold), "金币不足");
  SnakeInfoManager::ResetInstance();
}

}  // namespace
