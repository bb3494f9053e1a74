#include "bot/endless_autoplay.h"

#include <algorithm>
#include <vector>

#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "bot/autoplay.h"
#include "progression/skill_info_manager.h"
#include "ui/endless/endless_ui.h"
#include "ui/screens/game_over.h"

namespace {
bool Shown(const eng::Ref<eng::GameObject>& g) { return g && g->activeInHierarchy(); }
bool Shown(const eng::Ref<eng::Button>& b) { return b && b->gameObject().activeInHierarchy(); }
}  // namespace

void EndlessAutoplay::Start() {
  if (auto* bot = GetComponent<AutoplayBot>()) bot->pickupRange = 6;
}

int EndlessAutoplay::BuyAffordableUpgrades() {
  int bought = 0;
  for (;;) {
    // the cheapest next level of any sub-skill, in its own currency
    const SkillData* best = nullptr;
    for (const SkillData* main : SkillInfoManager::GetAllMainSkillData())
      for (int sub = 1; sub <= 3; ++sub) {
        const SkillData* cur = SkillInfoManager::GetSkillData(SkillInfoManager::SubSkillId(main->mainId, sub));
        if (!cur || !SkillInfoManager::GetSkillData(cur->mainId, cur->subId, cur->lv + 1)) continue;
        if (eng::Prefs::GetInt(cur->CurrencyKey()) < cur->gold) continue;
        if (!best || cur->gold < best->gold) best = cur;
      }
    if (!best || SkillInfoManager::BuyNextLevel(*best) != SkillInfoManager::Upgrade::Done) return bought;
    ++bought;
  }
}

void EndlessAutoplay::Update() {
  const float dt = eng::Time::unscaledDeltaTime;
  EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get();
  GameOverPanel* over = GameOverPanel::_UIGameOver.get();
  const bool onStart = ui && Shown(ui->startScreen) && !ui->starting();
  onStart_ = onStart ? onStart_ + dt : 0;
  if (onStart && onStart_ >= startWait) {
    onStart_ = 0;
    if (BuyAffordableUpgrades() > 0) ui->ShowCoinVitalityTxtvitality();
    if (ui->buttonStrat) ui->buttonStrat->Press();
  }
  const bool offer = over && Shown(over->gameOverUI);
  onOffer_ = offer ? onOffer_ + dt : 0;
  if (offer && onOffer_ > 0.5f && onOffer_ - dt <= 0.5f && Shown(over->tili_Button)) over->tili_Button->Press();
  const bool results = over && Shown(over->settlementUI);
  onResults_ = results ? onResults_ + dt : 0;
  if (results && onResults_ >= resultsWait) {
    onResults_ = 0;
    if (Shown(over->endGame_button)) over->endGame_button->Press();
  }
}
