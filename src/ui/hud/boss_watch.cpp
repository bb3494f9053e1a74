/*
 * Warns of a coming boss with a banner and an alarm, then follows the living boss with a health
 * bar. Update first looks at the waves or the endless runner, then searches for a boss if none is
 * followed, then draws the bar and moves the banner. comingAnnounced_ links the first two steps,
 * so that a boss already warned of gets no second banner when it is found. BuildBossWatch creates
 * both displays hidden and hands them to the component.
 */
#include "ui/hud/boss_watch.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/registry.h"
#include "core/texts.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "levels/endless_runner.h"
#include "levels/normal_game_level.h"
#include "monsters/monster_health.h"
#include "monsters/monster_kinds.h"
#include "progression/player_profile.h"
#include "ui/kit/audio_controller.h"
#include "ui/kit/flat_look.h"

using namespace eng;

namespace {
constexpr Color kBossRed = Color::Hex(0xE63946);
constexpr Color kBossDark = Color::Hex(0x7A1020);

// The boss kind a wave brings (its first entry of a boss kind), 0 when it brings none.
int BossKindOfWave(const NormalGameLevel& runner, int w) {
  for (const SpawnEntry& m : runner.thisLevel.Mons)
    if (m.bo_ID == w)
      if (const monsters::MonsterKind* k = monsters::FindMonsterKind(m.MonID); k && k->boss) return m.MonID;
  return 0;
}

// "monster.<kind>.name" of the text table (a missing one logs an error and shows the key)
std::string KindName(int kind) {
  const std::string key = "monster." + std::to_string(kind) + ".name";
  return core::text::Get(key);
}

// False for null too, so callers can pass boss_.get() unchecked.
bool Living(const MonsterHealth* m) { return m && !m->Imdead && !m->imYanshi; }
}  // namespace

MonsterHealth* BossWatch::followed() const { return boss_.get(); }

bool BossWatch::barShowing() const { return bar && bar->activeSelf(); }

float BossWatch::barShare() const {
  const Image* fill = barFill.get();
  return fill ? fill->fillAmount : 0.f;
}

void BossWatch::Announce(int kind) {
  ++announced_;
  eng::Log::Debug("boss warning: kind " + std::to_string(kind) + " at " + std::to_string(eng::Time::time) + " s");
  kind_ = kind;
  // A new warning during an old one starts the banner's time afresh.
  bannerLeft_ = kBannerSeconds;
  if (Text* t = bannerName.get()) t->text = kind > 0 ? KindName(kind) : core::text::Get("hud.boss_sub");
  if (GameObject* b = banner.get()) b->SetActive(true);
  AudioController::Alarm();
}

void BossWatch::WatchWaves() {
  // the endless fight has no waves: its runner says when a boss is on its way
  if (const EndlessRunner* endless = EndlessRunner::_endlessRunner.get(); endless && endless->isEndlessLevel) {
    const bool coming = endless->BossOnItsWay();
    if (coming && !comingAnnounced_) Announce(6);
    // The flag stays set after the runner stops reporting, until FindBoss has met the boss and
    // clears it.
    if (coming) comingAnnounced_ = true;
    return;
  }
  const NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get();
  if (!runner) return;
  // Outside the level wave_ just follows the runner, so only a change of boci during the level can
  // bring a warning.
  if (!runner->InTheLevel) {
    wave_ = runner->boci;
    return;
  }
  if (runner->boci == wave_) return;
  wave_ = runner->boci;
  if (runner->IsBossWave(wave_)) Announce(BossKindOfWave(*runner, wave_));
}

void BossWatch::FindBoss() {
  // Searching the children of the monster box is costly, so it is done once per kLookPeriod and
  // only while no living boss is followed.
  look_ -= Time::deltaTime;
  if (look_ > 0) return;
  look_ = kLookPeriod;
  GameObject* box = FightRegistry::AllmonsterS_Object.get();
  if (!box) return;
  for (MonsterHealth* m : box->GetComponentsInChildren<MonsterHealth>(false)) {
    if (!m->imBoss || !Living(m)) continue;
    boss_ = m;
    // Forces ShowBar to write the number even if the new boss has the same health as the last one
    // shown.
    shownHP_ = -1;
    if (Text* t = barName.get()) t->text = KindName(m->id);
    // where no wave announced it (the endless fight), the banner comes with the boss
    const NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get();
    const bool wavesAnnounce = runner && runner->InTheLevel;
    // announcedBoss_ keeps the same monster from being announced again when it is found a second
    // time. The flag is cleared only after this test has read it.
    if (!wavesAnnounce && !comingAnnounced_ && announcedBoss_ != boss_) Announce(m->id);
    comingAnnounced_ = false;
    announcedBoss_ = boss_;
    return;
  }
}

