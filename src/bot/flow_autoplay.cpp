#include "bot/flow_autoplay.h"

#include <algorithm>
#include <cstdlib>

#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "core/run_options.h"
#include "fight/player_hp.h"
#include "framework/ad_mediation_service.h"
#include "ui/collection/bug_map.h"
#include "ui/collection/reward_panels.h"
#include "bot/lucky_autoplay.h"
#include "ui/screens/game_over.h"
#include "ui/rewards/daily_sign_controller.h"
#include "ui/rewards/hang_up_controller.h"
#include "rewards/hang_up_info_manager.h"
#include "ui/screens/settlement.h"
#include "ui/screens/ui_main_normal.h"

namespace {
void PressIfShown(const eng::Ref<eng::Button>& b) {
  if (b && b->gameObject().activeInHierarchy()) b->Press();
}

}  // namespace

bool FlowAutoplay::WaitForCollection(float dt) {
  if (!collect_.pressed) return false;
  collect_.waited += dt;
  if (HangUpInfoManager::Instance().TakeInFlight()) return collect_.waited < kAnswerPatience;
  collect_.pressed = false;
  if (HangUpInfoManager::paidThisRun > collect_.paidBefore) {
    collect_.failures = 0;
  } else {
    ++collect_.failures;
    collect_.pause = std::min(kMaxCollectPause, kFirstCollectPause * float(1 << std::min(collect_.failures - 1, 10)));
  }
  return false;
}

bool FlowAutoplay::PlayRewards(UiMainNormal& m) {
  // the reward panel: close it once it has been seen
  static eng::Ref<eng::GameObject> seen;
  static float seenFor = 0;
  if (eng::Transform* r = m.transform().Find("SignedReward(Clone)")) {
    // a player looks at the prize for a moment, then taps anywhere
    if (seen.get() != &r->gameObject()) seen = &r->gameObject(), seenFor = 0;
    seenFor += eng::Time::unscaledDeltaTime;
    if (auto* reward = r->gameObject().GetComponent<DailySignRewardController>())
      if (seenFor > 1.5f && reward->bgBtn) reward->bgBtn->Press();
    return true;
  }
  if (AdMediationService::HasInstance() && AdMediationService::Instance()->provider().showing()) return true;
  // the calendar: take today (three times over when an advert is ready), then close it
  if (eng::Transform* c = m.transform().Find("dailySign(Clone)")) {
    auto* cal = c->gameObject().GetComponent<DailySignController>();
    if (!cal || !cal->frameObj || !cal->frameObj->activeSelf()) return true;  // waiting for the clock
    if (cal->take1Btn && cal->take1Btn->gameObject().activeInHierarchy()) {
      if (AdMediationService::Instance()->IsRewardedVideoReady() && cal->take3Btn) cal->take3Btn->Press();
      else cal->take1Btn->Press();
    } else if (cal->closeBtn) {
      cal->closeBtn->Press();
    }
    return true;
  }
  // the jackpot: collect whenever it pays, unless a collection is being answered or paid
  // nothing a moment ago
  if (collect_.pressed || collect_.pause > 0 || HangUpInfoManager::Instance().TakeInFlight()) return false;
  HangUpInfoManager& hm = HangUpInfoManager::Instance();
  if (m.UI_logo_Image)
    if (eng::Transform* h = m.UI_logo_Image->transform().Find("hangUp"))
      if (auto* jackpot = h->gameObject().GetComponent<HangUpController>()) {
        const HangUpData* row = hm.GetHangUpData();
        if (row && hm.IsShowHangUp() && jackpot->takeBtn && jackpot->takeBtn->IsInteractable() &&
            hm.GetDiffTime() > row->time) {
          jackpot->takeBtn->Press();
          collect_ = {true, HangUpInfoManager::paidThisRun, 0, collect_.failures, 0};
          return true;
        }
      }
  return false;
}

bool FlowAutoplay::CloseRewardPanels(UiMainNormal& m, float dt) {
  RewardBugController* bug = nullptr;
  RewardMoreController* more = nullptr;
  for (eng::Transform* t : m.transform().children()) {
    if (!bug) bug = t->gameObject().GetComponent<RewardBugController>();
    if (!more) more = t->gameObject().GetComponent<RewardMoreController>();
  }
  if (!bug && !more) {
    onReward_ = 0;
    return false;
  }
  onReward_ += dt;
  if (bug) {
    // a moment to look at the new bug, then a tap anywhere
    if (onReward_ > 1.5f) PressIfShown(bug->bgBtn);
    return true;
  }
  AdMediationService* ads = AdMediationService::Instance();
  if (ads->provider().showing()) return true;  // an advert plays to its end
  if (onReward_ < 1.f) return true;
  for (auto& it : more->rewardMoreItems)
    if (it && !it->gameObject().activeSelf()) {
      onReward_ = 0;  // boxes still opening: the look starts once every slot shows
      return true;
    }
  // take every advert slot while an advert is ready, then close once every slot is shown
  for (auto& it : more->rewardMoreItems)
    if (it && it->gameObject().activeInHierarchy() && it->adBtn && it->adBtn->gameObject().activeInHierarchy() &&
        it->adBtn->interactable() && ads->IsRewardedVideoReady()) {
      it->adBtn->Press();
      onReward_ = 0;
      return true;
    }
  if (more->AllRevealed() && onReward_ > 2.f) PressIfShown(more->bgBtn);
  return true;
}

