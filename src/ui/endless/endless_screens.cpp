/*
 * Takes the player from the endless start screen into a run and back, and builds the interface
 * that is switched on the way. BuildInterface creates the canvas, the flow and the panels in
 * drawing order and hands them to the objects that use them, which otherwise find each other
 * through static pointers. StartRun and BackToStart are a pair: what one switches on, fills or
 * sets going, the other hides, clears or stops. Templates must be registered before BuildInterface
 * instantiates them, and the runner must already exist, or its callbacks, edge warnings and pass
 * panel are left out.
 */
#include "ui/endless/endless_screens.h"

#include "core/run_options.h"
#include "core/texts.h"
#include "ui/kit/screen_links.h"

#include <algorithm>

#include "core/registry.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/random.h"
#include "fight/buff_controller.h"
#include "fight/companion_template.h"
#include "fight/hero_controller.h"
#include "fight/hero_system.h"
#include "fight/leader_movement.h"
#include "progression/endless_boards.h"
#include "ui/endless/endless_boards.h"
#include "fight/player_hp.h"
#include "monsters/monster_health.h"
#include "monsters/monster_templates.h"
#include "levels/fight_camera.h"
#include "levels/endless_runner.h"
#include "ui/endless/new_gift.h"
#include "ui/endless/skill_panel.h"
#include "ui/endless/endless_ui.h"
#include "ui/hud/exp_bar_levels.h"
#include "ui/screens/game_over.h"
#include "ui/hud/fight_progress.h"
#include "ui/hud/hp_bar.h"
#include "ui/kit/flat_look.h"
#include "ui/hud/joystick.h"
#include "ui/screens/pause_panel.h"
#include "ui/kit/ui_style.h"

using namespace ui::uistyle;

// ---------------------------------------------------------------------------------------------
// EndlessFlow
// ---------------------------------------------------------------------------------------------
void EndlessFlow::Awake() {
  // The first flow stays in charge. A second one removes itself before it touches the shared hooks
  // below.
  if (_me && _me.get() != this) {
    eng::Destroy(this);
    return;
  }
  _me = this;
  // Looks up the current flow when called instead of capturing this one, so the hook does nothing
  // once OnDestroy has cleared the pointer.
  ui::links::Screens::endlessBackToStart = [] {
    if (EndlessFlow* flow = _me.get()) flow->BackToStart();
  };
  eng::Ref<EndlessFlow> self(this);
  EndlessStartScreen::startEndlessLevel = [self] {
    if (EndlessFlow* f = self.get()) f->StartRun();
  };
  // The runner is looked up once, here, while the callbacks look up the screen on each call. They
  // have to, because BuildInterface adds this component before it creates the start screen.
  if (EndlessRunner* runner = EndlessRunner::_endlessRunner.get()) {
    runner->showLevel = [](int level) {
      if (EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get())
        if (ui->levelText) ui->levelText->text = std::to_string(level);
      if (ExpBarLevels* e = ExpBarLevels::_expBarLevels.get()) e->ShowLevelText(level);
    };
    // The bar itself stores the fill, held between 0 and 1: setting 1.3 makes getFill return 1.
    // With no bar the value is dropped and getFill returns 0.
    runner->setFill = [](float f) {
      if (EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get())
        if (ui->expBar) ui->expBar->fillAmount = std::clamp(f, 0.f, 1.f);
    };
    runner->getFill = []() {
      EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get();
      return ui && ui->expBar ? ui->expBar->fillAmount : 0.f;
    };
  }
}

void EndlessFlow::Start() {
  // A run option can open the start screen on a given tab; "companions" opens tab 2. A value that
  // matches no name leaves the tab as it was.
  const std::string tab = core::game::Show("endless_tab");
  const char* names[4] = {"player", "skill", "companions", "money"};
  for (int i = 0; i < 4; ++i)
    if (tab == names[i])
      if (EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get()) ui->Tab(i);
}

void EndlessFlow::OnDestroy() {
  // A duplicate destroyed in Awake also comes through here; without this check it would clear the
  // pointer and the start hook of the flow that is still working.
  if (_me.get() != this) return;
  _me.reset();
  EndlessStartScreen::startEndlessLevel = nullptr;
}

