/*
 * Plays the endless mode's menus with per-frame timers, one for each screen it waits on: start,
 * revive offer and results. On the start screen it spends in a fixed order, board items first and
 * then skill upgrades, with the price of the next board item held back from the gold. Balances
 * come from eng::Prefs and are read again before each purchase, so the buying loops follow what
 * earlier purchases left. Steering is left to the AutoplayBot on the same object, which is only
 * retuned here.
 */
#include "bot/endless_autoplay.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "bot/autoplay.h"
#include "progression/endless_boards.h"
#include "progression/skill_info_manager.h"
#include "ui/endless/endless_ui.h"
#include "ui/screens/game_over.h"

namespace {
bool Shown(const eng::Ref<eng::GameObject>& g) { return g && g->activeInHierarchy(); }
bool Shown(const eng::Ref<eng::Button>& b) { return b && b->gameObject().activeInHierarchy(); }
}  // namespace

void EndlessAutoplay::Start() {
  if (auto* bot = GetComponent<AutoplayBot>()) {
    // The bot's default of 0 ignores pick-ups, so this is what turns them on.
    bot->pickupRange = 6;
    // the endless field is crowded: keep more room (the chain trails the leader and fires
    // from behind it)
    bot->avoidRange = 2.f;
    bot->deflection = 1;
  }
}

namespace {
namespace boards = progression::endlessboards;
// The cheapest board item still to buy: its price and how to buy it.
struct BoardItem {
  int price = 0;
  bool recruit = false;
  // For a recruit this is the position in boards::Recruits(); for a leader level it is the numeric
  // value of the Stat.
  size_t index = 0;
};
std::optional<BoardItem> CheapestBoardItem() {
  std::optional<BoardItem> best;
  auto consider = [&](BoardItem item) {
    // The strict comparison keeps the earlier item on a tie, so Hp goes before Speed and both
    // before recruits.
    if (!best || item.price < best->price) best = item;
  };
  for (boards::Stat s : {boards::Stat::Hp, boards::Stat::Speed})
    if (const boards::LeaderLevelRow* next = boards::Next(s)) consider({next->price, false, size_t(s)});
  const auto& recruits = boards::Recruits();
  for (size_t i = 0; i < recruits.size(); ++i)
    if (!boards::Owned(recruits[i])) consider({recruits[i].price, true, i});
  return best;
}
// Prices above this wait for the timed gift rather than for savings.
constexpr int kSavingCap = 10000;
}  // namespace

int EndlessAutoplay::NextBoardPrice() {
  const auto item = CheapestBoardItem();
  // A price of exactly 10000 is still saved for; at 10001 the result is 0 and upgrades may use all
  // the gold.
  return item && item->price <= kSavingCap ? item->price : 0;
}

int EndlessAutoplay::BuyBoards() {
  int bought = 0;
  // The cheapest item is looked up again after each purchase. Once it costs more than the gold
  // held, nothing else on the boards can be paid either.
  for (auto item = CheapestBoardItem(); item && eng::Prefs::GetInt(boards::kGoldKey) >= item->price;
       item = CheapestBoardItem()) {
    // Index 0 is read as Hp and anything else as Speed, so Stat::Hp has to keep the value 0.
    const boards::Buy r = item->recruit ? boards::BuyRecruit(item->index)
                                        : boards::BuyNextLevel(item->index == 0 ? boards::Stat::Hp : boards::Stat::Speed);
    // Without this exit a refused purchase would be picked again forever.
    if (r != boards::Buy::Done) break;
    ++bought;
  }
  return bought;
}

int EndlessAutoplay::BuyAffordableUpgrades(int reserve) {
  int bought = 0;
  for (;;) {
    // the cheapest next level of any sub-skill, in its own currency
    const SkillData* best = nullptr;
    for (const SkillData* main : SkillInfoManager::GetAllMainSkillData())
      for (int sub = 1; sub <= 3; ++sub) {
        const SkillData* cur = SkillInfoManager::GetSkillData(SkillInfoManager::SubSkillId(main->mainId, sub));
        // Skips a sub-skill that has no current data or no row for the next level, meaning it is
        // at its top.
        if (!cur || !SkillInfoManager::GetSkillData(cur->mainId, cur->subId, cur->lv + 1)) continue;
        const int keep = cur->CurrencyKey() == boards::kGoldKey ? reserve : 0;
        // The reserve applies to gold only. With 1000 gold and a reserve of 400, an upgrade for
        // 600 passes and one for 601 does not.
        if (eng::Prefs::GetInt(cur->CurrencyKey()) - keep < cur->gold) continue;
        // Prices are compared as plain numbers, even between different currencies.
        if (!best || cur->gold < best->gold) best = cur;
      }
    if (!best || SkillInfoManager::BuyNextLevel(*best) != SkillInfoManager::Upgrade::Done) return bought;
    ++bought;
  }
}

void EndlessAutoplay::Update() {
  // Unscaled time keeps the waits running when the game's time scale is 0.
  const float dt = eng::Time::unscaledDeltaTime;
  EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get();
  GameOverPanel* over = GameOverPanel::_UIGameOver.get();
  // A start already under way does not count as waiting, so the button is not pressed twice for
  // it.
  const bool onStart = ui && Shown(ui->startScreen) && !ui->starting();
  onStart_ = onStart ? onStart_ + dt : 0;
  if (onStart && onStart_ >= startWait) {
    onStart_ = 0;
    const int boardsBought = BuyBoards();
    // NextBoardPrice runs after BuyBoards, so the reserve is for the item still unbought.
    if (boardsBought + BuyAffordableUpgrades(NextBoardPrice()) > 0) ui->ShowCoinVitalityTxtvitality();
    if (ui->buttonStrat) ui->buttonStrat->Press();
  }
  const bool offer = over && Shown(over->gameOverUI);
  onOffer_ = offer ? onOffer_ + dt : 0;
  // True only in the frame where the timer crosses 0.5 s: going from 0.49 to 0.51 presses, going
  // on to 0.53 does not. One showing of the offer thus gets at most one press.
  if (offer && onOffer_ > 0.5f && onOffer_ - dt <= 0.5f && Shown(over->tili_Button)) over->tili_Button->Press();
  const bool results = over && Shown(over->settlementUI);
  onResults_ = results ? onResults_ + dt : 0;
  if (results && onResults_ >= resultsWait) {
    // Restarting the timer spaces repeated presses by resultsWait if the results stay up.
    onResults_ = 0;
    if (Shown(over->endGame_button)) over->endGame_button->Press();
  }
}
