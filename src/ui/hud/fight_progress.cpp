/*
 * Builds two small fight rows in code and keeps their texts in step with the game by polling. Each
 * builder creates the images and labels and hands references to a component on the row, whose
 * Update compares the game's current values with those it last showed and rewrites the texts only
 * on a difference. The normal row reads the level runner; the endless one reads the coin count in
 * FightRegistry and also carries the boss watch.
 */
#include "ui/hud/fight_progress.h"

#include <algorithm>

#include "core/registry.h"
#include "core/texts.h"
#include "engine/runtime.h"
#include "levels/normal_game_level.h"
#include "ui/hud/boss_watch.h"
#include "ui/kit/flat_look.h"

using namespace eng;

namespace {
// Whether a level brings a boss in any wave (the mark at the bar's end).
bool LevelHasBoss(const NormalGameLevel& runner) {
  // Waves are numbered from 1, so the last one asked about is WaveCount() itself.
  for (int w = 1; w <= runner.WaveCount(); ++w)
    if (runner.IsBossWave(w)) return true;
  return false;
}
}  // namespace

void FightProgress::Update() {
  const NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get();
  // Without a runner the row keeps what it last showed.
  if (!runner) return;
  const int level = NormalGameLevel::Level(), waves = runner->WaveCount(), cleared = runner->WavesCleared();
  const int language = core::text::LanguageVersion();
  // The language version is compared too, so switching language rewrites the texts even when no
  // number moved.
  if (level == level_ && waves == waves_ && cleared == cleared_ && language == language_) return;
  // The search through the waves depends on the level alone, so it is not repeated for a cleared
  // wave or a new language. It must come before level_ and waves_ are overwritten below.
  if (level != level_ || waves != waves_) {
    if (GameObject* mark = bossMark.get()) mark->SetActive(LevelHasBoss(*runner));
  }
  level_ = level;
  waves_ = waves;
  cleared_ = cleared;
  language_ = language;
  if (Text* t = levelText.get()) t->text = core::text::Format("hud.level", {std::to_string(level)});
  if (Text* t = waveText.get()) t->text = core::text::Format("hud.waves", {std::to_string(cleared), std::to_string(waves)});
  // The casts keep the share from being cut to a whole number: 3 of 12 waves gives 0.25. A level
  // without waves shows an empty bar instead of dividing by zero.
  if (Image* fill = waveFill.get()) fill->SetFill(waves > 0 ? float(cleared) / float(waves) : 0.f);
}

void RunCoinCounter::Update() {
  const int coins = FightRegistry::playerCoins, language = core::text::LanguageVersion();
  if (coins == shown_ && language == language_) return;
  shown_ = coins;
  language_ = language;
  if (Text* t = number.get()) t->text = core::text::Format("hud.run_gold", {std::to_string(coins)});
}

namespace ui::hud {

void BuildFightProgress(GameObject& root) {
  // a row as tall as the hearts' plate, between it (five hearts reach 428) and the pause button
  // (from 936): it never reaches over the field
  constexpr Vec2 kSize{460, 84};
  LayoutRoot(root, {0, 1}, {0, 1}, {0, 1}, {452, -170}, kSize);
  Image* plate = root.AddComponent<Image>();
  plate->color = look::kPill;
  plate->sprite = look::Rounded(0.5f);
  plate->raycastTarget = false;
  auto* progress = root.AddComponent<FightProgress>();
  Transform* t = &root.transform();
  // Offsets count from the row's centre, which leaves 230 on each side: the level label spans -220
  // to -60, the bar -60 to 120, the mark 108 to 148 and the wave count 154 to 226.
  Text* level = look::Label("Level", t, {-140, 0}, {160, 70}, "", 34, Color::White());
  level->outlineWidth = 2;
  level->outlineColor = Color(0, 0, 0, 0.5f);
  progress->levelText = level;
  Image* back = Ui::CreateImage("WaveBack", t, {30, 0}, {180, 26}, Color(1, 1, 1, 0.16f), look::Rounded(0.5f));
  back->raycastTarget = false;
  Image* fill = Ui::CreateImage("WaveFill", t, {30, 0}, {180, 26}, look::kGold, look::Rounded(0.5f));
  fill->type = Image::Type::Filled;
  fill->fillAmount = 0;
  fill->raycastTarget = false;
  progress->waveFill = fill;
  // the boss waits at the end of the bar
  Image* mark = Ui::CreateImage("BossMark", t, {128, 0}, {40, 40}, look::kHeart,
                                Sprite::Circle().WithOutline(0.08f, Color::White()));
  mark->raycastTarget = false;
  look::Label("Text", &mark->transform(), {0, 1}, {40, 40}, core::text::Get("main.boss_mark"), 24, Color::White());
  // Hidden until FightProgress::Update has found a boss wave in the level.
  mark->gameObject().SetActive(false);
  progress->bossMark = &mark->gameObject();
  Text* waves = look::Label("Waves", t, {190, 0}, {72, 70}, "", 30, Color::White());
  progress->waveText = waves;
}

void BuildEndlessFightHud(GameObject& root) {
  StretchRoot(root);
  // the coins in the hearts' row, where the normal fight shows its progress
  Image* pill = Ui::CreateImage("RunCoins", &root.transform(), {}, {240, 84}, look::kPill, look::Rounded(0.5f));
  pill->raycastTarget = false;
  pill->rectTransform().Set({0, 1}, {0, 1}, {0, 1}, {452, -170}, {240, 84});
  look::CoinIcon("Icon", &pill->transform(), {-78, 0}, 64);
  Text* t = look::Label("Number", &pill->transform(), {26, 0}, {150, 70}, "", 38, Color::White(), TextAnchor::MiddleLeft);
  t->outlineWidth = 2;
  t->outlineColor = Color(0, 0, 0, 0.5f);
  pill->gameObject().AddComponent<RunCoinCounter>()->number = t;
  ui::hud::BuildBossWatch(*CreateGameObject("BossWatch", &root.transform()));
}

}  // namespace ui::hud