void FlowAutoplay::Start() {
  pauseAfter = core::game::ShowFloat("autoplay_pause");
  showMap = core::game::Show("autoplay_map");
  showGameOver = core::game::Show("autoplay_gameover");
}

bool FlowAutoplay::ShowMap(UiMainNormal& m) {
  if (showMap.empty()) return false;
  if (!mapOpened_) {
    eng::Transform* t = m.transform().Find("UI4button50C/5button(Clone)");
    auto* bar = t ? t->gameObject().GetComponent<MainButtonBar>() : nullptr;
    if (!bar) return false;  // no bar before level 2: play on
    PressIfShown(bar->b2);
    mapOpened_ = true;
    return true;
  }
  const int kind = std::atoi(showMap.c_str());
  if (kind > 0 && !cardOpened_)
    if (eng::GameObject* map = eng::Find("bugMap"))
      if (auto* c = map->GetComponent<BugMapController>(); c && c->cardCount() >= kind && onMain_ > mainScreenWait + 1)
        for (auto* card : map->GetComponentsInChildren<BugCardItemController>())
          if (card->roleUnlockData.id == kind) {
            PressIfShown(card->cardBtn);
            cardOpened_ = true;
          }
  return true;
}

void FlowAutoplay::Update() {
  UiMainNormal* m = UiMainNormal::_uiMain.get();
  if (!m) return;
  const float dt = eng::Time::unscaledDeltaTime;
  const Screen s = m->CurrentScreen();
  onMain_ = s == Screen::Main ? onMain_ + dt : 0;
  sinceStart_ = s == Screen::Main ? sinceStart_ + dt : 1e9f;
  onSettlement_ = s == Screen::Settlement ? onSettlement_ + dt : 0;
  onGameOver_ = s == Screen::GameOver ? onGameOver_ + dt : 0;
  // the collection bot shops on the main screen first
  if (LuckyAutoplay::Busy()) onMain_ = 0;
  collect_.pause = std::max(0.f, collect_.pause - dt);
  const bool awaitingCollection = WaitForCollection(dt);
  switch (s) {
    case Screen::Main:
      // the sign-in and the jackpot first; start waits a moment for a collection's answer
      if (awaitingCollection || PlayRewards(*m)) break;
      if (onMain_ >= mainScreenWait && ShowMap(*m)) break;
      // a start the game refused (a level that cannot be played) is tried again only now and then
      if (onMain_ >= mainScreenWait && m->UI_logo_Image && sinceStart_ >= kRetryStart)
        if (auto* logo = m->UI_logo_Image->GetComponent<StartPanel>()) {
          PressIfShown(logo->startButton);
          sinceStart_ = 0;
        }
      break;
    case Screen::Finished: break;  // every level is passed: the bot reads the congratulation
    case Screen::Settlement:
      if (CloseRewardPanels(*m, dt)) break;  // a reward panel is open over the settlement
      if (m->UISettlement)
        if (auto* st = m->UISettlement->GetComponent<SettlementPanel>())
          if (st->passBound && onSettlement_ > 0.5f) PressIfShown(st->passLevel);
      break;
    case Screen::GameOver:
      // the game-over look: the panel stays, after one revive for "restart"
      if (!showGameOver.empty() && !(showGameOver == "restart" && falls_ == 1)) break;
      if (onGameOver_ > 1.f)
        if (eng::Transform* t = m->transform().Find("GameOver-Image(Clone)"))
          if (auto* gg = t->gameObject().GetComponent<ReviveAdvertPanel>()) {
            // revive while one is offered, then restart; wait out a running advert
            if (gg->guanggo_fuhuo && gg->guanggo_fuhuo->gameObject().activeInHierarchy()) {
              if (onGameOver_ < 1.2f) gg->guanggo_fuhuo->Press();
            } else {
              PressIfShown(gg->again_gameMid);
            }
            if (onGameOver_ > 12.f) PressIfShown(gg->again_DI);
          }
      break;
    case Screen::Fight:
      inFight_ += dt;
      sinceFall_ += dt;
      if (!showGameOver.empty() && falls_ < (showGameOver == "restart" ? 2 : 1) && sinceFall_ >= kFallAfter)
        if (PlayerHP* hp = PlayerHP::_playerHP.get(); hp && !hp->ImDead) {
          ++falls_;
          sinceFall_ = 0;
          hp->Fall();
        }
      if (pauseAfter > 0 && !pausedOnce_ && inFight_ >= pauseAfter) {
        pausedOnce_ = true;
        m->PauseButton();
      }
      break;
    case Screen::Paused: break;
  }
}