// Resets the counters, applies what was bought, shows the fight controls and only then starts the
// runner, so the level begins with the hit points, speed and companions in place.
void EndlessFlow::StartRun() {
  ++games;
  FightRegistry::playerkill = 0;
  FightRegistry::playerCoins = 0;
  // what the boards sold applies from this run on: extra hearts, the leader's speed, and the
  // recruits joining the chain behind the start companion
  namespace boards = progression::endlessboards;
  if (PlayerHP* hp = PlayerHP::_playerHP.get()) {
    // Set before the reset, so that the reset already sees the extra hearts bought since the last
    // run.
    hp->extraHP = boards::ExtraHearts();
    hp->ResetHP();
  }
  // The factor is assigned, not multiplied in, so starting run after run at 1.2 keeps it at 1.2
  // instead of compounding.
  if (eng::GameObject* leader = FightRegistry::playercq.get())
    if (auto* mv = leader->GetComponent<LeaderMovement>()) mv->speedFactor = boards::SpeedFactor();
  eng::Transform* heroes = FightRegistry::AllHeroS_Object ? &FightRegistry::AllHeroS_Object->transform() : nullptr;
  // Each starting recruit is created at the leader's position under the heroes' container, and its
  // kind is written to heroID afterwards. A template that cannot be created is skipped and the
  // others still join.
  for (int kind : boards::StartingKinds())
    if (eng::GameObject* c = eng::Instantiate(fight::companions::kHeroTemplate, FightRegistry::playerPos, 0, heroes))
      if (auto* hc = c->GetComponent<CompanionController>()) hc->heroID = kind;
  if (joystick) joystick->SetActive(true);
  if (hearts) hearts->SetActive(true);
  if (fightHud) fightHud->SetActive(true);
  if (pause) pause->SetActive(true);
  if (EndlessRunner* runner = EndlessRunner::_endlessRunner.get()) {
    // Stopping comes first, so the new level does not start on top of one still running.
    runner->StopRunner();
    runner->LevelmakeEndless();
  }
  // Used only when the run option asks for it; an ordinary run never starts this routine.
  if (core::game::Show("endless_look") == "cap") StartCoroutine(CapLook());
}

// Shows the field at its limits: it fills the chain up to maxGethero, then tops the monsters up to
// theMaxMonsters twice a second and goes through the buffs in turn.
eng::Routine EndlessFlow::CapLook() {
  eng::Transform* heroes = FightRegistry::AllHeroS_Object ? &FightRegistry::AllHeroS_Object->transform() : nullptr;
  // The chain is counted after this pause, so the companions that joined it in the first half
  // second take up places under the cap.
  co_await eng::WaitForSeconds(0.5f);
  for (int i = int(FightRegistry::heroTranS.size()); i < EndlessRegistry::maxGethero; ++i)
    if (eng::GameObject* c = eng::Instantiate(fight::companions::kHeroTemplate, FightRegistry::playerPos, 0, heroes))
      if (auto* hc = c->GetComponent<CompanionController>()) {
        // Kinds run from 1 to 15 and levels from 1 to 3, then start over: index 14 gives kind 15
        // at level 3, and index 15 gives kind 1 at level 1.
        hc->heroID = i % 15 + 1;
        hc->heroLv = i % 3 + 1;
      }
  for (int k = 0;; ++k) {
    EndlessRunner* runner = EndlessRunner::_endlessRunner.get();
    // The only way out of the loop. Leaving the endless level ends the routine at its next round,
    // up to half a second later.
    if (!runner || !runner->isEndlessLevel) co_return;
    // Written again on every round, so a change made elsewhere lasts half a second at most.
    if (PlayerHP* hp = PlayerHP::_playerHP.get()) hp->wudi = true;
    int alive = 0;
    // Dead monsters can still be in the container, so the flag is checked; counting them would
    // leave the field short of the limit.
    if (FightRegistry::AllmonsterS_Object)
      for (eng::Transform* t : FightRegistry::AllmonsterS_Object->transform().children())
        if (auto* m = t->gameObject().GetComponent<MonsterHealth>(); m && !m->Imdead) ++alive;
    const std::vector<int> kinds = EndlessRunner::KindsAt(runner->gameEndlessLevel);
    // The count goes up even when a monster could not be created, which keeps a failing template
    // from holding the loop here for ever.
    for (; alive < EndlessRegistry::theMaxMonsters; ++alive) {
      // Kind 6 comes first when nothing is alive; the other places are drawn from the kinds of the
      // current level.
      const int kind = alive == 0 ? 6 : kinds[size_t(eng::Random::Range(0, int(kinds.size())))];
      eng::Vec2 at{eng::Random::Range(-8.f, 8.f), eng::Random::Range(-14.f, 14.f)};
      // A spot within 3 units of the leader is mirrored through the origin. With the leader at (5,
      // 5), a spot at (4, 5) becomes (-4, -5), about 13 units away.
      if ((at - FightRegistry::playerPos).magnitude() < 3) at = -at;
      if (eng::GameObject* m = eng::Instantiate(monsters::MonsterTemplate(kind), at, 0,
                                                FightRegistry::AllmonsterS_Object ? &FightRegistry::AllmonsterS_Object->transform() : nullptr))
        if (auto* hp = m->GetComponent<MonsterHealth>()) hp->id = kind;
    }
    // Every fourth round, about two seconds apart, the next buff runs: k = 0 gives 1, k = 4 gives
    // 2, k = 20 gives 6, and k = 24 starts again at 1.
    if (k % 4 == 0)
      if (BuffController* b = BuffController::_buffController.get()) b->runBuff(k / 4 % 6 + 1);
    co_await eng::WaitForSeconds(0.5f);
  }
}

