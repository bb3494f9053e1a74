/*
 * Runs what follows a death in both modes. In the normal mode a panel object stops time when it
 * starts, offers a revive or a restart, and destroys itself once either is carried out. In the
 * endless mode one lasting panel is reached through a hook: a first death opens a timed offer,
 * while a later one or an expired offer goes through FinalDeath to the results and their payout.
 * BlackButton then clears the game's counters and returns to the start. The panels work through
 * shared statics such as FightRegistry, the stored balances and the global time scale, which must
 * be back at 1 before play resumes.
 */
#include "ui/screens/game_over.h"

#include <cmath>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "core/registry.h"
#include "core/template_paths.h"
#include "core/texts.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "fight/hero_system.h"
#include "fight/leader_movement.h"
#include "fight/player_bullets.h"
#include "fight/player_hp.h"
#include "fight/player_hp_links.h"
#include "framework/ad_mediation_service.h"
#include "framework/notice.h"
#include "levels/endless_runner.h"
#include "levels/normal_game_level.h"
#include "progression/player_profile.h"
#include "ui/kit/banner_tips.h"
#include "ui/kit/price_tag.h"
#include "ui/kit/screen_links.h"
#include "ui/screens/ui_main_normal.h"
#include "ui/kit/ui_style.h"

using namespace ui::uistyle;

