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
// Counters: frame_ms (mean simulated frame), worst_ms, share_of_16.7ms, monsters_alive (mean),
// companions, projectiles (mean live), peak_rss_mb, arena_cover (the live monsters' bodies'
// area over the arena's, mean), contacts_per_monster.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <utility>

#include "boot.h"
#include "core/arena.h"
#include "core/fight_tables.h"
#include "core/registry.h"
#include "core/run_options.h"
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
#include "ui/screens/ui_main_normal.h"
#include "fight_setup.h"
#include "frame_clock.h"

namespace {

constexpr double kFrameBudget = 1.0 / 60.0;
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

// (spread, monsters) -> mean frame
std::map<std::pair<bool, int>, double>& Means() {
  static std::map<std::pair<bool, int>, double> m;
  return m;
}

void RunFight(benchmark::State& state, bool spread) {
  const int monsters = int(state.range(0));
  const float scale = spread ? std::sqrt(float(monsters) / 110.f) : 1.f;
  const double arenaArea = 4.0 * core::arena::kHalfWidth * core::arena::kHalfHeight * scale * scale;
  eng::Log::SetEcho(false);
  static bool registered = false;
  if (!registered) {
    core::game::RunOptions o;
    o.autoplay = true;  // the bot presses start and steers
    core::game::SetRunOptions(o);
    game::RegisterAll();
    registered = true;
  }
  bench::FrameClock clock;
  double aliveSum = 0, coverSum = 0, shotSum = 0, touchSum = 0, contactSum = 0;
  size_t companions = 0;
  bool inLevel = true;
  for (auto _ : state) {
    state.PauseTiming();
    bench::LoadFreshFight();
    // the main screen, the bot's start press and the level's opening
    bench::RunUntilInTheLevel();
    SpreadArena(scale);
    bench::AddCompanions(kCompanions);
    for (int k = LiveMonsters().alive; k < monsters; ++k) SpawnMonster(scale);
    state.ResumeTiming();
    for (int f = 0; f < kMeasuredFrames; ++f) {
      if (PlayerHP* hp = PlayerHP::_playerHP.get()) hp->wudi = true;  // the leader stays in the fight
      clock.RunFrame();
      shotSum += FightRegistry::allbulletS_Object ? double(FightRegistry::allbulletS_Object->transform().childCount()) : 0;
      eng::Physics2D::Stats ps = eng::Physics2D::GetStats();
      touchSum += ps.touchingPairs;
      contactSum += ps.contacts;
      const Horde h = LiveMonsters();
      aliveSum += h.alive;
      coverSum += h.bodyArea / arenaArea;
      for (int k = h.alive; k < monsters; ++k) SpawnMonster(scale);
    }
    companions = FightRegistry::heroTranS.size();
    UiMainNormal* ui = UiMainNormal::_uiMain.get();
    inLevel = inLevel && ui && ui->CurrentScreen() == Screen::Fight;
  }
  const double mean = clock.Mean();
  Means()[{spread, monsters}] = mean;
  state.counters["frame_ms"] = mean * 1e3;
  state.counters["worst_ms"] = clock.worst * 1e3;
  state.counters["share_of_16.7ms"] = mean / kFrameBudget;
  state.counters["monsters_alive"] = aliveSum / clock.Count();
  state.counters["companions"] = double(companions);
  state.counters["projectiles"] = shotSum / clock.Count();
  state.counters["touching_pairs"] = touchSum / clock.Count();
  state.counters["contacts"] = contactSum / clock.Count();
  state.counters["contacts_per_monster"] = aliveSum > 0 ? contactSum / aliveSum : 0;
  state.counters["arena_cover"] = coverSum / clock.Count();
  state.counters["peak_rss_mb"] = PeakRssMb();
  state.counters["still_fighting"] = inLevel ? 1 : 0;  // 1: every measured frame ended in the fight
  if (auto it = Means().find({spread, monsters / 2}); it != Means().end() && it->second > 0)
    state.counters["ratio_to_half"] = mean / it->second;
}

void BM_Fight(benchmark::State& state) { RunFight(state, false); }
void BM_FightSpread(benchmark::State& state) { RunFight(state, true); }
BENCHMARK(BM_Fight)->Arg(110)->Arg(220)->Arg(440)->Arg(880)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FightSpread)->Arg(110)->Arg(220)->Arg(440)->Arg(880)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