// Stops the runner before clearing the field, so that nothing is emptied under a run still going.
// Parts that do not exist are passed over, so it can also be called when only some of the
// interface was built.
void EndlessFlow::BackToStart() {
  if (EndlessRunner* runner = EndlessRunner::_endlessRunner.get()) {
    runner->StopRunner();
    runner->ResetRun();
    // Set back separately after ResetRun, so the diamonds counted in this run do not carry over
    // into the next.
    runner->councilDiamonds = 0;
  }
  if (FightCamera* cam = FightCamera::_fightCamera.get()) cam->GobackZero();
  // nothing of the run stays behind the start screen: monsters, shots, effects, companions,
  // pick-ups and the chain's trail
  core::fightreg::ClearContainers();
  // The chain keeps its own record of the field, so it is cleared as well as the containers that
  // held the objects.
  if (HeroSystem* chain = HeroSystem::_me.get()) chain->ClearField();
  // the leader waits on the start screen whole: a leader left at zero hit points would die at
  // the first touch of the next run (its own start companion) before the run resets it
  if (PlayerHP* hp = PlayerHP::_playerHP.get()) hp->ResetHP();
  // The same four parts that StartRun switched on; the flow itself stays active on the canvas to
  // start the next run.
  if (joystick) joystick->SetActive(false);
  if (pause) pause->SetActive(false);
  if (hearts) hearts->SetActive(false);
  if (fightHud) fightHud->SetActive(false);
  if (EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get()) {
    if (ui->fightUI) ui->fightUI->SetActive(false);
    ui->UIreduction();
  }
  FightRegistry::PlayerAllSpeed = 0;
}

void EndlessFlow::BackToNormal() {
  // The time scale is static and does not belong to the scene, so a value left by a pause would
  // carry over into the normal fight.
  eng::Time::timeScale = 1;
  eng::SceneManager::LoadScene("FightNormal");
}