namespace {
// Adds to a 32-bit stored balance; the sum stops at the type's limit and never goes below 0.
void AddToBalance(const char* key, int64_t delta) {
  // The sum is made in 64 bits so it cannot wrap before the clamp: 2147483000 + 1000 is stored as
  // 2147483647.
  const int64_t v = int64_t(eng::Prefs::GetInt(key)) + delta;
  eng::Prefs::SetInt(key, int32_t(std::clamp<int64_t>(v, 0, INT32_MAX)));
}

// Sends by message name to the leader and to the heroes still alive; list entries whose object is
// gone are skipped.
void SendAll(const char* msg) {
  if (eng::GameObject* leader = FightRegistry::playercq.get()) leader->SendMessage(msg);
  for (auto& h : FightRegistry::heroTranS)
    if (h) h->SendMessage(msg);
}
void ShowJoy(bool on) {
  if (UiMainNormal* m = UiMainNormal::_uiMain.get())
    if (m->UI_Joy) m->UI_Joy->SetActive(on);
}
void Reset(PlayerHP* hp) {
  if (hp) hp->ResetHP();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// the normal panel
// ---------------------------------------------------------------------------------------------
void ReviveAdvertPanel::Awake() {
  if (guanggo_fuhuo) guanggo_fuhuo->onClick.AddListener([this] { ReviveByVideo(); });
  // Both restart buttons share one handler; Start leaves just one of them visible.
  if (again_gameMid) again_gameMid->onClick.AddListener([this] { Again_gameButton(); });
  if (again_DI) again_DI->onClick.AddListener([this] { Again_gameButton(); });
}

void ReviveAdvertPanel::Start() {
  ShowJoy(false);
  const NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get();
  // Without a level runner there is no revive count to spend, so the panel falls back to the
  // restart alone.
  const bool canRevive = runner && runner->maximumResurrectionCount > 0;
  // the tip tells what the buttons offer: a revive by video, or (once it is used) a restart
  if (tip) tip->text = core::text::Get(canRevive ? "gameover.tip_revive" : "gameover.tip_restart");
  if (!canRevive) {
    if (guanggo_fuhuo) guanggo_fuhuo->gameObject().SetActive(false);
    if (again_DI) again_DI->gameObject().SetActive(false);
    if (anim) anim->SetBool("zhongjian", true);
  } else {
    if (again_gameMid) again_gameMid->gameObject().SetActive(false);
    if (again_DI) again_DI->gameObject().SetActive(true);
    if (anim) anim->SetBool("xiamian", true);
  }
  // Stops the fight behind the panel. JieshouGG and Again_gameButton each set the scale back to 1,
  // so another way of closing the panel would have to do so too.
  eng::Time::timeScale = 0;
}

void ReviveAdvertPanel::ReviveByVideo() {
  // The reward may arrive after the panel was destroyed by a restart, so the callback holds a Ref
  // and checks it instead of capturing this.
  eng::Ref<ReviveAdvertPanel> self(this);
  AdMediationService::Instance()->ShowRewardedVideo([self] {
    if (ReviveAdvertPanel* p = self.get()) p->JieshouGG();
  });
}

void ReviveAdvertPanel::JieshouGG() {
  // Shared with Again_gameButton: whichever comes first wins, so a repeated reward or a restart
  // already under way cannot spend a second revive.
  if (done_) return;
  done_ = true;
  // Spends the revive on the runner, which outlives this panel; with the count down from 1 to 0,
  // the panel of the next death offers a restart only.
  if (NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get()) --runner->maximumResurrectionCount;
  ++UiMainNormal::revivesThisRun;
  ShowJoy(true);
  Reset(PlayerHP::_playerHP.get());
  SendAll("NowInvincible");
  eng::Time::timeScale = 1;
  eng::Destroy(&gameObject());
}

// Restarts the level from scratch. The old attempt is stopped and its clones are removed before
// StartGame, which comes after every reset so that the new attempt does not begin on leftovers of
// the old one.
void ReviveAdvertPanel::Again_gameButton() {
  if (done_) return;
  done_ = true;
  if (eng::GameObject* leader = FightRegistry::playercq.get())
    if (auto* mv = leader->GetComponent<LeaderMovement>()) mv->CancelCharge();
  NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get();
  if (runner) {
    runner->StopXIECHENG();
    runner->InTheLevel = false;
  }
  Reset(PlayerHP::_playerHP.get());
  FightRegistry::PlayerAllSpeed = 1;
  UiMainNormal::DestroyAllCloneS();
  // Gives the new attempt its one revive back, whether or not the last one used it.
  if (runner) runner->maximumResurrectionCount = 1;
  eng::Time::timeScale = 1;
  if (UiMainNormal* m = UiMainNormal::_uiMain.get()) m->StartGame();
  eng::Destroy(&gameObject());
}

// ---------------------------------------------------------------------------------------------
// the endless panel
// ---------------------------------------------------------------------------------------------
void GameOverPanel::Awake() {
  // A second panel removes just its own component and returns before wiring anything, so the hook
  // and the buttons stay with the first.
  if (_UIGameOver && _UIGameOver.get() != this) {
    eng::Destroy(this);
    return;
  }
  _UIGameOver = this;
  // Lets the fight code open this panel without depending on it. The lambda looks the panel up at
  // each call, and false tells the caller that no panel took the death.
  fight::playerhp_links::Screens::endlessGameOver = [] {
    GameOverPanel* p = _UIGameOver.get();
    if (!p) return false;
    p->UiGameOver();
    return true;
  };
  if (tili_Button) tili_Button->onClick.AddListener([this] { ReviveByVideo(); });
  if (coin_Button) coin_Button->onClick.AddListener([this] { Jixugame_coin(); });
  if (GuangGO_X3_button) GuangGO_X3_button->onClick.AddListener([this] { TripleByVideo(); });
  if (endGame_button) endGame_button->onClick.AddListener([this] { BlackButton(); });
  if (gameOverUI) gameOverUI->SetActive(false);
  if (settlementUI) settlementUI->SetActive(false);
}

void GameOverPanel::UiGameOver() {
  // Further deaths reported while one is being handled are ignored; otherwise the offer would
  // reopen and a second countdown would start.
  if (imdead) return;
  imdead = true;
  // The single revive of this game is used up, so the death is final and no offer is shown.
  if (ResurrectedrOne > 0) {
    StartCoroutine(FinalDeath());
    return;
  }
  if (PlayerHP* hp = PlayerHP::_playerHP.get())
    if (auto* c = hp->GetComponent<eng::Collider2D>()) c->SetEnabled(false);
  if (gameOverUI) gameOverUI->SetActive(true);
  countDownTime = PlayerProfile::deadTimeToTesurrection;
  if (timeDeadCountdown) timeDeadCountdown->text = std::to_string(countDownTime) + "s";
  // Nearly freezes the fight but must not be 0: Countdown waits in scaled time, and its 0.01 s at
  // this scale last about one real second, whereas at 0 they would never pass.
  eng::Time::timeScale = 0.01f;
  // A game with a revive behind it has already left above, so the used count is 0 here and the
  // price is the base: 200 + 200 * 0 / 2 = 200.
  resCoinNow = RevivePrice(resCoinCount, ResurrectedrOne);
  // dimmed with its price in red while the gold does not pay it (a gold revive needs more gold
  // than its price, so the tag asks one coin more)
  if (coin_Button)
    PriceTag::Attach(coin_Button->gameObject(), ui::uistyle::ButtonLabel(coin_Button.get()), ui::price::Purse::EndlessGold)
        ->SetPrice(int64_t(resCoinNow) + 1);
  countdown_ = StartCoroutine(Countdown());
  if (noTili_image) noTili_image->SetActive(false);
  if (noCoin_image) noCoin_image->SetActive(false);
}

// One pass lasts about a real second under the slowed clock. Starting from 6, the text turns to 5s
// after the first pass, and the sixth closes the offer and makes the death final.
eng::Routine GameOverPanel::Countdown() {
  for (;;) {
    --countDownTime;
    co_await eng::WaitForSeconds(0.01f);
    if (timeDeadCountdown) timeDeadCountdown->text = std::to_string(std::max(0, countDownTime)) + "s";
    if (countDownTime <= 0) {
      countDownTime = 0;
      if (gameOverUI) gameOverUI->SetActive(false);
      // Must precede FinalDeath, whose scaled wait of 1.7 s would take 170 real seconds at 0.01.
      eng::Time::timeScale = 1;
      StartCoroutine(FinalDeath());
      co_return;
    }
  }
}

void GameOverPanel::Jixugame_coin() {
  if (!imdead || ResurrectedrOne > 0) return;  // no offer open (a second press pays nothing)
  {
    eng::Prefs::Transaction tx(eng::Prefs::Refused::Drop);  // a revive bought with gold
    // Equality is refused as well: at a price of 200, a balance of 200 shows the notice, while 201
    // pays and leaves 1.
    if (resCoinNow >= eng::Prefs::GetInt("金币")) {
      StopCoroutine(noCoinFlash_);  // a repeated tap starts the notice over
      noCoinFlash_ = StartCoroutine(NoCoinFlash());
      return;
    }
    eng::Prefs::SetInt("金币", eng::Prefs::GetInt("金币") - resCoinNow);
    if (!tx.Commit()) {
      BannerTips::ShowNotSaved();  // nothing was paid: the offer stays open
      return;
    }
  }
  // Reached only after the payment was committed, so a refused save never gives a free revive.
  Revive(false);
}

eng::Routine GameOverPanel::NoCoinFlash() {
  if (noTili_image) noTili_image->SetActive(false);
  if (noCoin_image) noCoin_image->SetActive(true);
  // real seconds: the panel may stand over a stopped game
  co_await eng::WaitForSecondsRealtime(framework::notice::kMinSeconds);
  if (noCoin_image) noCoin_image->SetActive(false);
}

void GameOverPanel::ReviveByVideo() {
  eng::Ref<GameOverPanel> self(this);
  AdMediationService::Instance()->ShowRewardedVideo([self] {
    if (GameOverPanel* p = self.get()) p->Revive(true);
  });
}

void GameOverPanel::Revive(bool byVideo) {
  if (!imdead) return;  // a second reward for the same offer revives nothing
  if (byVideo) {
    // the field is cleared by the shock wave when one is in the scene
    if (eng::GameObject* wave = eng::Find("killAllmonster")) wave->SendMessage("killallMonsStart");
  }
  // Left running, the countdown would race through its remaining passes at normal speed and end in
  // FinalDeath for a player who was just revived.
  StopCoroutine(countdown_);
  if (gameOverUI) gameOverUI->SetActive(false);
  eng::Time::timeScale = 1;
  Reset(PlayerHP::_playerHP.get());
  SendAll("NowInvincible");
  // Reopens UiGameOver for the next death, which the raised ResurrectedrOne then makes final.
  imdead = false;
  ++ResurrectedrOne;
  ++UiMainNormal::revivesThisRun;  // the run report counts the revives of both modes
}

// Plays the end of the run, then opens the results. It expects the time scale to be 1 and leaves
// imdead set, so no other death is taken up meanwhile.
eng::Routine GameOverPanel::FinalDeath() {
  eng::Transform* others = FightRegistry::AllotherS_Object ? &FightRegistry::AllotherS_Object->transform() : nullptr;
  if (eng::GameObject* e = eng::Instantiate(explosion, FightRegistry::playerPos, 0, others)) {
    e->transform().SetLocalScale(3);
    if (auto* blast = e->GetComponent<BlastBullet>()) blast->aoeID = 4;  // a fire burst
  }
  if (EndlessRunner* runner = EndlessRunner::_endlessRunner.get()) runner->StopRunner();
  FightRegistry::PlayerAllSpeed = 0;
  for (auto& h : FightRegistry::heroTranS)
    if (h) eng::Destroy(h.get());
  // Drops the entries of the heroes just destroyed, so later walks over the list find nothing.
  FightRegistry::heroTranS.clear();
  fight::herochain::SetLeaderTint(eng::Color(0, 0, 0, 0));
  co_await eng::WaitForSeconds(1.7f);
  GoTosettlementUI();
}

// Shows and pays out the results. The stored bests are read before the payout overwrites them,
// because the record marks compare against the old values.
void GameOverPanel::GoTosettlementUI() {
  // Fractions are dropped: 57 coins pay 5 gold. The triple adds int(114 * 0.1) = 11, computed from
  // the coins and not from the rounded 5, so the total is 16.
  const int g = EarnedGold(FightRegistry::playerCoins);
  if (levelcoin1) levelcoin1->text = std::to_string(g);
  if (settlementUI) settlementUI->SetActive(true);
  EndlessRunner* runner = EndlessRunner::_endlessRunner.get();
  const int kills = FightRegistry::playerkill, bestKills = eng::Prefs::GetInt("击杀");
  const int level = runner ? runner->gameEndlessLevel : 0, bestLevel = eng::Prefs::GetInt(kBestLevelKey);
  const bool killRecordNow = IsRecord(kills, bestKills), levelRecordNow = IsRecord(level, bestLevel);
  // the best shown is the best after this game
  if (topkill_text) topkill_text->text = std::to_string(std::max(kills, bestKills));
  if (nowkill_text) nowkill_text->text = std::to_string(kills);
  if (level_text) level_text->text = std::to_string(level);
  if (killRecord) killRecord->SetActive(killRecordNow);
  if (levelRecord) levelRecord->SetActive(levelRecordNow);
  if (killRecordNow || levelRecordNow) StartCoroutine(RecordFlash());
  GetDiamonds = runner ? runner->councilDiamonds : councilDiamonds;
  if (zuanshi_text_JS) zuanshi_text_JS->text = std::to_string(GetDiamonds);
  {
    eng::Prefs::Transaction tx;  // the game's payout and its best kill count, together
    AddToBalance("钻石", GetDiamonds);
    AddToBalance("金币", g);
    if (eng::Prefs::GetInt("击杀") < FightRegistry::playerkill) eng::Prefs::SetInt("击杀", FightRegistry::playerkill);
    if (levelRecordNow) eng::Prefs::SetInt(kBestLevelKey, level);
  }
  // the balances after this game's payout
  if (GameCoin) GameCoin->text = PlayerProfile::ShortFormat(eng::Prefs::GetInt("金币"));
  if (GameDiamonds) GameDiamonds->text = PlayerProfile::ShortFormat(eng::Prefs::GetInt("钻石"));
  // Kills are finished with once stored, but playerCoins must stay until BlackButton because
  // TripleByVideo still computes its extra from it.
  FightRegistry::playerkill = 0;
  tripled_ = false;
}

// The record marks pulse and a white flash crosses the results card (real time: the results
// show over a stopped or slowed game).
eng::Routine GameOverPanel::RecordFlash() {
  eng::Image* flash = nullptr;
  if (settlementUI)
    if (eng::Transform* t = settlementUI->transform().Find("Card/RecordFlash")) flash = t->gameObject().GetComponent<eng::Image>();
  // Runs for 1.6 s. The marks swell to at most 1.18 times their size about every 0.67 s, and the
  // flash fades from 0.55 to nothing in the first half second, passing 0.275 at 0.25 s.
  for (float t = 0; t < 1.6f; t += eng::Time::unscaledDeltaTime) {
    const float beat = 1 + 0.18f * std::max(0.f, std::sin(t * 9.4f));
    for (const eng::Ref<eng::GameObject>& mark : {killRecord, levelRecord})
      if (mark && mark->activeSelf()) mark->transform().SetLocalScale(beat);
    if (flash) flash->color.a = 0.55f * std::max(0.f, 1 - t / 0.5f);
    co_await eng::NextFrame();
  }
  // The loop can end in mid-beat, so the scale and the flash are put back to rest explicitly.
  for (const eng::Ref<eng::GameObject>& mark : {killRecord, levelRecord})
    if (mark) mark->transform().SetLocalScale(1);
  if (flash) flash->color.a = 0;
}

void GameOverPanel::TripleByVideo() {
  eng::Ref<GameOverPanel> self(this);
  AdMediationService::Instance()->ShowRewardedVideo([self] {
    GameOverPanel* p = self.get();
    // Pays the extra once per results screen; GoTosettlementUI clears the mark for the next game.
    if (!p || p->tripled_) return;
    p->tripled_ = true;
    {
      eng::Prefs::Transaction tx;
      AddToBalance("金币", TripleExtraGold(FightRegistry::playerCoins));
      AddToBalance("钻石", 2 * int64_t(p->GetDiamonds));
    }
    // Has to follow the payout, since it zeroes the coins and diamonds the extra is computed from.
    p->BlackButton();
  });
}

void GameOverPanel::ResetForNewGame() {
  imdead = false;
  ResurrectedrOne = 0;
  if (PlayerHP* hp = PlayerHP::_playerHP.get())
    if (auto* c = hp->GetComponent<eng::Collider2D>()) c->SetEnabled(true);
  // Ends a pending countdown or FinalDeath, which would otherwise open the results and pay out for
  // a game already left.
  StopAllCoroutines();
  if (gameOverUI) gameOverUI->SetActive(false);
  if (settlementUI) settlementUI->SetActive(false);
}

// Closes the results and returns to the start. It also stops a RecordFlash still playing and
// readies the revive count, the collider and the leader's position for the next game.
void GameOverPanel::BlackButton() {
  GetDiamonds = 0;
  councilDiamonds = 0;
  imdead = false;
  FightRegistry::playerCoins = 0;
  if (PlayerHP* hp = PlayerHP::_playerHP.get()) {
    hp->ImDead = false;
    if (auto* c = hp->GetComponent<eng::Collider2D>()) c->SetEnabled(true);
  }
  eng::Time::timeScale = 1;
  StopAllCoroutines();
  UiMainNormal::DestroyAllCloneS();
  if (eng::GameObject* leader = FightRegistry::playercq.get()) leader->transform().SetPosition({0, 0});
  if (EndlessRunner* runner = EndlessRunner::_endlessRunner.get()) runner->StopRunner();
  if (stateUI) stateUI->SetActive(true);
  ResurrectedrOne = 0;
  if (settlementUI) settlementUI->SetActive(false);
  if (gameOverUI) gameOverUI->SetActive(false);
  // the panel itself stays in the scene for the next game
  ui::links::EndlessBackToStart();
}

// ---------------------------------------------------------------------------------------------
// templates
// ---------------------------------------------------------------------------------------------
namespace {
// Builds the normal mode's panel with all three buttons, leaving Start to hide those that do not
// apply. The revive button and the middle restart are centred 50 units apart but 140 and 150 high,
// so they would overlap if shown together.
void BuildGameOver(eng::GameObject& root) {
  FullScreen(root);
  auto* shade = root.AddComponent<eng::Image>();
  shade->color = kShade;
  auto* gg = root.AddComponent<ReviveAdvertPanel>();
  gg->anim = root.AddComponent<eng::Animator>();
  eng::Transform* t = &root.transform();
  auto* card = Card(t, "Card", {0, 60}, {860, 980}, kCream, 0.08f);
  eng::Transform* c = &card->transform();
  auto* head = Card(c, "Head", {0, 420}, {860, 150}, kRed, 0.3f);
  Label(&head->transform(), "Title", {0, 0}, {800, 130}, core::text::Get("gameover.title"), 68, eng::Color::White());
  // a knocked-out leader: a pale body with crossed eyes
  Card(c, "Body", {0, 150}, {230, 230}, eng::Color::Hex(0xFFD100, 0.85f), 0.5f);
  Label(c, "Eyes", {0, 170}, {230, 120}, "×  ×", 64, kInk);
  gg->tip = Label(c, "Tip", {0, -60}, {760, 110}, core::text::Get("gameover.tip_revive"), 46, kInk);
  gg->guanggo_fuhuo =
      Btn(c, "guanggo_fuhuo", {0, -190}, {620, 140}, core::text::Get("gameover.revive_button"), kGreen, 56);
  gg->again_DI = Btn(c, "again_DI", {0, -360}, {520, 120}, core::text::Get("gameover.restart"), kOrange, 52);
  gg->again_gameMid = Btn(c, "again_gameMid", {0, -240}, {620, 150}, core::text::Get("gameover.restart"), kOrange, 60);
}
}  // namespace

void ui::gameover::RegisterTemplates() { eng::Templates::Register(core::templates::kGameOverTemplate, BuildGameOver); }
