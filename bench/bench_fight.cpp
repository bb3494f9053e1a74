// The normal fight as it is played, at the endless mode's caps and beyond: the real scene
// "FightNormal" with the bot pressing start and steering the leader (kept alive), a level
// running its waves, 40 companions of all 15 kinds at mixed grades, and N live monsters of
// mixed kinds (topped up by live health components as they die), the same seeded fight in
// every repetition. BM_Fight/110 is the endless cap; /220, /440 and /880 show how the cost
// grows with the horde (ratio_to_half: this size's mean over the half size's, same run).
// In the fixed arena the horde packs ever tighter: at 880 the monsters' bodies cover more
// than the whole field, so each touches several others and the physics' work per monster
// grows with the horde. BM_FightSpread is the same fight in an arena grown with the horde,
// each monster keeping the room it has at 110, which shows how the cost grows when the
// physics' work per monster stays the same.
// BM_FightShots/110 is the fight with a long chain (240) of the fastest-firing kind at its top
// grade, several hundred shots in flight.
// Only frames where the fight runs are timed: the level's start delay is over (the run switch
// at 1), the leader is alive (kept so), the bot steers it in the arena it is in. The first
// second after the horde's bulk spawn is timed apart (spawn_worst_ms). A benchmark whose load is
// not what its name says (a frame out of the fight, a horde off its size, a chain off its
// length, a leader not steered, too few shots) fails with an error instead of a figure.
// Counters: frame_ms (mean timed frame, thread CPU time), worst_ms (after the warm-up),
// worst_over_mean, spawn_worst_ms, share_of_16.7ms, monsters_alive (mean), companions,
// projectiles (mean live), kills_per_s, leader_speed (world units a second), leader_reach (the
// farthest the leader went from the middle, as a share of the arena's half size), peak_rss_mb,
// arena_cover (the live monsters' bodies' area over the arena's, mean), contacts_per_monster,
// bodies and moving_bodies (Box2D's, and those it moves and solves each step).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <utility>

#include "core/arena.h"
#include "core/fight_tables.h"
#include "core/registry.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "fight/companion_template.h"
#include "fight/hero_controller.h"
#include "fight/leader_rig.h"
#include "fight/player_hp.h"
#include "levels/normal_game_level.h"
#include "monsters/monster_health.h"
#include "monsters/monster_templates.h"
#include "fight_setup.h"
#include "frame_clock.h"

