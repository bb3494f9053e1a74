// EndlessRunner: the endless mode's runner in "FightEndless". It makes regular waves on a fixed
// clock and replenishing waves at points of the level's progress, places companion and buff
// pick-ups on timers, raises the endless level when the level's hit-point pool is used up and
// stores a checkpoint every 10 levels. EndlessSpawner: the four spawn-point formations and the
// edge warnings of the side a new formation attacks from.
//
// Monsters: MakeAmonster chooses kinds that rise with the endless level (a boss now and then)
// and goes through the delayed spawn with its warning. A level's pool is the hit points of
// about 45 monsters of the level's mix, about a minute of fighting for an average chain.
//
// [SECTION] EndlessRunner   [SECTION] EndlessSpawner
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace eng {
class SpriteRenderer;
class Image;
class Button;
}  // namespace eng

inline constexpr const char* kEndlessLevelUpTemplate = "Prefab/ui/EndlessLevelUp";
inline constexpr const char* kEndlessLevelSavedTemplate = "Prefab/ui/EndlessLevelSaved";

// ---------------------------------------------------------------------------------------------
// [SECTION] EndlessRunner
// ---------------------------------------------------------------------------------------------
class EndlessRunner : public eng::Component {
 public:
  static inline eng::Ref<EndlessRunner> _endlessRunner;
  static constexpr const char* kStoredLevel = "无尽等级";
  // The highest level a stored checkpoint may name: the waves and hit points grow by formula,
  // and beyond this a stored value is damaged or forged, not earned.
  static constexpr int kMaxEndlessLevel = 9990;

  int gameEndlessLevel = 1;
  bool isEndlessLevel = false;
  int allMonster = 0;
  int pendingSpawns = 0;  // monsters scheduled (their spawn warning running) but not yet in the field
  int thisboMonster = 0, thisboNowMonster = 0;
  int buguai = 0, buguaiMax = 0, buguaiNow = 0;
  int64_t myEXP = 0;
  int64_t thislevelMonsterMaxHP = 0, thislevelMonsterNowHP = 0;
  int allbuffS = 0;
  int nowMaxheroBuff = 0;
  int councilDiamonds = 0;
  float time1 = 0;
  std::vector<eng::Ref<eng::SpriteRenderer>> posS;

  eng::Ref<eng::GameObject> makeheroAndbuffPosS;
  std::string heroBuff, buff, warning;  // templates (set by the scene)
  std::string levelSavedEffect = kEndlessLevelSavedTemplate, levelUpEffect = kEndlessLevelUpTemplate;
  eng::Ref<eng::GameObject> guoguan;
  eng::Ref<eng::Button> guoguan1;
  // The experience bar (the interface plugs these in): the level number and the fill.
  std::function<void(int)> showLevel;
  std::function<void(float)> setFill;
  std::function<float()> getFill;

  // Counts of the run for the report.
  static inline int bestLevelThisRun = 0;
  static inline int buffsTakenThisRun = 0;

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;

  void LevelmakeEndless();
  void HowMonsNow(int64_t monHP);
  void Gamelevel();
  void SaveEndlessLevel(int EndLevel);
  void guoguanbutton();
  void MakeAmonster(eng::SpriteRenderer* point);
  // Stops the mode's routines (game over, pause's end of game) and forgets the run's progress.
  void StopRunner();
  void ResetRun();
  void CollectSpawnPoints();

  // The regular wave's size for a draw of [meiboMinCount, meiboMaxCount) at an endless level.
  static int WaveSize(int draw, int endlessLevel);
  // The monster kinds of an endless level (the last one is the boss kind).
  static std::vector<int> KindsAt(int endlessLevel);
  static int64_t LevelPool(int endlessLevel);
  // Fills the regular wave (one call, possibly several passes).
  void FillRegularWave();
  bool AtCap() const;  // live and scheduled monsters fill the field
  // A boss is on its way: its warning shows this long before it comes (others 0.2 to 1 s), and
  // no second boss is picked meanwhile.
  static constexpr float kBossLead = 2.5f;
  bool BossOnItsWay() const { return bossComing_; }
  // Fills a replenishing wave of the current bracket.
  void FillReplenishWave();

 private:
  eng::Routine RegularWaves();
  eng::Routine ReplenishStart();
  eng::Routine HeroPickups();
  eng::Routine BuffPickups();
  eng::Routine FirstBuff();
  eng::Routine SecondBuffs();
  eng::Routine RandomMonTime(std::string tmpl, float f, int iD, eng::Vec2 at);
  void Place(const std::string& tmpl);
  void StartLevelPool();
  eng::Ref<eng::GameObject> boss_;
  bool bossComing_ = false;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] EndlessSpawner
// ---------------------------------------------------------------------------------------------
class EndlessSpawner : public eng::Component {
 public:
  std::array<std::vector<eng::Ref<eng::GameObject>>, 4> shua;  // shua1 .. shua4
  std::vector<eng::Ref<eng::GameObject>> shuaAll;
  eng::Ref<eng::Image> top, down, left, right;
  int i = 0;  // the last formation chosen (1..4)

  void MonsterPosS();
  // The two edges a formation attacks from.
  static std::array<int, 2> EdgesOf(int formation);  // 0 top, 1 down, 2 left, 3 right

 private:
  eng::Routine Flash(std::array<eng::Ref<eng::Image>, 2> edges);
  eng::RoutineHandle flash_;
};

namespace levels {
// The runner's object "GamepLevel" with its formations, buff points and pick-up points.
void BuildEndlessRunner();
}
