/*
 * Congratulates the player on finishing the levels, lists what was achieved and offers the endless
 * mode. BuildFinishedGame lays out the panel and hands its texts and buttons to FinishedGamePanel,
 * whose Start fills in the numbers. Both ways out, GoEndless and Close, share the leaving_ flag,
 * so the first press decides and later ones do nothing.
 */
#include "ui/screens/finished_game.h"

#include <string>

#include "collection/snake_info_manager.h"
#include "core/texts.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/ui.h"
#include "levels/level_json.h"
#include "ui/kit/audio_controller.h"
#include "ui/kit/back_key.h"
#include "ui/kit/ui_style.h"

using namespace ui::uistyle;

void FinishedGamePanel::Awake() {
  if (endlessButton) endlessButton->onClick.AddListener([this] { GoEndless(); });
  if (closeButton) closeButton->onClick.AddListener([this] { Close(); });
}

void FinishedGamePanel::Start() { ShowAchievements(); }

void FinishedGamePanel::ShowAchievements() {
  if (levelsText) levelsText->text = core::text::Format("finished.levels", {std::to_string(LevelJson::LastLevel())});
  if (bugsText) {
    const auto& roles = SnakeInfoManager::Instance().GetRoleUnlockDatas();
    const int lv = SnakeInfoManager::Instance().CurrentLv();
    int open = 0;
    // Counts the kinds whose unlock level has been reached: with unlocks at 1, 5 and 12 and a
    // current level of 7, the text gets 2 and 3.
    for (const auto& r : roles) open += r.unlock <= lv ? 1 : 0;
    bugsText->text = core::text::Format("finished.bugs", {std::to_string(open), std::to_string(roles.size())});
  }
  // The kill total is read from storage under this exact key; another spelling would read a
  // different entry.
  if (killsText) killsText->text = core::text::Format("finished.kills", {std::to_string(eng::Prefs::GetInt("击杀"))});
}

void FinishedGamePanel::GoEndless() {
  if (leaving_) return;  // a second press while the scene changes loads it once
  leaving_ = true;
  AudioController::Button01();
  eng::SceneManager::LoadSceneAsync("FightEndless");
}

void FinishedGamePanel::Close() {
  // Also ignores a close pressed after GoEndless, so the panel and its shade stay up while the
  // scene loads.
  if (leaving_) return;
  leaving_ = true;
  AudioController::Button02();
  eng::Destroy(&gameObject());
}

namespace {
void BuildFinishedGame(eng::GameObject& root) {
  FullScreen(root);
  auto* shade = root.AddComponent<eng::Image>();
  shade->color = kShade;  // also blocks touches to the main screen beneath
  auto* p = root.AddComponent<FinishedGamePanel>();
  eng::Transform* t = &root.transform();
  auto* card = Card(t, "Card", {0, 40}, {880, 1180}, kCream, 0.08f);
  eng::Transform* c = &card->transform();
  auto* head = Card(c, "Head", {0, 510}, {880, 160}, kGold, 0.3f);
  Label(&head->transform(), "Title", {0, 0}, {820, 140}, core::text::Get("finished.title"), 76, eng::Color::White())
      ->outlineWidth = 4;
  // a crown of three stars over the achievements
  for (int i = 0; i < 3; ++i) {
    // The stars stand at x -150, 0 and 150; the middle one is larger (150 against 110) and 30
    // higher.
    const float x = -150.f + 150.f * i, size = i == 1 ? 150.f : 110.f;
    eng::Ui::CreateImage("star" + std::to_string(i + 1), c, {x, i == 1 ? 330.f : 300.f}, {size, size}, kGold,
                         eng::Sprite::Star(5, 0.45f))
        ->raycastTarget = false;
  }
  Label(c, "Body", {0, 180}, {800, 80}, core::text::Get("finished.body"), 46, kInk);
  auto* stats = Card(c, "Stats", {0, -20}, {760, 300}, eng::Color::White(), 0.12f);
  eng::Transform* s = &stats->transform();
  // The three texts start empty because ShowAchievements writes them.
  p->levelsText = Label(s, "levels", {0, 90}, {700, 70}, "", 42, kInk);
  p->bugsText = Label(s, "bugs", {0, 0}, {700, 70}, "", 42, kInk);
  p->killsText = Label(s, "kills", {0, -90}, {700, 70}, "", 42, kInk);
  Label(c, "Next", {0, -250}, {800, 110}, core::text::Get("finished.next"), 38, kGrey);
  p->endlessButton = Btn(c, "endlessButton", {0, -390}, {620, 130}, core::text::Get("finished.to_endless"), kPurple, 54);
  p->closeButton = Btn(c, "closeButton", {0, -520}, {420, 100}, core::text::Get("finished.close"), kGrey, 44);
  // Comes last because it needs the close button to exist; the back key is tied to that button,
  // and so to Close and its flag.
  BackKey::Attach(root, p->closeButton.get());
}
}  // namespace

// Has to run before anything opens the panel by kTemplate, since this is what links that name to
// the builder.
void ui::finishedgame::RegisterTemplates() { eng::Templates::Register(kTemplate, BuildFinishedGame); }
