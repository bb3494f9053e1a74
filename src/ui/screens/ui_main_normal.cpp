#include "ui/screens/ui_main_normal.h"

#include <algorithm>

#include "collection/level_rewards.h"
#include "core/fault_notice.h"
#include "core/registry.h"
#include "core/template_paths.h"
#include "core/texts.h"
#include "engine/animation.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/stored_value.h"
#include "core/fight_tables.h"
#include "fight/hero_system.h"
#include "fight/leader_movement.h"
#include "fight/player_hp.h"
#include "fight/player_hp_links.h"
#include "levels/camera_follow.h"
#include "levels/normal_game_level.h"
#include "progression/money_controller.h"
#include "progression/normal_level_store.h"
#include "ui/kit/audio_controller.h"
#include "ui/kit/back_key.h"
#include "ui/kit/banner_tips.h"
#include "ui/collection/lucky_screen.h"
#include "ui/collection/bug_map.h"
#include "ui/collection/mini_fight.h"
#include "ui/screens/finished_game.h"
#include "ui/kit/gold_diamond_show_ui.h"
#include "ui/hud/boss_watch.h"
#include "ui/hud/fight_progress.h"
#include "ui/hud/hp_bar.h"
#include "ui/hud/joystick.h"
#include "ui/rewards/daily_sign_controller.h"
#include "ui/screens/screen_paths.h"
#include "ui/screens/steer_hint.h"
#include "ui/kit/ui_style.h"
#include "ui/screens/update_panels.h"
#include "ui/kit/screen_links.h"

using namespace ui::uistyle;

const char* ScreenName(Screen s) {
  switch (s) {
    case Screen::Main: return "main";
    case Screen::Fight: return "fight";
    case Screen::Paused: return "paused";
    case Screen::Settlement: return "settlement";
    case Screen::GameOver: return "game_over";
    case Screen::Finished: return "finished";
  }
  return "main";
}

