// A headless fight at the endless mode's caps: 40 companions of all 15 kinds at mixed grades
// against 110 monsters (topped up as they die) for 60 simulated seconds at 60 frames a second.
// Reports the mean and worst frame cost against the 16.7 ms budget and the peak number of live
// projectiles and effects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "boot.h"
#include "core/registry.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "fight/companion_template.h"
#include "core/fight_tables.h"
#include "fight/hero_controller.h"
#include "monsters/monster_health.h"
#include "monsters/monster_templates.h"

namespace {

constexpr double kFrameBudget = 1.0 / 60.0;
constexpr int kMonsters = 110, kCompanions = 40;

// The shipped weapon table when it is there, else a representative one.
void EnsureWeaponTable() {
  txt_controller::LoadDefaultTables();
  if (!txt_controller::ReadBBAttackDictionary.empty()) return;
  std::string t = "id,name,level,attPoint,attSpeed,shotRange,aoe,attCount\n";
  for (int k = 1; k <= 15; ++k)
    for (int l = 0; l <= 3; ++l)
      t += std::to_string(k) + ",w," + std::to_string(l) + "," + std::to_string(20 + 10 * l) + ",0.6,3,100,2\n";
  txt_controller::ReadTables(std::nullopt, std::nullopt, std::nullopt, t);
}

void SpawnMonster() {
  eng::Transform* box = eventhings::AllmonsterS_Object ? &eventhings::AllmonsterS_Object->transform() : nullptr;
  int kind = eng::Random::Range(1, 9);
  if (kind == 6) kind = 7;  // one boss kind at most is enough: the laser boss has its own timetable
  eng::Vec2 at{eng::Random::Range(-8.f, 8.f), eng::Random::Range(-14.f, 14.f)};
  eng::Instantiate(monsters::MonsterTemplate(kind), at, 0, box);
}

void BM_FightAtCaps(benchmark::State& state) {
  eng::Log::SetEcho(false);
  eng::Prefs::OpenInMemory();
  eng::Prefs::SetString("BUG_DATA_LIST", "[]");
  static bool registered = false;
  if (!registered) {
    game::RegisterAll();
    registered = true;
  }
  double worst = 0, total = 0;
  int64_t frames = 0;
  size_t peakShots = 0;
  for (auto _ : state) {
    eng::ResetWorld();
    eng::Random::InitState(7);
    EnsureWeaponTable();
    eng::SceneManager::LoadScene("FightNormal");
    eventhings::PlayerAllSpeed = 1;
    eng::Transform* heroes = eventhings::AllHeroS_Object ? &eventhings::AllHeroS_Object->transform() : nullptr;
    for (int i = 0; i < kCompanions; ++i) {
      eng::Vec2 at = eng::Rotate({0, 2.5f + 0.15f * float(i % 5)}, 360.f * float(i) / kCompanions);
      if (eng::GameObject* c = eng::Instantiate(companions::kHeroTemplate, at, 0, heroes))
        if (auto* hc = c->GetComponent<Hero_controller>()) {
          hc->heroID = i % 15 + 1;
          hc->heroLv = i % 3 + 1;
        }
    }
    for (int i = 0; i < kMonsters; ++i) SpawnMonster();
    for (int f = 0; f < 60 * 60; ++f) {
      auto t0 = std::chrono::steady_clock::now();
      eng::RunFrame(1.f / 60.f);
      double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      worst = std::max(worst, dt);
      total += dt;
      ++frames;
      size_t shots = eventhings::allbulletS_Object ? size_t(eventhings::allbulletS_Object->transform().childCount()) : 0;
      peakShots = std::max(peakShots, shots);
      int alive = eventhings::AllmonsterS_Object ? eventhings::AllmonsterS_Object->transform().childCount() : 0;
      for (int k = alive; k < kMonsters; ++k) SpawnMonster();
    }
  }
  const double mean = total / double(std::max<int64_t>(frames, 1));
  state.counters["mean_frame_ms"] = mean * 1e3;
  state.counters["worst_frame_ms"] = worst * 1e3;
  state.counters["mean_share_of_16.7ms"] = mean / kFrameBudget;
  state.counters["worst_share_of_16.7ms"] = worst / kFrameBudget;
  state.counters["peak_live_projectiles"] = double(peakShots);
  state.counters["kills"] = double(MonHP::deathsThisRun);
}
BENCHMARK(BM_FightAtCaps)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