// ---------------------------------------------------------------------------------------------
// templates
// ---------------------------------------------------------------------------------------------
namespace ui::endlessui {
namespace {

// Builds two full-screen sheets under one panel, the revive offer and then the results. Both are
// left switched on here, and the buttons get no listeners; the panel receives each piece through
// its fields.
void BuildGameOver(eng::GameObject& root) {
  FullScreen(root);
  auto* p = root.AddComponent<GameOverPanel>();
  eng::Transform* t = &root.transform();

  // the revive offer
  eng::Image* offer = eng::Ui::CreateImage("gameOverUI", t, {}, {1080, 1920}, kShade);
  offer->rectTransform().Stretch();
  p->gameOverUI = &offer->gameObject();
  eng::Transform* o = &Card(&offer->transform(), "Card", {0, 60}, {860, 900}, kCream, 0.08f)->transform();
  Label(&Card(o, "Head", {0, 375}, {860, 150}, kRed, 0.3f)->transform(), "Title", {0, 0}, {800, 130}, core::text::Get("endless.revive_title"), 68,
        eng::Color::White());
  eng::Image* ring = Card(o, "Ring", {0, 140}, {260, 260}, kGold, 0.5f);
  p->timeDeadCountdown = Label(&ring->transform(), "timeDeadCountdown", {0, 0}, {260, 200}, "6s", 96, kInk);
  Label(o, "Tip", {0, -50}, {760, 80}, core::text::Get("endless.revive_tip"), 40, kInk);
  p->tili_Button = Btn(o, "tili_Button", {0, -180}, {620, 140}, core::text::Get("gameover.revive_button"), kGreen, 54);
  p->coin_Button = Btn(o, "coin_Button", {0, -340}, {620, 130}, core::text::Get("endless.revive_gold"), kOrange, 50);
  // Pairs a panel field with the notice to be stored in it, so one loop builds both. The pointers
  // lead into p, which outlives the loop.
  struct Notice {
    eng::Ref<eng::GameObject>* field;
    const char* name;
    std::string text;
  };
  for (const Notice& notice : {Notice{&p->noTili_image, "noTili", core::text::Get("endless.no_stamina")},
                               Notice{&p->noCoin_image, "noCoin", core::text::Get("notice.no_gold")}}) {
    eng::Ref<eng::GameObject>* field = notice.field;
    eng::Image* n = Card(o, notice.name, {0, 20}, {520, 110}, kInk, 0.4f);
    Label(&n->transform(), "Text", {0, 0}, {500, 100}, notice.text, 50, eng::Color::White());
    // Both notices share one place over the card and start hidden, so they should be shown one at
    // a time.
    n->gameObject().SetActive(false);
    *field = &n->gameObject();
  }

  // the results
  eng::Image* res = eng::Ui::CreateImage("settlementUI", t, {}, {1080, 1920}, kShade);
  res->rectTransform().Stretch();
  p->settlementUI = &res->gameObject();
  eng::Transform* r = &Card(&res->transform(), "Card", {0, 40}, {900, 1180}, kCream, 0.08f)->transform();
  Label(&Card(r, "Head", {0, 500}, {900, 160}, kPurple, 0.3f)->transform(), "Title", {0, 0}, {840, 140}, core::text::Get("endless.results_title"), 72,
        eng::Color::White());
  // one row a figure: the caption left, the value right, both inside the row's plate; a
  // record mark beside a value that beat the best
  struct Row {
    const char* name;  // the row's objects: "row" + name, "cap" + name, "val" + name, "new" + name
    std::string caption;
    eng::Ref<eng::Text>* field;
    eng::Ref<eng::GameObject>* record;
  };
  const Row rows[] = {{"TopKill", core::text::Get("endless.row_best_kills"), &p->topkill_text, nullptr},
                      {"Kills", core::text::Get("endless.row_kills"), &p->nowkill_text, &p->killRecord},
                      {"Level", core::text::Get("endless.row_level"), &p->level_text, &p->levelRecord},
                      {"Gold", core::text::Get("endless.row_gold"), &p->levelcoin1, nullptr},
                      {"Diamonds", core::text::Get("endless.row_diamonds"), &p->zuanshi_text_JS, nullptr},
                      {"GameCoin", core::text::Get("endless.row_gold_now"), &p->GameCoin, nullptr},
                      {"GameDiamonds", core::text::Get("endless.row_diamonds_now"), &p->GameDiamonds, nullptr}};
  // Rows are 92 high and 102 apart, leaving gaps of 10. The seventh is at 350 - 6 * 102 = -262 and
  // ends at -308, while the button below starts at -390 + 70 = -320, so an eighth row would run
  // into it.
  float y = 350;
  for (const Row& row : rows) {
    Card(r, std::string("row") + row.name, {0, y}, {760, 92}, eng::Color::Hex(0xF3E6CC), 0.4f);
    Label(r, std::string("cap") + row.name, {-170, y}, {340, 86}, row.caption, 44, kInk, eng::TextAnchor::MiddleLeft);
    *row.field = Label(r, std::string("val") + row.name, {190, y}, {300, 86}, "0", 50, kInk, eng::TextAnchor::MiddleRight);
    // Only the kills and level rows pass a record field. The others pass null and get no mark.
    if (row.record) {
      eng::Image* mark = Card(r, std::string("new") + row.name, {40, y}, {170, 64}, kRed, 0.5f);
      mark->raycastTarget = false;
      Label(&mark->transform(), "Text", {0, 0}, {160, 60}, core::text::Get("endless.new_record"), 34, eng::Color::White());
      mark->gameObject().SetActive(false);
      *row.record = &mark->gameObject();
    }
    y -= 102;
  }
  // A white sheet the size of the card, invisible at zero alpha. It is created before the two
  // buttons, so they are drawn over it, and it catches no taps. No field receives it, so its name
  // is what identifies it.
  eng::Image* flash = Card(r, "RecordFlash", {0, 0}, {900, 1180}, eng::Color(1, 1, 1, 0), 0.08f);
  flash->raycastTarget = false;
  p->GuangGO_X3_button = Btn(r, "GuangGO_X3_button", {0, -390}, {640, 140}, core::text::Get("endless.triple_video"), kGreen, 52);
  p->endGame_button = Btn(r, "endGame_button", {0, -520}, {480, 120}, core::text::Get("endless.take_and_back"), kOrange, 50);
}

// The pause button, the menu and the confirmation are siblings in that order, so the confirmation
// covers the menu when both are open. The control sits on the root and not on a sheet, so hiding
// the sheets does not switch it off.
void BuildPause(eng::GameObject& root) {
  FullScreen(root);
  auto* p = root.AddComponent<EndlessPauseControl>();
  eng::Transform* t = &root.transform();
  p->myPauseButton = Btn(t, "myPauseButton", {0, 0}, {120, 120}, "II", kBlue, 56);
  // Tied to the top right corner, so the button keeps its distance from that corner on screens of
  // other shapes.
  Anchor(p->myPauseButton->GetComponent<eng::RectTransform>(), {1, 1}, {-40, -170});
  eng::Image* menu = eng::Ui::CreateImage("PauseUI", t, {}, {1080, 1920}, kShade);
  menu->rectTransform().Stretch();
  p->PauseUI = &menu->gameObject();
  eng::Transform* m = &Card(&menu->transform(), "Card", {0, 0}, {800, 760}, kCream, 0.08f)->transform();
  Label(&Card(m, "Head", {0, 310}, {800, 140}, kBlue, 0.3f)->transform(), "Title", {0, 0}, {760, 120}, core::text::Get("endless.pause_title"), 68,
        eng::Color::White());
  p->backToGameButton = Btn(m, "backToGameButton", {0, 110}, {560, 140}, core::text::Get("pause.resume"), kGreen, 54);
  p->musicBack = Btn(m, "musicBack", {-150, -40}, {260, 110}, core::text::Get("endless.music"), kBlue, 44);
  p->musicAtts = Btn(m, "musicAtts", {150, -40}, {260, 110}, core::text::Get("pause.sound"), kBlue, 44);
  p->endGameButton = Btn(m, "endGameButton", {0, -200}, {560, 130}, core::text::Get("pause.end_game"), kRed, 52);
  // Hidden only after its children are built and stored, so the panel's fields are filled before
  // the menu is first opened.
  menu->gameObject().SetActive(false);
  eng::Image* confirm = eng::Ui::CreateImage("querenUI", t, {}, {1080, 1920}, kShade);
  confirm->rectTransform().Stretch();
  p->querenUI = &confirm->gameObject();
  eng::Transform* c = &Card(&confirm->transform(), "Card", {0, 0}, {800, 520}, kCream, 0.08f)->transform();
  Label(c, "Text", {0, 110}, {720, 160}, core::text::Get("endless.confirm_end"), 46, kInk);
  p->yes_button = Btn(c, "yes_button", {-170, -130}, {280, 130}, core::text::Get("endless.end"), kRed, 50);
  p->no_button = Btn(c, "no_button", {170, -130}, {280, 130}, core::text::Get("endless.not_yet"), kGreen, 50);
  confirm->gameObject().SetActive(false);
}

// A banner that drops in, holds and fades (level up, level saved); removes itself.
class LevelBanner : public eng::Component {
 public:
  void Start() override { StartCoroutine(Show()); }