namespace {
constexpr const char* kStartImage = ui::mainscreen::kStartImageTemplate;
constexpr const char* kLevelImage = ui::mainscreen::kLevelImageTemplate;
constexpr const char* kLogoImage = ui::mainscreen::kLogoImageTemplate;
constexpr const char* kGoldDiamonds = GoldDiamondShowUI::kTemplate;
constexpr const char* kFiveButtons = ui::mainscreen::kFiveButtonsTemplate;
constexpr const char* kJoy = ui::joystickui::kCanvasTemplate;
constexpr const char* kHP = HeartsBar::kTemplate;
constexpr const char* kSettlement = ui::settlement::kSettlementTemplate;
constexpr const char* kPause = ui::pausepanel::kPausePanelTemplate;
constexpr const char* kGameOver = core::templates::kGameOverTemplate;

LeaderCamera* FollowCamera(const eng::Ref<eng::GameObject>& vcam) {
  if (vcam) return vcam->GetComponent<LeaderCamera>();
  eng::GameObject* g = eng::Find("CMvcam1");
  return g ? g->GetComponent<LeaderCamera>() : nullptr;
}
void DestroyIf(eng::Ref<eng::GameObject>& r) {
  if (r) eng::Destroy(r.get());
  r.reset();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] UiMainNormal
// ---------------------------------------------------------------------------------------------
void UiMainNormal::Awake() {
  if (_uiMain && _uiMain.get() != this) {
    eng::Destroy(this);
    return;
  }
  _uiMain = this;
  ui::links::Screens::mainScreen = []() -> eng::Transform* {
    UiMainNormal* m = _uiMain.get();
    return m ? &m->transform() : nullptr;
  };
  ui::links::Screens::pause = [] {
    if (UiMainNormal* m = _uiMain.get()) m->PauseButton();
  };
  ui::links::Screens::backToMainScreen = [] {
    MainButtonBar* bar = eng::FindObjectOfType<MainButtonBar>();
    if (bar) bar->BackBotton();
    return bar != nullptr;
  };
  fight::playerhp_links::Screens::mainScreen = []() -> eng::Transform* {
    UiMainNormal* m = _uiMain.get();
    return m ? &m->transform() : nullptr;
  };
  fight::playerhp_links::Screens::outOfFight = [] {
    const UiMainNormal* m = _uiMain.get();
    if (!m) return false;
    const Screen s = m->CurrentScreen();
    return s == Screen::Settlement || s == Screen::Main;
  };
  Expose("StartGame", [this] { StartGame(); });
  Expose("PassLevel", [this] { PassLevel(); });
  Expose("PauseButton", [this] { PauseButton(); });
  Expose("OutLevel", [this] { OutLevel(); });
  Expose("StartNextLevel", [this] { StartNextLevel(); });
  NormalGameLevel::passLevelHandler = [] {
    if (UiMainNormal* m = _uiMain.get()) m->PassLevel();
  };
  NormalGameLevel::noticeHandler = [](const std::string& text) { BannerTips::Show(text); };
}

void UiMainNormal::OnDestroy() {
  if (_uiMain.get() == this) {
    NormalGameLevel::passLevelHandler = nullptr;
    NormalGameLevel::noticeHandler = nullptr;
  }
}

void UiMainNormal::Start() {
  if (_uiMain.get() != this) return;
  if (!UI4button50C)
    if (eng::Transform* t = transform().Find("UI4button50C")) UI4button50C = &t->gameObject();
  if (!CMvcam1) CMvcam1 = eng::Find("CMvcam1");
  Start_Image = Create(kStartImage, &transform());
  StartCoroutine(OrderedLoading());
  SetLensSize(kMainLens);
  FightRegistry::PlayerAllSpeed = 0;
}

eng::GameObject* UiMainNormal::Create(const std::string& path, eng::Transform* parent) {
  return eng::Instantiate(path, parent);
}

eng::Routine UiMainNormal::OrderedLoading() {
  co_await eng::NextFrame();
  UI_level_Image = Create(kLevelImage, &transform());
  UI_logo_Image = Create(kLogoImage, &transform());
  if (UI_logo_Image) UI_logo_Image->transform().SetAsFirstSibling();
  UI_Gold_Diamonds = Create(kGoldDiamonds, &transform());
  if (Start_Image) Start_Image->transform().SetAsLastSibling();
  co_await eng::WaitForSeconds(1.f);
  // a design table the game needs that was found empty is said once, on the first main screen
  // (the banner itself tells when progress cannot be saved)
  for (const std::string& line : core::faults::TakePlayerLines()) BannerTips::Show(line);
  // the button bar is not offered on the very first level, nor once a fight has begun
  if (NormalGameLevel::Level() != 1 && UI_logo_Image && !UI_5buttonS)
    UI_5buttonS = Create(kFiveButtons, UI4button50C ? &UI4button50C->transform() : &transform());
  // a player who has passed every level is told so at once, not left to find an empty start
  if (const NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get())
    if (UI_logo_Image && runner->Check() == LevelCheck::Finished) ShowFinished();
}

float UiMainNormal::LensSize() const {
  LeaderCamera* c = FollowCamera(CMvcam1);
  return c ? c->lensOrthographicSize : 0.f;
}
void UiMainNormal::SetLensSize(float s) {
  if (LeaderCamera* c = FollowCamera(CMvcam1)) c->lensOrthographicSize = s;
}

eng::Routine UiMainNormal::ZoomOut() {
  // 0.07 every 0.03 s on the clock: the zoom takes as long at any frame rate
  eng::StepClock clock(0.03f);
  for (int n = 1;; n = co_await clock.Next()) {
    const float s = LensSize() + 0.07f * float(n - 1);
    if (s >= kFightLens) {
      SetLensSize(kFightLens);
      co_return;
    }
    SetLensSize(s + 0.07f);
  }
}

bool UiMainNormal::StartGame() {
  NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get();
  if (runner) {
    const LevelCheck check = runner->PrepareLevel();
    if (check != LevelCheck::Playable) {
      if (check == LevelCheck::Finished) ShowFinished();
      else BannerTips::Show(NormalGameLevel::RefusalText(check, NormalGameLevel::Level()));
      if (UI_logo_Image)
        if (auto* logo = UI_logo_Image->GetComponent<StartPanel>()) logo->Rearm();
      return false;
    }
  }
  if (!UI_Joy) UI_Joy = eng::Instantiate(kJoy);
  else UI_Joy->SetActive(true);
  DestroyIf(UI_logo_Image);
  DestroyIf(UI_5buttonS);
  // the level strip belongs to the main screen: the fight keeps the top of the field clear
  if (UI_level_Image) UI_level_Image->SetActive(false);
  if (!UI_HP) UI_HP = Create(kHP, &transform());
  if (!UI_Progress) UI_Progress = Create(FightProgress::kTemplate, &transform());
  if (!UI_Boss) UI_Boss = Create(BossWatch::kTemplate, &transform());
  // the gold counter shows what this level's settlement will pay (the normal fight drops no
  // coins: the pass pays the level's table gold); the balance comes back with the main screen
  if (GoldDiamondShowUI* bar = GoldDiamondShowUI::_me.get()) bar->ShowFightGold(LevelGold());
  StopCoroutine(zoom_);
  zoom_ = StartCoroutine(ZoomOut());
  if (eng::GameObject* leader = FightRegistry::playercq.get()) leader->SendMessage("NowInvincible");
  if (PlayerHP* hp = PlayerHP::_playerHP.get()) hp->myNowMeHP = FightRegistry::playerhp;
  if (runner) runner->NormalLevelStart();
  if (runner && runner->InTheLevel) SteerHint::ShowIfDue();  // the first fight teaches
  return true;
}

int UiMainNormal::LevelGold() {
  // a test play from the editor pays nothing into the player's store
  if (progression::testplay::Active()) return 0;
  const auto row = FightTables::GetLevelcheckpoint(NormalGameLevel::Level());
  return row ? std::max(0, row->gold) : 0;
}

void UiMainNormal::ShowFinished() {
  if (UI_Finished) return;
  UI_Finished = Create(ui::finishedgame::kTemplate, &transform());
  if (UI_Finished) UI_Finished->transform().SetAsLastSibling();
}

void UiMainNormal::ResetLeader() {
  if (eng::GameObject* leader = FightRegistry::playercq.get()) {
    if (eng::Transform* rig = leader->transform().parent()) rig->SetPosition({0, 0});
    leader->transform().SetLocalPosition({0, 0});
  }
}

void UiMainNormal::PassLevel() {
  if (progression::testplay::Active()) {
    // a test play from the editor moves on in memory and pays nothing into the player's store
    NormalGameLevel::SetLevel(framework::stored::SaturatedAdd(NormalGameLevel::Level(), 1));
  } else {
    // the pass, the level's gold and diamonds and its reward are one change: a kill keeps all
    // or none (the settlement then only shows what was paid)
    eng::Prefs::Transaction tx;
    const int passed = NormalGameLevel::Level();
    NormalGameLevel::SetLevel(framework::stored::SaturatedAdd(passed, 1));
    const auto row = FightTables::GetLevelcheckpoint(passed);
    if (row) {
      MoneyController::AddGold(row->gold);
      MoneyController::AddDiamonds(row->diamond);
      paidGold_ = std::max(0, row->gold);
      paidDiamonds_ = std::max(0, row->diamond);
    }
    LevelRewards::PayAtPass(row ? row->jiangli : 0);
  }
  ++passedThisRun;
  FightRegistry::PlayerAllSpeed = 0;
  ResetLeader();
  if (UI_Joy) UI_Joy->SetActive(false);
  UISettlement = Create(kSettlement, &transform());
  if (UI_level_Image) {
    UI_level_Image->SetActive(true);
    UI_level_Image->transform().SetAsLastSibling();
    if (auto* strip = UI_level_Image->GetComponent<LevelStrip>()) strip->ShowPassAnim();
  }
  if (UI_Gold_Diamonds) UI_Gold_Diamonds->transform().SetAsLastSibling();
}

void UiMainNormal::PauseButton() {
  if (UIPause_Panel) return;  // pressed again while the panel opens: one panel
  AudioController::Button02();
  eng::Time::timeScale = 0;
  UIPause_Panel = Create(kPause, &transform());
}

// The desktop's keys: Esc and P pause a fight; Esc closes the top panel elsewhere, and P
// resumes a paused fight. Nothing while a text field takes the keys.
// The fight HUD's lowest edge (the currency bar, the hearts, the pause button) tells the follow
// camera how much of the view's top is covered, so its confiner keeps the field below it.
float UiMainNormal::HudCoveredTop() const {
  if (!UI_HP) return 0;  // no fight HUD: nothing of the field is hidden
  float bottom = eng::kReferenceHeight;
  auto lower = [&](eng::GameObject* g) {
    if (!g || !g->activeInHierarchy()) return;
    if (auto* rt = g->GetComponent<eng::RectTransform>()) bottom = std::min(bottom, rt->worldBounds().y);
  };
  lower(UI_Gold_Diamonds.get());
  lower(UI_HP.get());
  if (UI_Joy)
    if (eng::Transform* t = UI_Joy->transform().Find("JoyPause")) lower(&t->gameObject());
  return std::clamp((eng::kReferenceHeight - bottom) / eng::kReferenceHeight, 0.f, 0.9f);
}

void UiMainNormal::Update() {
  if (LeaderCamera* c = FollowCamera(CMvcam1)) c->coveredTop = HudCoveredTop();
  const bool esc = eng::Input::GetKeyDown("escape"), p = eng::Input::GetKeyDown("p");
  if (!esc && !p) return;
  if (eng::GameObject* sel = eng::EventSystem::currentSelectedGameObject())
    if (auto* field = sel->GetComponent<eng::InputField>(); field && field->isFocused()) return;
  const Screen now = CurrentScreen();
  if (now == Screen::Fight) {
    if (!BackKey::AnyOpen()) PauseButton();
    else if (esc) BackKey::PressTop();
    return;
  }
  if (esc || now == Screen::Paused) BackKey::PressTop();
}

void UiMainNormal::OutLevel() {
  DestroyIf(UI_HP);
  DestroyIf(UI_Progress);
  DestroyIf(UI_Boss);
  if (eng::GameObject* leader = FightRegistry::playercq.get())
    if (auto* mv = leader->GetComponent<LeaderMovement>()) mv->CancelCharge();
  if (NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get()) {
    runner->StopXIECHENG();
    runner->InTheLevel = false;
  }
  FightRegistry::PlayerAllSpeed = 0;
  ResetLeader();
  if (UI_Joy) UI_Joy->SetActive(false);
  DestroyAllCloneS();
  fight::herochain::SetLeaderTint(eng::Color(0, 0, 0, 0));
  eng::Time::timeScale = 1;
  StartNextLevel();
}

void UiMainNormal::DestroyAllCloneS() { core::fightreg::ClearContainers(); }

void UiMainNormal::StartNextLevel() {
  DestroyAllCloneS();
  DestroyIf(UI_HP);
  DestroyIf(UI_Progress);
  DestroyIf(UI_Boss);
  // after a pass the bars stand at the balances before its pay, which the settlement's stars then
  // roll up to the new ones
  if (GoldDiamondShowUI* bar = GoldDiamondShowUI::_me.get()) bar->ShowBalancesBefore(paidGold_, paidDiamonds_);
  paidGold_ = paidDiamonds_ = 0;
  if (HeroSystem* hs = HeroSystem::_me.get()) hs->ToMakebugS(0);
  DestroyIf(UI_logo_Image);
  UI_logo_Image = Create(kLogoImage, &transform());
  if (UI_logo_Image) UI_logo_Image->transform().SetAsFirstSibling();
  if (UI_level_Image) UI_level_Image->SetActive(true);
  if (NormalGameLevel::Level() != 1) {
    DestroyIf(UI_5buttonS);
    UI_5buttonS = Create(kFiveButtons, UI4button50C ? &UI4button50C->transform() : &transform());
    // the daily sign-in: offered at most once per run while today's reward is open
    ui::rewardsui::OfferDailySign(false);
  }
  if (NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get())
    if (runner->PrepareLevel() == LevelCheck::Finished) ShowFinished();  // the last level was just passed
  StopCoroutine(zoom_);
  SetLensSize(kMainLens);
  // the strip marks the new current level from this frame on, whole and unfaded
  if (UI_level_Image)
    if (auto* strip = UI_level_Image->GetComponent<LevelStrip>()) strip->ShowLevelNow(NormalGameLevel::Level());
}

Screen UiMainNormal::CurrentScreen() const {
  if (transform().Find("GameOver-Image(Clone)")) return Screen::GameOver;
  if (UI_Finished) return Screen::Finished;
  if (UIPause_Panel && eng::Time::timeScale == 0) return Screen::Paused;
  if (UISettlement) return Screen::Settlement;
  const NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get();
  if (runner && runner->InTheLevel) return Screen::Fight;
  return Screen::Main;
}

// A player who switches away during a fight finds it paused on return.
void UiMainNormal::OnApplicationFocus(bool focused) {
  if (!focused && CurrentScreen() == Screen::Fight && !UIPause_Panel) PauseButton();
}
void UiMainNormal::OnApplicationPause(bool paused) { OnApplicationFocus(!paused); }

// ---------------------------------------------------------------------------------------------
// [SECTION] start panel
// ---------------------------------------------------------------------------------------------

void StartPanel::Awake() {
  if (startButton) startButton->onClick.AddListener([this] { Startgame(); });
  if (achievementbutton) {
    achievementbutton->onClick.AddListener([this] { Achievementbutton(); });
    achievementbutton->gameObject().SetActive(eng::Prefs::HasKey("测试100关") && eng::Prefs::GetInt("测试100关") == 1);
  }
  if (qqButton) qqButton->onClick.AddListener([this] { QQButton(); });
}

void StartPanel::Start() {
  // from level 15 on the start panel offers the daily sign-in too (outside a fight only)
  if (NormalGameLevel::Level() > 14) ui::rewardsui::OfferDailySign(true);
}

void StartPanel::Startgame() {
  if (started_) return;
  started_ = true;
  if (UiMainNormal* m = UiMainNormal::_uiMain.get()) m->StartGame();
}
void StartPanel::Rearm() { started_ = false; }
void StartPanel::OnDragged() { Startgame(); }

void StartPanel::Achievementbutton() {
  if (!ceshi100) ceshi100 = eng::Instantiate(ui::mainscreen::kTestResultTemplate, &transform());
}

void StartPanel::QQButton() {
  if (qqun) {
    eng::Destroy(qqun.get());
    qqun.reset();
  } else {
    qqun = eng::Instantiate(GroupInfoPanel::kTemplate, &transform());
  }
}

void TestResultPanel::Start() {
  if (auto* b = GetComponent<eng::Button>()) {
    b->onClick.AddListener([this] { eng::Destroy(&gameObject()); });
    if (!GetComponent<BackKey>()) BackKey::Attach(gameObject(), b);
  }
  eng::Destroy(&gameObject(), 3.f);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] button bar
// ---------------------------------------------------------------------------------------------
void MainButtonBar::Awake() {
  if (b1) b1->onClick.AddListener([this] { Meikaifang(); });
  if (b2) b2->onClick.AddListener([this] { B2(); });
  if (b3) b3->onClick.AddListener([this] { B3(); });
  if (b4) b4->onClick.AddListener([this] { B4(); });
  if (b5) b5->onClick.AddListener([this] { B5(); });
  if (backBotton) backBotton->onClick.AddListener([this] { BackBotton(); });
  Expose("CheckOpen", [this] { CheckOpen(); });
}

void MainButtonBar::Start() {
  if (luckyHighlight) luckyHighlight->SetActive(MoneyController::AllGold() >= 100);
  InvokeRepeating("CheckOpen", 0.1f, 0.1f);
}

void MainButtonBar::OnDestroy() {
  if (backBotton && outP) backBotton->transform().SetPosition(outP->transform().position());
  CloseAll();
}

void MainButtonBar::Meikaifang() {
  AudioController::Button01();
  BannerTips::Show(core::text::Get("notice.not_open"));
}

// A tab opens its screen; tapping the tab of the screen that is open closes it again.
void MainButtonBar::B2() {
  if (g2) return BackBotton();
  ButtonColorTeplace(p2.get());
  g2 = eng::Instantiate(kBugMapTemplate);
}
void MainButtonBar::B3() {
  if (g3) return BackBotton();
  ButtonColorTeplace(p3.get());
  g3 = eng::Instantiate(ui::luckyscreen::kScreenTemplate);
}
// The endless mode has a scene of its own.
void MainButtonBar::B4() {
  AudioController::Button01();
  eng::SceneManager::LoadScene("FightEndless");
}
void MainButtonBar::B5() {
  if (g5) return BackBotton();
  ButtonColorTeplace(p5.get());
  UiMainNormal* m = UiMainNormal::_uiMain.get();
  g5 = eng::Instantiate(kPause, m ? &m->transform() : nullptr);
}
void MainButtonBar::BackBotton() { ButtonColorTeplace(outP.get()); }

void MainButtonBar::ButtonColorTeplace(eng::GameObject* anchor) {
  if (backBotton && anchor) backBotton->transform().SetPosition(anchor->transform().position());
  if (HeroSystem* hs = HeroSystem::_me.get()) hs->ToMakebugS(0);
  if (GoldDiamondShowUI* bar = GoldDiamondShowUI::_me.get()) bar->ShowMoneyLIKE();
  MiniFightControl::CloseBattle();
  AudioController::Button01();
  CloseAll();
}

void MainButtonBar::CloseAll() {
  for (auto* g : {&g1, &g2, &g3, &g4, &g5}) {
    if (*g) eng::Destroy(g->get());
    g->reset();
  }
}

void MainButtonBar::CheckOpen() {
  if (!g1 && !g2 && !g3 && !g4 && !g5 && backBotton && outP)
    backBotton->transform().SetPosition(outP->transform().position());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] level strip
// ---------------------------------------------------------------------------------------------
bool ui::mainscreen::IsBossLevel(int level) {
  auto row = FightTables::GetLevelcheckpoint(level);
  return row && row->type == 2;
}

namespace {
void SetText(const eng::Ref<eng::Text>& t, int v) {
  if (t) t->text = std::to_string(v);
}
void Show(const eng::Ref<eng::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

void LevelStrip::Start() {
  if (!Myanimator) Myanimator = GetComponent<eng::Animator>();
  for (auto* g : {&boss, &boss_1, &boss1, &boss2}) Show(*g, false);
  Expose("ShowLater", [this] { ShowLater(); });
  if (NormalGameLevel::_NormalGameLevel) ShowLevelText(NormalGameLevel::Level());
}

void LevelStrip::ShowLevelNow(int i) {
  ShowLevelText(i);
  if (Myanimator) {
    Myanimator->ResetTrigger("chuxian");
    Myanimator->SetTrigger("Shown");
  }
}

void LevelStrip::ShowLevelText(int i) {
  if (Myanimator) Myanimator->SetTrigger("chuxian");
  SetText(Textmain, i);
  SetText(Textmain1, i + 1);
  SetText(Textmain2, i + 2);
  Show(boss, ui::mainscreen::IsBossLevel(i));
  Show(boss1, ui::mainscreen::IsBossLevel(i + 1));
  Show(boss2, ui::mainscreen::IsBossLevel(i + 2));
  if (i < 2) {
    Show(image_1, false);
    Show(gang2, false);
    Show(gang3, true);
    Show(boss_1, false);
  } else {
    Show(gang2, true);
    Show(image_1, true);
    Show(gang3, false);
    SetText(Textmain_1, i - 1);
    Show(boss_1, ui::mainscreen::IsBossLevel(i - 1));
  }
}

void LevelStrip::ShowPassAnim() {
  if (NormalGameLevel::Level() == 2) StartCoroutine(LinkLater());
  if (Myanimator) Myanimator->SetTrigger("PassLevel");
}
eng::Routine LevelStrip::LinkLater() {
  co_await eng::WaitForSeconds(0.7f);
  Show(gang2, true);
  Show(gang3, false);
}
void LevelStrip::ShowEndAnim() {
  if (!Myanimator) return;
  Myanimator->SetTrigger("EndLevel");
  Myanimator->SetBool("chuxian", false);
}
void LevelStrip::ShowLater() { StartCoroutine(ShowAfter()); }
eng::Routine LevelStrip::ShowAfter() {
  co_await eng::WaitForSeconds(0.3f);
  ShowLevelText(NormalGameLevel::Level());
}

void SimpleLevelStrip::OnEnable() { Show(NormalGameLevel::Level()); }
void SimpleLevelStrip::Show(int i) {
  SetText(Textmain, i);
  SetText(Textmain1, i + 1);
  SetText(Textmain2, i + 2);
  if (i >= 2) SetText(Textmain_1, i - 1);
  ::Show(image_1, i >= 2);
}

void StartLogo::Start() { eng::Destroy(&gameObject(), 1.f); }
