/*
 * Brings a benchmark's fight to a known state, then judges and reports the frames timed in it.
 * Callers register the game, load a fresh fight, run frames until the level and the fight are
 * under way, and top up the companions. During timing FightWatch gathers totals from the global
 * fight state, and CheckLoad holds them against the promised load. Registration is done once for
 * the process, while the fight is rebuilt on each load.
 */
#include "fight_setup.h"

#include "frame_clock.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "boot.h"
#include "core/arena.h"
#include "core/fight_tables.h"
#include "core/registry.h"
#include "core/run_options.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "fight/companion_template.h"
#include "fight/hero_controller.h"
#include "fight/player_hp.h"
#include "levels/normal_game_level.h"

namespace bench {

// The static flag turns later calls into no-ops. The options are set ahead of RegisterAll, so
// registration already finds autoplay on.
void RegisterGameWithBot() {
  static bool registered = false;
  if (registered) return;
  core::game::RunOptions o;
  o.autoplay = true;
  core::game::SetRunOptions(o);
  game::RegisterAll();
  registered = true;
}

void EnsureWeaponTable() {
  FightTables::LoadDefaultTables();
  if (!FightTables::ReadBBAttackDictionary.empty()) return;
  std::string t = "id,name,level,attPoint,attSpeed,shotRange,aoe,attCount\n";
  // Fifteen kinds at four levels give 60 rows, and only attPoint grows with the level: kind 3 at
  // level 2 becomes "3,w,2,40,0.6,3,100,2".
  for (int k = 1; k <= 15; ++k)
    for (int l = 0; l <= 3; ++l)
      t += std::to_string(k) + ",w," + std::to_string(l) + "," + std::to_string(20 + 10 * l) + ",0.6,3,100,2\n";
  FightTables::ReadTables(std::nullopt, std::nullopt, std::nullopt, t);
}

void LoadFreshFight() {
  // The old world goes first; store, seed and weapon table are in place before the scene loads, so
  // that loading can already draw on them.
  eng::ResetWorld();
  eng::Prefs::OpenInMemory();
  eng::Prefs::SetString("BUG_DATA_LIST", "[]");
  eng::Random::InitState(7);
  EnsureWeaponTable();
  eng::SceneManager::LoadScene("FightNormal");
}

void RunUntilInTheLevel() {
  // Running out of the 180 frames is not reported; a caller that must know has to test for it.
  for (int f = 0; f < 60 * 3 && !(NormalGameLevel::_NormalGameLevel && NormalGameLevel::_NormalGameLevel->InTheLevel); ++f)
    eng::RunFrame(1.f / 60.f);
}

bool Fighting() {
  if (FightRegistry::PlayerAllSpeed <= 0) return false;  // 1 playing, 2.5 charging; 0 frozen
  eng::GameObject* leader = FightRegistry::playercq.get();
  const PlayerHP* hp = PlayerHP::_playerHP.get();
  return leader && leader->activeInHierarchy() && hp && hp->myNowMeHP > 0;
}

bool RunUntilFighting(float seconds) {
  for (int f = 0; f < int(seconds * 60) && !Fighting(); ++f) {
    // Set again before each frame, so that a PlayerHP appearing partway through the run gets it
    // too.
    if (PlayerHP* hp = PlayerHP::_playerHP.get()) hp->wudi = true;
    eng::RunFrame(1.f / 60.f);
  }
  return Fighting();
}

namespace {
// Tops up rather than adds: i starts at the number already in the chain, so nothing happens when
// `count` is already reached.
void AddCompanionsOf(int count, auto kindAndGrade) {
  eng::Transform* heroes = FightRegistry::AllHeroS_Object ? &FightRegistry::AllHeroS_Object->transform() : nullptr;
  for (int i = int(FightRegistry::heroTranS.size()); i < count; ++i) {
    // The index sets both angle and radius. With count 40, companion 13 stands at 117 degrees and
    // 2.5 + 0.15 * 3 = 2.95 units out.
    eng::Vec2 at = eng::Rotate({0, 2.5f + 0.15f * float(i % 5)}, 360.f * float(i) / float(count));
    if (eng::GameObject* c = eng::Instantiate(fight::companions::kHeroTemplate, at, 0, heroes))
      if (auto* hc = c->GetComponent<CompanionController>()) {
        const auto [kind, grade] = kindAndGrade(i);
        hc->heroID = kind;
        hc->heroLv = grade;
      }
  }
}
}  // namespace

void AddCompanions(int count) {
  // Both values follow i, so the pairs repeat every 15: companion 17 is kind 3 at grade 3, as
  // companion 2 is.
  AddCompanionsOf(count, [](int i) { return std::pair{i % 15 + 1, i % 3 + 1}; });
}

void AddCompanions(int count, const std::vector<int>& kinds, int grade) {
  // The kinds are dealt out in turn; `kinds` must not be empty, as the index is taken modulo its
  // size.
  AddCompanionsOf(count, [&](int i) { return std::pair{kinds[size_t(i) % kinds.size()], grade}; });
}

void FightWatch::Frame(int alive) {
  ++frames;
  if (!Fighting()) ++notFighting;
  aliveSum += alive;
  aliveMax = std::max(aliveMax, alive);
  const eng::Vec2 here = FightRegistry::playerPos;
  // The first frame only sets the starting point. Later ones add the straight line from the
  // previous position.
  if (hasLast) leaderPath += eng::Vec2::Distance(here, last);
  last = here;
  hasLast = true;
  reachX = std::max(reachX, std::fabs(here.x));
  reachY = std::max(reachY, std::fabs(here.y));
}

// The checks run in order and the first that fails names the error, so later ones may rely on
// frames being nonzero.
bool CheckLoad(benchmark::State& state, const FightWatch& w, const Load& load, size_t companions, double meanShots) {
  auto fail = [&](const std::string& why) {
    state.SkipWithError(why.c_str());
    return false;
  };
  if (w.frames == 0) return fail("no frame was timed");
  if (w.notFighting > 0)
    return fail(std::to_string(w.notFighting) + " of " + std::to_string(w.frames) +
                " timed frames were not in the fight (run switch not 1 or the leader gone)");
  // For 100 promised monsters the mean must lie within 97 to 103, and no single frame may exceed
  // 111.
  const double alive = w.MeanAlive();
  // (a frame may end with a new formation in before the top-up takes the extra off again)
  if (std::fabs(alive - load.monsters) > 0.03 * load.monsters || w.aliveMax > load.monsters * 1.1 + 1)
    return fail("the horde averaged " + std::to_string(alive) + " live monsters (at most " + std::to_string(w.aliveMax) +
                "), not " + std::to_string(load.monsters));
  if (int(companions) != load.companions)
    return fail("the chain is " + std::to_string(companions) + " companions long, not " + std::to_string(load.companions));
  // the bot's pace is about 5 world units a second; a leader left drifting makes well under 1
  if (w.LeaderSpeed() < 2.5)
    return fail("the leader went " + std::to_string(w.LeaderSpeed()) + " world units a second: the bot is not steering");
  const core::arena::Extent arena = core::arena::Current();
  if (arena.halfWidth != load.arenaHalfWidth || arena.halfHeight != load.arenaHalfHeight)
    return fail("the bot keeps off walls " + std::to_string(arena.halfWidth) + " x " + std::to_string(arena.halfHeight) +
                " out, not the arena's " + std::to_string(load.arenaHalfWidth) + " x " + std::to_string(load.arenaHalfHeight));
  if (meanShots < load.minShots)
    return fail("the shots averaged " + std::to_string(meanShots) + " live, not the " + std::to_string(load.minShots) + " promised");
  return true;
}

double ReportFrames(benchmark::State& state, const FrameClock& timed, const FrameClock& warmUp) {
  const double mean = timed.Mean();
  state.counters["frame_ms"] = mean * 1e3;
  state.counters["worst_ms"] = timed.worst * 1e3;
  // A zero mean, as when no frame was timed, reports 0 instead of dividing by it.
  state.counters["worst_over_mean"] = mean > 0 ? timed.worst / mean : 0;
  state.counters["spawn_worst_ms"] = warmUp.worst * 1e3;
  state.counters["share_of_16.7ms"] = mean / (1.0 / 60.0);
  return mean;
}

}  // namespace bench