 private:
  eng::Routine Show() {
    auto* group = GetComponent<eng::CanvasGroup>();
    auto* rt = GetComponent<eng::RectTransform>();
    // Lasts 1.6 seconds: 0.2 to come in, then a hold, then 0.4 to fade from 1.2 on. At t = 0.1 the
    // alpha is 0.5 and the banner is at 450, halfway down from 480 to 420; at t = 1.4 the alpha is
    // 0.5 again, with the banner at rest.
    for (float t = 0; t < 1.6f; t += eng::Time::deltaTime) {
      const float in = std::min(1.f, t / 0.2f), out = std::clamp((1.6f - t) / 0.4f, 0.f, 1.f);
      // The smaller of the two ramps wins, so one line covers both the fade in and the fade out.
      if (group) group->alpha = std::min(in, out);
      if (rt) rt->SetAnchoredPosition({0, 420 + 60 * (1 - in)});
      co_await eng::NextFrame();
    }
    eng::Destroy(&gameObject());
  }
};

// The rect and the canvas group go on the root because LevelBanner looks for them on its own
// object. The resting height of 420 here is the one its animation ends on, so the two have to
// change together.
void Banner(eng::GameObject& root, const std::string& title, const std::string& sub, eng::Color color) {
  auto* rt = root.AddComponent<eng::RectTransform>();
  rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 420}, {820, 220});
  // The banner appears during play, so it lets touches through to what lies under it.
  root.AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
  eng::Image* plate = Card(&root.transform(), "Plate", {}, {820, 220}, color, 0.35f);
  plate->raycastTarget = false;
  eng::Text* t = Label(&plate->transform(), "Title", {0, 28}, {800, 120}, title, 84, eng::Color::White());
  t->outlineWidth = 4;
  t->outlineColor = kInk;
  Label(&plate->transform(), "Sub", {0, -66}, {800, 60}, sub, 40, eng::Color(1, 1, 1, 0.92f));
  root.AddComponent<LevelBanner>();
}

