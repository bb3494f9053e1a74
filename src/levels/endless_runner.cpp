/*
 * Drives the endless mode's waves, level-ups and pick-ups, and builds its scene objects.
 * BuildEndlessRunner lays out four groups of spawn points and puts the runner and the formation
 * switcher on one object; LevelmakeEndless then starts the coroutines. Waves only schedule spawns,
 * and the monster appears later in RandomMonTime. Defeats come back through the hooks set in
 * Awake: HowMonsNow drains the level's HP pool, adds replenishing waves at thresholds, and calls
 * Gamelevel when it is empty. Gamelevel changes the formation before collecting spawn points
 * again, so new waves use the new edges.
 */
#include "levels/endless_runner.h"

#include <algorithm>
#include <cmath>

#include "core/registry.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "fight/buff_controller.h"
#include "fight/companion_pickup.h"
#include "fight/companion_template.h"
#include "levels/fight_camera.h"
#include "levels/level_scene.h"
#include "monsters/mode_links.h"
#include "monsters/monster_health.h"
#include "monsters/monster_templates.h"

namespace {
// Gives null once the holder object is gone, which Instantiate then receives as its parent.
eng::Transform* Under(const eng::Ref<eng::GameObject>& g) { return g ? &g->transform() : nullptr; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] EndlessRunner
// ---------------------------------------------------------------------------------------------
void EndlessRunner::Awake() {
  // A second runner removes itself before it touches the hooks, so those of the first stay in
  // place.
  if (_endlessRunner && _endlessRunner.get() != this) {
    eng::Destroy(this);
    return;
  }
  _endlessRunner = this;
  if (guoguan) guoguan->SetActive(false);
  if (guoguan1) guoguan1->onClick.AddListener([this] { guoguanbutton(); });
  if (heroBuff.empty()) heroBuff = fight::companions::kPickupTemplate;
  if (buff.empty()) buff = fight::buffs::kBuffTemplate;
  if (warning.empty()) warning = levels::kSpawnWarning;
  // The hooks hold this reference rather than a raw `this`: called after the runner is gone, they
  // find null and leave its counters alone.
  eng::Ref<EndlessRunner> self(this);
  monsters::EndlessLink::level = [self]() -> std::optional<int> {
    if (EndlessRunner* r = self.get()) return r->gameEndlessLevel;
    return std::nullopt;
  };
  // Raises or lowers the field count by d. AtCap adds the spawns still on their way to it.
  monsters::EndlessLink::countMonster = [self](int d) {
    if (EndlessRunner* r = self.get()) r->allMonster += d;
  };
  monsters::EndlessLink::defeated = [self](int64_t hp) {
    ++FightRegistry::playerkill;
    // the cap counts the monsters in the field: a defeated one makes room (counting every
    // monster ever made stopped a long game's waves for good once 110 had been made)
    if (EndlessRunner* r = self.get()) r->allMonster = std::max(0, r->allMonster - 1);
    if (EndlessRunner* r = self.get(); r && r->isEndlessLevel) r->HowMonsNow(hp);
  };
  // The count is held at zero or above, so a late removal after ResetRun has zeroed it cannot push
  // it negative and let extra buffs through the limit.
  BuffIcon::fieldCount = [self](int d) {
    if (EndlessRunner* r = self.get()) r->allbuffS = std::max(0, r->allbuffS + d);
  };
  BuffIcon::taken = [](int) { ++buffsTakenThisRun; };
  CompanionPickup::fieldCount = [self](int d) {
    if (EndlessRunner* r = self.get()) r->nowMaxheroBuff = std::max(0, r->nowMaxheroBuff + d);
  };
}

void EndlessRunner::OnDestroy() {
  // A duplicate destroyed by Awake also comes through here; without this test it would clear the
  // hooks of the runner still in use.
  if (_endlessRunner.get() != this) return;
  _endlessRunner.reset();
  monsters::EndlessLink::level = nullptr;
  monsters::EndlessLink::countMonster = nullptr;
  monsters::EndlessLink::defeated = nullptr;
  BuffIcon::fieldCount = nullptr;
  BuffIcon::taken = nullptr;
  CompanionPickup::fieldCount = nullptr;
}

void EndlessRunner::FixedUpdate() { time1 += 0.02f; }

// Starts a run from the stored checkpoint. The level must be settled before StartLevelPool, which
// sizes the pool from it, and the points collected before RegularWaves, since an empty posS makes
// a wave do nothing. Pick-up counts are not reset here but in ResetRun.
void EndlessRunner::LevelmakeEndless() {
  allMonster = 0;
  pendingSpawns = 0;
  bossComing_ = false;
  isEndlessLevel = true;
  // A stored zero or negative level becomes 1; one past the last level is logged and lowered just
  // below.
  gameEndlessLevel = std::max(1, eng::Prefs::GetInt(kStoredLevel, 1));
  if (gameEndlessLevel > kMaxEndlessLevel) {
    eng::Log::Error(std::string("the stored \"") + kStoredLevel + "\" (" + std::to_string(gameEndlessLevel) +
                    ") is past the last endless level; the run starts at " + std::to_string(kMaxEndlessLevel));
    gameEndlessLevel = kMaxEndlessLevel;
  }
  bestLevelThisRun = std::max(bestLevelThisRun, gameEndlessLevel);
  if (showLevel) showLevel(gameEndlessLevel);
  myEXP = 0;
  if (setFill) setFill(0);
  StartLevelPool();
  CollectSpawnPoints();
  StartCoroutine(RegularWaves());
  StartCoroutine(ReplenishStart());
  StartCoroutine(HeroPickups());
  StartCoroutine(BuffPickups());
  StartCoroutine(FirstBuff());
}

// A stopped RandomMonTime never reaches its own clearing of bossComing_, so the flag is cleared
// here; left set, it would keep bosses out. The pending count is zeroed by the next
// LevelmakeEndless. With isEndlessLevel off, later defeats no longer drain the pool.
void EndlessRunner::StopRunner() {
  StopAllCoroutines();
  bossComing_ = false;
  isEndlessLevel = false;
}

// Leaves the stored checkpoint alone: the level 1 set here lasts until LevelmakeEndless reads the
// stored one again.
void EndlessRunner::ResetRun() {
  myEXP = 0;
  gameEndlessLevel = 1;
  buguai = 0;
  allbuffS = 0;
  nowMaxheroBuff = 0;
  if (setFill) setFill(0);
}

void EndlessRunner::StartLevelPool() {
  thislevelMonsterMaxHP = thislevelMonsterNowHP = LevelPool(gameEndlessLevel);
}

// Takes only active points, so just the formation now switched on supplies spawns. It has to run
// again after MonsterPosS, or waves would keep using the old edges.
void EndlessRunner::CollectSpawnPoints() {
  posS.clear();
  for (eng::SpriteRenderer* r : gameObject().GetComponentsInChildren<eng::SpriteRenderer>())
    if (r->gameObject().activeInHierarchy()) posS.emplace_back(r);
}

// Integer division makes the growth come in steps. With a step of 5 and 2 extra monsters per step,
// a draw of 4 at level 12 gives 4 + 2 * 2 = 8. The floor of 1 avoids dividing by zero.
int EndlessRunner::WaveSize(int draw, int endlessLevel) {
  const int step = std::max(1, EndlessRegistry::passEndlesslevelup);
  return draw + (endlessLevel / step) * EndlessRegistry::passEndlesslevelupMon;
}

// Never empty, which LevelPool's division and MakeAmonster's random index rely on. Level 5, for
// example, gives 2, 1, 3, 7 and 8.
std::vector<int> EndlessRunner::KindsAt(int endlessLevel) {
  // the small ones first, the tougher ones join as the levels rise; 6 is the boss
  std::vector<int> kinds{2, 1};
  if (endlessLevel >= 2) kinds.push_back(3);
  if (endlessLevel >= 3) kinds.push_back(7);
  if (endlessLevel >= 5) kinds.push_back(8);
  if (endlessLevel >= 7) kinds.push_back(4);
  if (endlessLevel >= 9) kinds.push_back(5);
  return kinds;
}

// The HP to defeat before the next level: 45 times the grown HP of an average monster of that
// level. The mean is a whole number of at least 1, so base HPs of 10 and 15 give 12. The boss is
// not in KindsAt and does not raise it.
int64_t EndlessRunner::LevelPool(int endlessLevel) {
  const std::vector<int> kinds = KindsAt(endlessLevel);
  int64_t sum = 0;
  for (int k : kinds) sum += BaseHPOfKind(k);
  const int64_t mean = std::max<int64_t>(1, sum / int64_t(kinds.size()));
  return 45 * EndlessGrownHP(mean, mean, endlessLevel);
}

bool EndlessRunner::AtCap() const { return allMonster + pendingSpawns >= EndlessRegistry::theMaxMonsters; }

// Spawns scheduled but not yet in the field count against the cap, so one wave of a high level
// never schedules more monsters than the field may hold.
void EndlessRunner::FillRegularWave() {
  // With no points the loop below would never reach its quota and would spin forever.
  if (posS.empty()) return;
  for (;;) {
    for (const eng::Ref<eng::SpriteRenderer>& p : posS) {
      if (thisboNowMonster >= thisboMonster || AtCap()) break;
      // The upper end is exclusive, so a range of 4 gives a point one chance in four per sweep,
      // and a range of 1 or less picks it at once. Sweeps repeat until the quota or the cap is
      // met, so one point may be used several times in a wave.
      if (eng::Random::Range(0, std::max(1, FightRegistry::randomMonRange)) == 0) {
        MakeAmonster(p.get());
        // Counted even if the point has gone and MakeAmonster did nothing, so the loop still ends.
        ++thisboNowMonster;
      }
    }
    if (thisboNowMonster >= thisboMonster || AtCap()) break;
  }
  thisboNowMonster = 0;
}

// Makes the extra wave of stage `buguai`, 1 to 5, with a size range per stage. What the cap cuts
// off is dropped rather than carried over, since the progress count goes back to zero at the end.
void EndlessRunner::FillReplenishWave() {
  switch (buguai) {
    case 1: buguaiMax = eng::Random::Range(EndlessRegistry::meiboMinCount0, EndlessRegistry::meiboMaxCount0); break;
    case 2: buguaiMax = eng::Random::Range(EndlessRegistry::meiboMinCount10, EndlessRegistry::meiboMaxCount10); break;
    case 3: buguaiMax = eng::Random::Range(EndlessRegistry::meiboMinCount40, EndlessRegistry::meiboMaxCount40); break;
    case 4: buguaiMax = eng::Random::Range(EndlessRegistry::meiboMinCount60, EndlessRegistry::meiboMaxCount60); break;
    case 5: buguaiMax = eng::Random::Range(EndlessRegistry::meiboMinCount90, EndlessRegistry::meiboMaxCount90); break;
    default: break;
  }
  if (posS.empty()) return;
  while (buguaiNow < buguaiMax && !AtCap()) {
    for (const eng::Ref<eng::SpriteRenderer>& p : posS) {
      if (buguaiNow >= buguaiMax || AtCap()) break;
      if (eng::Random::Range(0, std::max(1, FightRegistry::randomMonRange)) == 0) {
        MakeAmonster(p.get());
        ++buguaiNow;
      }
    }
  }
  buguaiNow = 0;
}

eng::Routine EndlessRunner::RegularWaves() {
  for (;;) {
    // The level is read anew for each wave, so this one loop keeps running across level-ups. The
    // first wave comes without a wait.
    thisboMonster = WaveSize(eng::Random::Range(EndlessRegistry::meiboMinCount, EndlessRegistry::meiboMaxCount), gameEndlessLevel);
    FillRegularWave();
    co_await eng::WaitForSeconds(EndlessRegistry::makeMonintervalEndless);
  }
}

eng::Routine EndlessRunner::ReplenishStart() {
  co_await eng::WaitForSeconds(1.5f);
  // Until this moment the stage is 0, which matches no threshold in HowMonsNow, so defeats in the
  // first 1.5 seconds bring no extra wave.
  buguai = 1;
  FillReplenishWave();
}

// Books a defeated monster's HP twice: added to myEXP for the bar and the thresholds, and taken
// from the remaining pool that decides the level-up.
void EndlessRunner::HowMonsNow(int64_t monHP) {
  myEXP += monHP;
  const float fill = thislevelMonsterMaxHP > 0 ? float(double(myEXP) / double(thislevelMonsterMaxHP)) : 1.f;
  if (setFill) setFill(std::min(1.f, fill));
  const float f = getFill ? getFill() : std::min(1.f, fill);
  int next = 0;
  // Moves at most one stage per defeat, since each test needs the stage before it. At stage 1 with
  // the bar at 0.45, this defeat starts stage 2 and the next one stage 3.
  if (f >= 0.1f && buguai == 1) next = 2;
  else if (f >= 0.4f && buguai == 2) next = 3;
  else if (f >= 0.6f && buguai == 3) next = 4;
  else if (f >= 0.9f && buguai == 4) next = 5;
  if (next) {
    buguai = next;
    FillReplenishWave();
  }
  thislevelMonsterNowHP -= monHP;
  if (thislevelMonsterNowHP <= 0) {
    // Closes the thresholds until ReplenishStart opens stage 1 of the new level. HP beyond the
    // pool is dropped, as StartLevelPool refills it whole.
    buguai = 0;
    thislevelMonsterNowHP = 0;
    Gamelevel();
  }
}

// The level goes up first because the pool, the reward and the save all read the new value.
// RegularWaves is still running, so only the replenishing wave is started again.
void EndlessRunner::Gamelevel() {
  ++gameEndlessLevel;
  bestLevelThisRun = std::max(bestLevelThisRun, gameEndlessLevel);
  if (showLevel) showLevel(gameEndlessLevel);
  // a level up earns a diamond, a checkpoint five more
  councilDiamonds += gameEndlessLevel % 10 == 0 ? 6 : 1;
  SaveEndlessLevel(gameEndlessLevel);
  eng::Log::Info("目前累计钻石" + std::to_string(councilDiamonds));
  myEXP = 0;
  if (setFill) setFill(0);
  StartLevelPool();
  if (auto* formations = GetComponent<EndlessSpawner>()) formations->MonsterPosS();
  CollectSpawnPoints();
  StartCoroutine(ReplenishStart());
}

// Compares tens: with 10 stored, level 19 saves nothing (1 against 1) and level 20 stores 20. The
// result also picks which effect is shown.
void EndlessRunner::SaveEndlessLevel(int EndLevel) {
  const int stored = eng::Prefs::GetInt(kStoredLevel, 1);
  // the checkpoint only ever rises, and only to a multiple of 10 this run reached
  const bool saved = stored / 10 < EndLevel / 10;
  if (saved) eng::Prefs::SetInt(kStoredLevel, (EndLevel / 10) * 10);
  eng::GameObject* ui = FightRegistry::UIshowGameobj.get();
  eng::Instantiate(saved ? levelSavedEffect : levelUpEffect, ui ? &ui->transform() : nullptr);
}

void EndlessRunner::guoguanbutton() {
  eng::Time::timeScale = 1;
  if (FightCamera* cam = FightCamera::_fightCamera.get()) cam->SetSize(4.8f);
  if (guoguan) guoguan->SetActive(false);
}

// Schedules one monster; pendingSpawns rises at once, so the wave loops see it in AtCap before it
// exists. The position is passed by value, so a formation change during the delay does not move
// it.
void EndlessRunner::MakeAmonster(eng::SpriteRenderer* point) {
  if (!point) return;
  const std::vector<int> kinds = KindsAt(gameEndlessLevel);
  int kind = kinds[size_t(eng::Random::Range(0, int(kinds.size())))];
  // from level 4 on, now and then a boss (one at a time)
  if (gameEndlessLevel >= 4 && !boss_ && !bossComing_ && eng::Random::Range(0, 100) < 2) kind = 6;
  float delay = eng::Random::Range(0.2f, 1.0f);
  if (kind == 6) {
    delay += kBossLead;
    // Covers the gap until boss_ is set on arrival; without it a second boss could be drawn while
    // the first is still on its way.
    bossComing_ = true;
  }
  ++pendingSpawns;
  StartCoroutine(RandomMonTime(monsters::MonsterTemplate(kind), delay, kind, point->transform().position()));
}

// Parameters are taken by value because the coroutine outlives the call: a reference to a
// temporary would dangle after the first wait.
eng::Routine EndlessRunner::RandomMonTime(std::string tmpl, float f, int iD, eng::Vec2 at) {
  // the warning shows where the monster comes while it is on its way, and goes as it arrives
  // (drawn on after, it would stay over the monster, inside a boss's whole body)
  eng::Ref<eng::GameObject> shown = eng::Instantiate(warning, at, 0, Under(FightRegistry::AllotherS_Object));
  if (eng::GameObject* w = shown.get())
    for (eng::SpriteRenderer* r : w->GetComponentsInChildren<eng::SpriteRenderer>())
      r->color = eng::Color(1, 0.25f, 0.2f, r->color.a);
  co_await eng::WaitForSeconds(f);
  // The reference may have gone null if the warning was removed during the wait.
  if (eng::GameObject* w = shown.get()) eng::Destroy(w);
  if (iD == 6) bossComing_ = false;
  // Taken off before the monster is made, so that it does not count against the cap both as
  // pending and as present.
  pendingSpawns = std::max(0, pendingSpawns - 1);
  eng::GameObject* m = eng::Instantiate(tmpl, at, 0, Under(FightRegistry::AllmonsterS_Object));
  if (!m) co_return;
  // The edge markers read this id for the monster's radius and colour.
  if (auto* hp = m->GetComponent<MonsterHealth>()) hp->id = iD;
  // Tested on arrival rather than when scheduled, because the player may have walked onto the spot
  // during the delay. A boss dropped here leaves both boss marks clear, so another may be drawn.
  if ((at - FightRegistry::playerPos).magnitude() < 0.8f) {
    --allMonster;
    eng::DestroyImmediate(m);
    co_return;
  }
  if (iD == 6) boss_ = m;
}

// Puts a pick-up on a random point, or nothing when there are none. The counts the callers check
// are not changed here; they move through the fieldCount hooks.
void EndlessRunner::Place(const std::string& tmpl) {
  if (!makeheroAndbuffPosS) return;
  std::vector<eng::SpriteRenderer*> points;
  for (eng::SpriteRenderer* r : makeheroAndbuffPosS->GetComponentsInChildren<eng::SpriteRenderer>()) points.push_back(r);
  if (points.empty()) return;
  eng::SpriteRenderer* p = points[size_t(eng::Random::Range(0, int(points.size())))];
  eng::Instantiate(tmpl, p->transform().position(), 0, Under(FightRegistry::AllHeroS_Object));
}

// The two waits add up to makeHerobuffTime: with 20 the checks fall at 2, 22 and 42 seconds.
eng::Routine EndlessRunner::HeroPickups() {
  for (;;) {
    co_await eng::WaitForSeconds(2);
    if (EndlessRegistry::maxHerobuff >= nowMaxheroBuff) Place(heroBuff);
    co_await eng::WaitForSeconds(EndlessRegistry::makeHerobuffTime - 2);
  }
}

eng::Routine EndlessRunner::BuffPickups() {
  for (;;) {
    co_await eng::WaitForSeconds(3);
    if (allbuffS < EndlessRegistry::makebuffMax01) Place(buff);
    co_await eng::WaitForSeconds(EndlessRegistry::makebufftime - 3);
  }
}

// Gives an early buff after 2 to 4 seconds if none is in the field, then starts SecondBuffs 7
// seconds later. That loop runs beside BuffPickups, with its own interval and limit.
eng::Routine EndlessRunner::FirstBuff() {
  co_await eng::WaitForSeconds(eng::Random::Range(2.f, 4.f));
  if (allbuffS == 0) Place(buff);
  co_await eng::WaitForSeconds(7);
  StartCoroutine(SecondBuffs());
}

eng::Routine EndlessRunner::SecondBuffs() {
  for (;;) {
    co_await eng::WaitForSeconds(EndlessRegistry::makebufftime02);
    if (allbuffS < EndlessRegistry::makebuffMax02) Place(buff);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] EndlessSpawner
// ---------------------------------------------------------------------------------------------
std::array<int, 2> EndlessSpawner::EdgesOf(int formation) {
  switch (formation) {
    case 1: return {0, 3};
    case 2: return {1, 3};
    case 3: return {1, 2};
    default: return {0, 2};
  }
}

void EndlessSpawner::MonsterPosS() {
  int f = 0;
  // Draws 1 to 4 and repeats while it equals the current formation, so the edges change at each
  // call.
  do f = eng::Random::Range(1, 5);
  while (f == i);
  i = f;
  // All groups go off before the chosen one goes on, since it is in both lists and the reverse
  // order would switch it off again.
  for (const eng::Ref<eng::GameObject>& g : shuaAll)
    if (g) g->SetActive(false);
  for (const eng::Ref<eng::GameObject>& g : shua[size_t(f - 1)])
    if (g) g->SetActive(true);
  const std::array<eng::Ref<eng::Image>, 4> edges{top, down, left, right};
  const std::array<int, 2> e = EdgesOf(f);
  // An earlier flash still running would go on writing alpha to its edges and mix with the new
  // one.
  StopCoroutine(flash_);
  for (const eng::Ref<eng::Image>& img : edges)  // a flash cut short leaves no edge lit
    if (img) img->color = eng::Color(1, 1, 1, 0);
  flash_ = StartCoroutine(Flash({edges[size_t(e[0])], edges[size_t(e[1])]}));
}

// Three rounds of five steps at 0.15 seconds last 2.25 seconds. The last step leaves alpha 0.3, so
// the closing loop is needed to hide the edges.
eng::Routine EndlessSpawner::Flash(std::array<eng::Ref<eng::Image>, 2> edges) {
  const float alphas[5] = {1, 0.7f, 0.3f, 0.1f, 0.3f};
  for (int round = 0; round < 3; ++round)
    for (float a : alphas) {
      for (auto& img : edges)
        if (img) img->color = eng::Color(1, 1, 1, a);
      co_await eng::WaitForSeconds(0.15f);
    }
  for (const eng::Ref<eng::Image>& img : {top, down, left, right})
    if (img) img->color = eng::Color(1, 1, 1, 0);
}

// ---------------------------------------------------------------------------------------------
// the runner's scene part
// ---------------------------------------------------------------------------------------------
namespace levels {
namespace {
constexpr float kPointX = 7.6f, kPointY = 13.4f;  // inside the arena's walls (9 x 15)

// The renderer matters although it is transparent: CollectSpawnPoints and Place find points by
// that component.
void Point(eng::GameObject& group, eng::Vec2 at) {
  eng::GameObject* p = eng::CreateGameObject("pos", &group.transform());
  p->transform().SetPosition(at);
  auto* r = p->AddComponent<eng::SpriteRenderer>();
  r->sprite = eng::Sprite::Circle();
  r->size = {0.2f, 0.2f};
  r->color = eng::Color(1, 1, 1, 0);  // a marker for designers, invisible in play
}

// The points of one edge: two staggered rows along it.
void Edge(eng::GameObject& group, int edge) {
  // Edges 0 and 1 run along x, 2 and 3 along y; top and right lie on the positive side.
  const bool horizontal = edge <= 1;
  const float sign = (edge == 0 || edge == 3) ? 1.f : -1.f;
  for (int row = 0; row < 2; ++row) {
    const float depth = (horizontal ? kPointY : kPointX) - 1.4f * float(row);
    const float span = horizontal ? kPointX : kPointY - 1;
    const float step = horizontal ? 1.5f : 2.f;
    // The second row starts half a step in. A top edge has 11 points from -7.6 to 7.4 at y 13.4,
    // then 10 from -6.85 at y 12. The small margin keeps an end point that rounding pushes just
    // past the span.
    for (float a = -span + (row ? step / 2 : 0); a <= span + 1e-3f; a += step)
      Point(group, horizontal ? eng::Vec2{a, sign * depth} : eng::Vec2{sign * depth, a});
  }
}
}  // namespace

void BuildEndlessRunner() {
  eng::GameObject* g = eng::CreateGameObject("GamepLevel");
  auto* formations = g->AddComponent<EndlessSpawner>();
  for (int f = 1; f <= 4; ++f) {
    eng::GameObject* group = eng::CreateGameObject("shua" + std::to_string(f), &g->transform());
    const std::array<int, 2> edges = EndlessSpawner::EdgesOf(f);
    for (int e : edges) Edge(*group, e);
    formations->shua[size_t(f - 1)].emplace_back(group);
    formations->shuaAll.emplace_back(group);
    group->SetActive(f == 1);
  }
  // Matches the group left active above, so the first MonsterPosS moves to one of the other three.
  formations->i = 1;
  // pick-up points spread over the field, away from the edges
  eng::GameObject* picks = eng::CreateGameObject("makeheroAndbuffPosS");
  // Both pick-up groups stay outside the runner's object; as its children their points would be
  // collected as monster spawns. The grid below has 5 columns and 7 rows, 35 points in each group.
  eng::GameObject* buffs = eng::CreateGameObject("buffController");
  for (float x = -6; x <= 6.01f; x += 3)
    for (float y = -11; y <= 11.01f; y += 3.6f) {
      Point(*picks, {x, y});
      Point(*buffs, {x, y});
    }
  buffs->AddComponent<BuffController>();
  // Must share the object with the EndlessSpawner, which Gamelevel finds through GetComponent, and
  // with the formation groups as children for CollectSpawnPoints.
  auto* runner = g->AddComponent<EndlessRunner>();
  runner->makeheroAndbuffPosS = picks;
}
}  // namespace levels
