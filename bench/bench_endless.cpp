// The endless mode at its cap: the real scene "FightEndless" with its runner making waves at
// endless level 8, 110 monsters of the level's mixed kinds (a boss among them, topped up as
// they die), a 40-companion chain of mixed kinds and grades, and a buff taken every two seconds
// so that all six fight skills fire, for 60 simulated seconds at 60 frames a second. Reports the
// mean and worst frame against the 16.7 ms budget; BM_Fight/110 (bench_fight.cpp) is the
// normal-mode fight to compare with in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "boot.h"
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

constexpr double kFrameBudget = 1.0 / 60.0;
constexpr int kMonsters = 110, kCompanions = 40, kLevel = 8;

int LiveMonsters() {
  int n = 0;
  if (!FightRegistry::AllmonsterS_Object) return 0;
  for (eng::Transform* t : FightRegistry::AllmonsterS_Object->transform().children())
    if (auto* hp = t->gameObject().GetComponent<MonsterHealth>(); hp && !hp->Imdead) ++n;
  return n;
}

void SpawnMixed(bool boss) {
  eng::Transform* box = FightRegistry::AllmonsterS_Object ? &FightRegistry::AllmonsterS_Object->transform() : nullptr;
  const std::vector<int> kinds = EndlessRunner::KindsAt(kLevel);
  const int kind = boss ? 6 : kinds[size_t(eng::Random::Range(0, int(kinds.size())))];
  eng::Vec2 at{eng::Random::Range(-8.f, 8.f), eng::Random::Range(-14.f, 14.f)};
  if (eng::GameObject* m = eng::Instantiate(monsters::MonsterTemplate(kind), at, 0, box))
    if (auto* hp = m->GetComponent<MonsterHealth>()) hp->id = kind;
}

void BM_EndlessAtCap(benchmark::State& state) {
  eng::Log::SetEcho(false);
  eng::Prefs::OpenInMemory();
  eng::Prefs::SetInt(EndlessRunner::kStoredLevel, kLevel);
  static bool registered = false;
  if (!registered) {
    game::RegisterAll();
    registered = true;
  }
  bench::FrameClock clock;
  size_t peakShots = 0, peakOthers = 0;
  int buffs = 0;
  for (auto _ : state) {
    eng::ResetWorld();
    eng::Random::InitState(11);
    FightTables::LoadDefaultTables();
    eng::SceneManager::LoadScene("FightEndless");
    eng::RunFrame(1.f / 60.f);
    if (EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get()) ui->StartButton();
    for (int f = 0; f < 60; ++f) eng::RunFrame(1.f / 60.f);  // the start screen slides away
    bench::AddCompanions(kCompanions);
    SpawnMixed(true);
    for (int i = 1; i < kMonsters; ++i) SpawnMixed(false);
    for (int f = 0; f < 60 * 60; ++f) {
      if (PlayerHP* hp = PlayerHP::_playerHP.get()) hp->wudi = true;  // the leader stays in the fight
      if (f % 120 == 0)
        if (BuffController* b = BuffController::_buffController.get()) {
          b->runBuff(buffs % 6 + 1);
          ++buffs;
        }
      clock.RunFrame();
      size_t shots = FightRegistry::allbulletS_Object ? size_t(FightRegistry::allbulletS_Object->transform().childCount()) : 0;
      peakShots = std::max(peakShots, shots);
      // coins, warnings and death effects
      if (FightRegistry::AllotherS_Object)
        peakOthers = std::max(peakOthers, size_t(FightRegistry::AllotherS_Object->transform().childCount()));
      for (int k = LiveMonsters(); k < kMonsters; ++k) SpawnMixed(false);
    }
  }
  const double mean = clock.Mean();
  state.counters["mean_frame_ms"] = mean * 1e3;
  state.counters["worst_frame_ms"] = clock.worst * 1e3;
  state.counters["mean_share_of_16.7ms"] = mean / kFrameBudget;
  state.counters["worst_share_of_16.7ms"] = clock.worst / kFrameBudget;
  state.counters["peak_live_projectiles"] = double(peakShots);
  state.counters["peak_coins_and_effects"] = double(peakOthers);
  state.counters["companions"] = double(FightRegistry::heroTranS.size());
  state.counters["buffs_run"] = double(buffs);
  state.counters["kills"] = double(MonsterHealth::deathsThisRun);
}
BENCHMARK(BM_EndlessAtCap)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