namespace {

constexpr int kCompanions = 40;
constexpr int kMeasuredFrames = 60 * 20;

struct Horde {
  int alive = 0;
  double bodyArea = 0;  // the live monsters' solid circles
};

Horde LiveMonsters() {
  Horde h;
  if (!FightRegistry::AllmonsterS_Object) return h;
  for (eng::Transform* t : FightRegistry::AllmonsterS_Object->transform().children()) {
    eng::GameObject& g = t->gameObject();
    auto* hp = g.GetComponent<MonsterHealth>();
    if (!hp || hp->Imdead || !g.activeSelf()) continue;
    ++h.alive;
    if (auto* c = g.GetComponent<eng::CircleCollider2D>()) {
      const double r = double(c->radius) * double(t->lossyScale().x);
      h.bodyArea += double(eng::kPi) * r * r;
    }
  }
  return h;
}

// The arena grown by `scale` in both directions: the scene's walls give way to walls that far out.
void SpreadArena(float scale) {
  if (scale == 1 || !FightRegistry::Allwalls_Object) return;
  std::vector<eng::GameObject*> old;
  for (eng::Transform* t : FightRegistry::Allwalls_Object->transform().children())
    if (t->gameObject().tag == "airwall") old.push_back(&t->gameObject());
  for (eng::GameObject* w : old) eng::DestroyImmediate(w);
  fight::leaderrig::BuildArenaWalls(core::arena::kHalfWidth * scale, core::arena::kHalfHeight * scale);
}

void SpawnMonster(float scale) {
  eng::Transform* box = FightRegistry::AllmonsterS_Object ? &FightRegistry::AllmonsterS_Object->transform() : nullptr;
  int kind = eng::Random::Range(1, 9);
  if (kind == 6) kind = 7;  // the laser boss has its own timetable; one kind of boss is not the horde
  eng::Vec2 at{eng::Random::Range(-8.f, 8.f) * scale, eng::Random::Range(-14.f, 14.f) * scale};
  if (eng::GameObject* m = eng::Instantiate(monsters::MonsterTemplate(kind), at, 0, box))
    if (auto* hp = m->GetComponent<MonsterHealth>()) hp->id = kind;
}

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

// (kind of fight, monsters) -> mean frame
std::map<std::pair<int, int>, double>& Means() {
  static std::map<std::pair<int, int>, double> m;
  return m;
}

enum class Kind { Fixed, Spread, Shots };

// The fastest-firing kind for the shot-heavy chain: the fireball beetle (a shot every 0.35 s at
// its top grade).
const std::vector<int> kFastKinds = {1};
constexpr int kShotChain = 240;   // companions in the shot-heavy fight
constexpr int kShotsPromised = 300;
constexpr int kWarmUpFrames = 60;  // after the horde is spawned: timed apart (spawn_worst_ms)

void RunFight(benchmark::State& state, Kind kind) {
  const int monsters = int(state.range(0));
  const bool spread = kind == Kind::Spread;
  const float scale = spread ? std::sqrt(float(monsters) / 110.f) : 1.f;
  const int chain = kind == Kind::Shots ? kShotChain : kCompanions;
  const double arenaArea = 4.0 * core::arena::kHalfWidth * core::arena::kHalfHeight * scale * scale;
  eng::Log::SetEcho(false);
  bench::RegisterGameWithBot();
  bench::FrameClock clock, warmUp;
  bench::FightWatch watch;
  double coverSum = 0, shotSum = 0, touchSum = 0, contactSum = 0, movingSum = 0, bodySum = 0;
  int kills = 0;
  size_t companions = 0;
  bool ready = true;
  for (auto _ : state) {
    state.PauseTiming();
    bench::LoadFreshFight();
    // the main screen, the bot's start press, the level's opening and its start delay
    bench::RunUntilInTheLevel();
    ready = bench::RunUntilFighting(6) && ready;
    SpreadArena(scale);
    if (kind == Kind::Shots) bench::AddCompanions(chain, kFastKinds, 3);
    else bench::AddCompanions(chain);
    for (int k = LiveMonsters().alive; k < monsters; ++k) SpawnMonster(scale);
    // the bulk spawn's first second: bodies made, first contacts, Start calls
    for (int f = 0; f < kWarmUpFrames; ++f) {
      if (PlayerHP* hp = PlayerHP::_playerHP.get()) hp->wudi = true;
      warmUp.RunFrame();
      for (int k = LiveMonsters().alive; k < monsters; ++k) SpawnMonster(scale);
    }
    const int killsBefore = MonsterHealth::deathsThisRun;
    state.ResumeTiming();
    for (int f = 0; f < kMeasuredFrames; ++f) {
      if (PlayerHP* hp = PlayerHP::_playerHP.get()) hp->wudi = true;  // the leader stays in the fight
      clock.RunFrame();
      shotSum += FightRegistry::allbulletS_Object ? double(FightRegistry::allbulletS_Object->transform().childCount()) : 0;
      eng::Physics2D::Stats ps = eng::Physics2D::GetStats();
      touchSum += ps.touchingPairs;
      contactSum += ps.contacts;
      movingSum += ps.movingBodies;
      bodySum += ps.bodies;
      const Horde h = LiveMonsters();
      watch.Frame(h.alive);
      coverSum += h.bodyArea / arenaArea;
      for (int k = h.alive; k < monsters; ++k) SpawnMonster(scale);
    }
    kills += MonsterHealth::deathsThisRun - killsBefore;
    companions = FightRegistry::heroTranS.size();
  }
  const double n = clock.Count();
  if (!ready) state.SkipWithError("the fight never started running (the run switch stayed off)");
  bench::Load load;
  load.monsters = monsters;
  load.companions = chain;
  load.arenaHalfWidth = core::arena::kHalfWidth * scale;
  load.arenaHalfHeight = core::arena::kHalfHeight * scale;
  load.minShots = kind == Kind::Shots ? kShotsPromised : 0;
  if (ready && !bench::CheckLoad(state, watch, load, companions, shotSum / n)) return;
  const double mean = bench::ReportFrames(state, clock, warmUp);
  Means()[{int(kind), monsters}] = mean;
  state.counters["monsters_alive"] = watch.MeanAlive();
  state.counters["companions"] = double(companions);
  state.counters["projectiles"] = shotSum / n;
  state.counters["kills_per_s"] = double(kills) / (n / 60.0);
  state.counters["leader_speed"] = watch.LeaderSpeed();
  state.counters["leader_reach"] = std::max(watch.reachX / load.arenaHalfWidth, watch.reachY / load.arenaHalfHeight);
  state.counters["touching_pairs"] = touchSum / n;
  state.counters["contacts"] = contactSum / n;
  state.counters["contacts_per_monster"] = watch.aliveSum > 0 ? contactSum / watch.aliveSum : 0;
  state.counters["arena_cover"] = coverSum / n;
  state.counters["bodies"] = bodySum / n;
  state.counters["moving_bodies"] = movingSum / n;
  state.counters["peak_rss_mb"] = PeakRssMb();
  if (auto it = Means().find({int(kind), monsters / 2}); it != Means().end() && it->second > 0)
    state.counters["ratio_to_half"] = mean / it->second;
}

void BM_Fight(benchmark::State& state) { RunFight(state, Kind::Fixed); }
void BM_FightSpread(benchmark::State& state) { RunFight(state, Kind::Spread); }
void BM_FightShots(benchmark::State& state) { RunFight(state, Kind::Shots); }
BENCHMARK(BM_Fight)->Arg(110)->Arg(220)->Arg(440)->Arg(880)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FightSpread)->Arg(110)->Arg(220)->Arg(440)->Arg(880)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FightShots)->Arg(110)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