void BuildPass(eng::GameObject& root) {
  FullScreen(root);
  eng::Image* shade = root.AddComponent<eng::Image>();
  shade->color = kShade;
  eng::Transform* c = &Card(&root.transform(), "Card", {0, 0}, {760, 480}, kCream, 0.08f)->transform();
  Label(c, "Text", {0, 90}, {700, 120}, core::text::Get("endless.cleared"), 80, kInk);
  // BuildInterface finds this button by its name to attach the action; under another name it would
  // be drawn but do nothing.
  Btn(c, "guoguan1", {0, -120}, {440, 130}, core::text::Get("endless.go_on"), kGreen, 54);
}

// The four edge warnings: a red glow along each side of the screen, transparent until flashed.
eng::Image* EdgeWarning(eng::Transform* parent, const char* name, eng::Vec2 anchor, eng::Vec2 size, float angle) {
  // The red is in the gradient sprite and the image's tint has zero alpha, so raising the tint's
  // alpha alone makes the glow appear.
  eng::Image* img = eng::Ui::CreateImage(name, parent, {}, size, eng::Color(1, 1, 1, 0),
                                         eng::Sprite::LinearGradient(eng::Color::Hex(0xFF3B30, 0.85f),
                                                                     eng::Color::Hex(0xFF3B30, 0), angle));
  img->raycastTarget = false;
  Anchor(&img->rectTransform(), anchor, {0, 0});
  return img;
}