void BossWatch::ShowBar() {
  MonsterHealth* m = boss_.get();
  const bool show = Living(m);
  // Letting go of a dead boss makes the next Update search for another.
  if (!show) boss_.reset();
  if (GameObject* b = bar.get(); b && b->activeSelf() != show) b->SetActive(show);
  if (!show) return;
  // The clamp keeps the share between 0 and 1: 500 of 2000 gives 0.25, and health below zero gives
  // 0. A maximum of 0 gives 0 without dividing.
  const float share = m->MaxmyHP > 0 ? float(std::clamp<int64_t>(m->myHP, 0, m->MaxmyHP)) / float(m->MaxmyHP) : 0.f;
  if (Image* fill = barFill.get()) fill->SetFill(share);
  if (m->myHP != shownHP_) {
    shownHP_ = m->myHP;
    if (Text* t = barNumber.get()) t->text = PlayerProfile::ShortFormat(m->myHP);
  }
}

void BossWatch::Update() {
  WatchWaves();
  if (!Living(boss_.get())) FindBoss();
  ShowBar();
  // the banner: it drops in, beats while it stands and fades at its end
  if (bannerLeft_ > 0) {
    bannerLeft_ -= Time::deltaTime;
    GameObject* b = banner.get();
    if (b && bannerLeft_ <= 0) {
      b->SetActive(false);
    } else if (b) {
      const float age = kBannerSeconds - bannerLeft_;
      // The entry takes 0.2 s: at 0.1 s in is 0.5, so the scale is 1.125 before the beat of 3
      // percent either way. The fade fills the last 0.4 s, with alpha at 0.5 when 0.2 s are left.
      const float in = std::min(1.f, age / 0.2f);
      if (auto* group = b->GetComponent<CanvasGroup>()) group->alpha = std::min(in, std::min(1.f, bannerLeft_ / 0.4f));
      b->transform().SetLocalScale((1.25f - 0.25f * in) * (1 + 0.03f * std::sin(age * 12.f)));
    }
  }
}

namespace ui::hud {

void BuildBossWatch(GameObject& root) {
  StretchRoot(root);
  auto* watch = root.AddComponent<BossWatch>();
  Transform* t = &root.transform();

  // the bar: along the top, under the HUD's rows (they end 272 from the top)
  Image* bar = Ui::CreateImage("BossBar", t, {}, {900, 78}, look::kPill, look::Rounded(0.5f));
  bar->raycastTarget = false;
  bar->rectTransform().Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -292}, {900, 78});
  Transform* b = &bar->transform();
  Image* eye = Ui::CreateImage("Icon", b, {-404, 0}, {64, 64}, kBossRed, Sprite::Star(10, 0.72f).WithOutline(0.07f, kBossDark));
  eye->raycastTarget = false;
  Image* pupil = Ui::CreateImage("Pupil", &eye->transform(), {0, 0}, {26, 26}, Color::White(), Sprite::Circle());
  pupil->raycastTarget = false;
  Text* name = look::Label("Name", b, {-250, 0}, {230, 70}, "", 32, Color::White(), TextAnchor::MiddleLeft);
  name->outlineWidth = 2;
  name->outlineColor = Color(0, 0, 0, 0.5f);
  watch->barName = name;
  Image* back = Ui::CreateImage("HPBack", b, {165, 0}, {540, 34}, Color(1, 1, 1, 0.16f), look::Rounded(0.5f));
  back->raycastTarget = false;
  Image* fill = Ui::CreateImage("HPFill", b, {165, 0}, {540, 34}, kBossRed, look::Rounded(0.5f));
  // The fill covers HPBack exactly and is cut to the health share, so the pale back shows what is
  // lost.
  fill->type = Image::Type::Filled;
  fill->raycastTarget = false;
  watch->barFill = fill;
  Text* number = look::Label("HP", b, {165, 0}, {520, 40}, "", 30, Color::White());
  number->outlineWidth = 3;
  number->outlineColor = look::kInk;
  watch->barNumber = number;
  bar->gameObject().SetActive(false);
  watch->bar = &bar->gameObject();

  // the banner: below the bar, over the upper field, gone in a few seconds
  Image* banner = Ui::CreateImage("BossBanner", t, {}, {900, 190}, kBossRed,
                                  look::Rounded(0.3f).WithOutline(0.035f, Color::White()));
  banner->raycastTarget = false;
  // Held by its middle, so the scaling in Update spreads evenly. It spans 405 to 595 from the top,
  // clear of the bar, which ends at 292 + 78 = 370.
  banner->rectTransform().Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -500}, {900, 190});
  // The group lets Update fade the banner with its signs and texts as one, and touches pass
  // through it to the fight.
  banner->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Transform* p = &banner->transform();
  for (float x : {-380.f, 380.f}) {
    Image* sign = Ui::CreateImage("Sign", p, {x, 0}, {96, 96}, Color::White(), Sprite::Polygon(3));
    sign->raycastTarget = false;
    look::Label("Mark", &sign->transform(), {0, -10}, {96, 80}, "!", 60, kBossRed);
  }
  Text* title = look::Label("Title", p, {0, 28}, {640, 100}, core::text::Get("hud.boss_incoming"), 72, Color::White());
  title->outlineWidth = 4;
  title->outlineColor = kBossDark;
  watch->bannerName = look::Label("Name", p, {0, -52}, {640, 50}, "", 36, Color(1, 1, 1, 0.92f));
  banner->gameObject().SetActive(false);
  watch->banner = &banner->gameObject();
}

}  // namespace ui::hud
