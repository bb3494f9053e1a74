// The endless mode at its cap, played by the bot: the real scene "FightEndless" with its runner
// making waves at endless level 8, the bot pressing start and steering (the leader kept alive,
// going for pick-ups), exactly 110 live monsters of the level's mixed kinds (a boss among them;
// the dead replaced, the runner's arrivals above the cap taken off), a 40-companion chain of
// mixed kinds and grades, and a buff taken every two seconds so that all six fight skills fire,
// for 60 simulated seconds at 60 frames a second after a second of warm-up (timed apart). Fails
// with an error when the load is not that (see bench::CheckLoad). BM_Fight/110
// (bench_fight.cpp) is the normal-mode fight to compare with in the same run.
// Counters: frame_ms, worst_ms, worst_over_mean, spawn_worst_ms, monsters_alive, leader_speed,
// projectiles (mean and peak live), live_coins (mean and peak live coin objects), gold_per_s
// (coins picked up), kills_per_s, companions, buffs_run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "core/arena.h"
#include "core/fight_tables.h"
#include "core/registry.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "fight/buff_controller.h"
#include "fight/companion_template.h"
#include "fight/hero_controller.h"
#include "fight/player_hp.h"
#include "levels/endless_runner.h"
#include "monsters/monster_health.h"
#include "monsters/monster_templates.h"
#include "ui/endless/endless_ui.h"
#include "fight_setup.h"
#include "frame_clock.h"

namespace {

constexpr int kMonsters = 110, kCompanions = 40, kLevel = 8;
constexpr int kWarmUpFrames = 60, kMeasuredFrames = 60 * 60;

// The live monsters, newest last.
std::vector<eng::GameObject*> LiveMonsters() {
  std::vector<eng::GameObject*> v;
  if (!FightRegistry::AllmonsterS_Object) return v;
  for (eng::Transform* t : FightRegistry::AllmonsterS_Object->transform().children())
    if (auto* hp = t->gameObject().GetComponent<MonsterHealth>();
        hp && !hp->Imdead && !t->gameObject().destroyPending())
      v.push_back(&t->gameObject());
  return v;
}

void SpawnMixed(bool boss) {
  eng::Transform* box = FightRegistry::AllmonsterS_Object ? &FightRegistry::AllmonsterS_Object->transform() : nullptr;
  const std::vector<int> kinds = EndlessRunner::KindsAt(kLevel);
  const int kind = boss ? 6 : kinds[size_t(eng::Random::Range(0, int(kinds.size())))];
  eng::Vec2 at{eng::Random::Range(-8.f, 8.f), eng::Random::Range(-14.f, 14.f)};
  if (eng::GameObject* m = eng::Instantiate(monsters::MonsterTemplate(kind), at, 0, box))
    if (auto* hp = m->GetComponent<MonsterHealth>()) hp->id = kind;
}

// Holds the horde at the cap: the runner's own arrivals above it are taken off, the dead are
// replaced by monsters of the level's mix.
int HoldAtCap() {
  std::vector<eng::GameObject*> live = LiveMonsters();
  while (int(live.size()) > kMonsters) {
    eng::Destroy(live.back());
    live.pop_back();
  }
  for (int k = int(live.size()); k < kMonsters; ++k) SpawnMixed(false);
  return kMonsters;
}

int LiveCoins() {
  int n = 0;
  if (!FightRegistry::AllotherS_Object) return 0;
  for (eng::Transform* t : FightRegistry::AllotherS_Object->transform().children())
    n += t->gameObject().GetComponent<MonsterCoin>() && !t->gameObject().destroyPending() ? 1 : 0;
  return n;
}

void BM_EndlessAtCap(benchmark::State& state) {
  eng::Log::SetEcho(false);
  bench::RegisterGameWithBot();
  bench::FrameClock clock, warmUp;
  bench::FightWatch watch;
  size_t peakShots = 0, peakCoins = 0;
  double shotSum = 0, coinSum = 0;
  int buffs = 0, kills = 0;
  int64_t goldBefore = 0, gold = 0;
  bool ready = true;
  for (auto _ : state) {
    state.PauseTiming();
    eng::ResetWorld();
    eng::Prefs::OpenInMemory();
    eng::Prefs::SetInt(EndlessRunner::kStoredLevel, kLevel);
    eng::Random::InitState(11);
    FightTables::LoadDefaultTables();
    eng::SceneManager::LoadScene("FightEndless");
    // the bot presses start; the start screen slides away
    ready = bench::RunUntilFighting(5) && ready;
    bench::AddCompanions(kCompanions);
    SpawnMixed(true);
    for (int i = 1; i < kMonsters; ++i) SpawnMixed(false);
    for (int f = 0; f < kWarmUpFrames; ++f) {
      if (PlayerHP* hp = PlayerHP::_playerHP.get()) hp->wudi = true;
      warmUp.RunFrame();
      HoldAtCap();
    }
    const int killsBefore = MonsterHealth::deathsThisRun;
    goldBefore = FightRegistry::playerCoins;
    state.ResumeTiming();
    for (int f = 0; f < kMeasuredFrames; ++f) {
      if (PlayerHP* hp = PlayerHP::_playerHP.get()) hp->wudi = true;  // the leader stays in the fight
      if (f % 120 == 0)
        if (BuffController* b = BuffController::_buffController.get()) {
          b->runBuff(buffs % 6 + 1);
          ++buffs;
        }
      clock.RunFrame();
      size_t shots = FightRegistry::allbulletS_Object ? size_t(FightRegistry::allbulletS_Object->transform().childCount()) : 0;
      peakShots = std::max(peakShots, shots);
      shotSum += double(shots);
      const int coins = LiveCoins();
      peakCoins = std::max(peakCoins, size_t(coins));
      coinSum += coins;
      watch.Frame(int(LiveMonsters().size()));
      HoldAtCap();
    }
    kills += MonsterHealth::deathsThisRun - killsBefore;
    gold += FightRegistry::playerCoins - goldBefore;
  }
  const double n = clock.Count();
  if (!ready) state.SkipWithError("the endless fight never started running (the bot did not press start)");
  bench::Load load;
  load.monsters = kMonsters;
  load.companions = kCompanions;
  load.arenaHalfWidth = core::arena::kHalfWidth;
  load.arenaHalfHeight = core::arena::kHalfHeight;
  if (ready && !bench::CheckLoad(state, watch, load, FightRegistry::heroTranS.size(), shotSum / n)) return;
  bench::ReportFrames(state, clock, warmUp);
  state.counters["monsters_alive"] = watch.MeanAlive();
  state.counters["leader_speed"] = watch.LeaderSpeed();
  state.counters["projectiles"] = shotSum / n;
  state.counters["peak_projectiles"] = double(peakShots);
  state.counters["live_coins"] = coinSum / n;
  state.counters["peak_live_coins"] = double(peakCoins);
  state.counters["gold_per_s"] = double(gold) / (n / 60.0);
  state.counters["kills_per_s"] = double(kills) / (n / 60.0);
  state.counters["companions"] = double(FightRegistry::heroTranS.size());
  state.counters["buffs_run"] = double(buffs);
}
BENCHMARK(BM_EndlessAtCap)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