// A tab's board grown to hold a panel: its size and place under the tabs, its title ribbon at
// the top, its own text hidden, its face and other parts the board's size.
constexpr eng::Vec2 kBoardSize{1000, 740};
// Call it before a panel is put on the board: it resizes every child it does not know by name, and
// would stretch the new panel to the full 1000 by 740 too.
void GrowBoard(eng::GameObject& board) {
  auto* brt = board.GetComponent<eng::RectTransform>();
  brt->SetSizeDelta(kBoardSize);
  brt->SetAnchoredPosition({0, -40});
  for (eng::Transform* child : board.transform().children()) {
    eng::GameObject& c = child->gameObject();
    auto* crt = c.GetComponent<eng::RectTransform>();
    // The ribbon goes to 740 / 2 - 30 = 340, just under the top edge. The face becomes 986 by 722,
    // slightly smaller than the board, so a rim shows around it.
    if (c.name == "Text") c.SetActive(false);
    else if (c.name == "TitleRibbon" && crt) crt->SetAnchoredPosition({0, kBoardSize.y / 2 - 30});
    else if (crt && c.name == "Face") crt->SetSizeDelta({kBoardSize.x - 14, kBoardSize.y - 18});
    else if (crt) crt->SetSizeDelta(kBoardSize);
  }
}

}  // namespace

// Also registers the templates of the skill panel, the gifts and the boards, so this one call
// covers the tab contents that BuildInterface puts in place.
void RegisterTemplates() {
  skillpanel::RegisterTemplates();
  newgift::RegisterTemplate();
  endlessboards::RegisterTemplates();
  eng::Templates::Register(kEndlessGameOverTemplate, BuildGameOver);
  eng::Templates::Register(kEndlessPauseTemplate, BuildPause);
  eng::Templates::Register(kEndlessPassTemplate, BuildPass);
  eng::Templates::Register(kEndlessLevelUpTemplate,
                           [](eng::GameObject& r) { Banner(r, core::text::Get("endless.level_up"), core::text::Get("endless.level_up_sub"), kOrange); });
  eng::Templates::Register(kEndlessLevelSavedTemplate,
                           [](eng::GameObject& r) { Banner(r, core::text::Get("endless.level_saved"), core::text::Get("endless.level_saved_sub"), kPurple); });
}

// Later children are drawn over earlier ones, so the order of the blocks matters: warnings at the
// bottom, then the fight parts, the start screen, and the pause, pass and game-over panels on top.
void BuildInterface() {
  eng::Canvas* canvas = eng::Ui::CreateCanvas("Canvas-UIEndless", 10);
  eng::Transform* c = &canvas->transform();
  FightRegistry::UIshowGameobj = &canvas->gameObject();
  auto* flow = canvas->gameObject().AddComponent<EndlessFlow>();

  // edge warnings under everything else
  EndlessRunner* runner = EndlessRunner::_endlessRunner.get();
  // The spawner is taken from the runner's own object. Without it the four warnings are still
  // created, but nothing here is given them to flash.
  EndlessSpawner* formations = runner ? runner->GetComponent<EndlessSpawner>() : nullptr;
  eng::Image* top = EdgeWarning(c, "top", {0.5f, 1}, {1080, 160}, 180);
  eng::Image* down = EdgeWarning(c, "down", {0.5f, 0}, {1080, 160}, 0);
  eng::Image* left = EdgeWarning(c, "left", {0, 0.5f}, {160, 1920}, 270);
  eng::Image* right = EdgeWarning(c, "right", {1, 0.5f}, {160, 1920}, 90);
  if (formations) {
    formations->top = top;
    formations->down = down;
    formations->left = left;
    formations->right = right;
  }

  // hearts and the joystick appear when a run starts
  flow->hearts = eng::Instantiate(HeartsBar::kTemplate, c);
  if (flow->hearts) flow->hearts->SetActive(false);
  // the run's coins and the boss watch, with the hearts
  flow->fightHud = eng::Instantiate(ui::hud::kEndlessFightHudTemplate, c);
  if (flow->fightHud) flow->fightHud->SetActive(false);
  // Created without a parent, unlike the other parts, because its template is a canvas of its own.
  // Hiding the endless canvas therefore would not hide it; the flow has to switch it.
  flow->joystick = eng::Instantiate(ui::joystickui::kCanvasTemplate);
  if (flow->joystick) flow->joystick->SetActive(false);

  // the start screen with its fight interface (experience bar)
  eng::GameObject* start = eng::Instantiate(EndlessStartScreen::kTemplate, c);
  flow->startScreen = start;
  if (start)
    if (EndlessStartScreen* ui = start->GetComponent<EndlessStartScreen>(); ui && ui->startScreen) {
      // Placed on the start screen's own object and not on the canvas, so it disappears with the
      // start screen when a run begins.
      eng::Button* back = Btn(&ui->startScreen->transform(), "backNormal", {0, 0}, {300, 110}, core::text::Get("endless.back_to_levels"), kBlue, 42);
      Anchor(back->GetComponent<eng::RectTransform>(), {0, 1}, {40, -220});
      eng::Ref<EndlessFlow> f(flow);
      back->onClick.AddListener([f] {
        if (EndlessFlow* x = f.get()) x->BackToNormal();
      });
    }

  // the skill tab's board holds the skill panel
  if (start)
    if (EndlessStartScreen* ui = start->GetComponent<EndlessStartScreen>(); ui && ui->skillUPbroad_Image) {
      eng::GameObject& board = *ui->skillUPbroad_Image;
      GrowBoard(board);
      if (eng::GameObject* panel = eng::Instantiate(kSkillPanelTemplate, &board.transform())) {
        auto* prt = panel->GetComponent<eng::RectTransform>();
        // Insets of 10 at the sides, 16 below and 120 above keep the panel clear of the title
        // ribbon. With anchors stretched over the 1000 by 740 board, that leaves 980 by 604.
        prt->SetOffsetMin({10, 16});
        prt->SetOffsetMax({-10, -120});
      }
    }

  // the money tab's board holds the timed gifts, the player's and companions' tabs their
  // boards of things to buy
  if (start)
    if (EndlessStartScreen* ui = start->GetComponent<EndlessStartScreen>()) {
      const std::pair<eng::Ref<eng::GameObject>, const char*> filled[] = {
          {ui->moneyUPbroad_Image, newgift::kTemplate},
          {ui->playerUPbroad_Image, kLeaderBoardTemplate},
          {ui->heroUPbroad_Image, kRecruitBoardTemplate}};
      // A tab without a board is skipped and the rest are still filled. The board is grown first
      // and its content added second, so the content keeps the size its template gave it.
      for (const auto& [ref, tmpl] : filled) {
        if (!ref) continue;
        GrowBoard(*ref);
        eng::Instantiate(tmpl, &ref->transform());
      }
    }

  // pause control, pass panel and the game-over panel on top
  flow->pause = eng::Instantiate(kEndlessPauseTemplate, c);
  // Kept off on the start screen; StartRun switches it on and BackToStart off again.
  if (flow->pause) flow->pause->SetActive(false);
  if (runner) {
    if (eng::GameObject* pass = eng::Instantiate(kEndlessPassTemplate, c)) {
      runner->guoguan = pass;
      // Passing true includes inactive buttons, so the search does not depend on whether the panel
      // is showing.
      for (eng::Button* b : pass->GetComponentsInChildren<eng::Button>(true))
        if (b->gameObject().name == "guoguan1") {
          eng::Ref<EndlessRunner> r(runner);
          b->onClick.AddListener([r] {
            if (EndlessRunner* x = r.get()) x->guoguanbutton();
          });
        }
      // Hidden once its button is wired. The runner holds the panel in guoguan and can show it
      // from there.
      pass->SetActive(false);
    }
  }
  // Created last, so it lies over the other panels of this canvas. It is given the start screen,
  // which is null if that could not be created.
  if (eng::GameObject* over = eng::Instantiate(kEndlessGameOverTemplate, c))
    if (auto* p = over->GetComponent<GameOverPanel>()) p->stateUI = start;
}

}  // namespace ui::endlessui
