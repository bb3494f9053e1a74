// The normal level runner: one numbered level of the fight scene, wave by wave.
//
// Timetable of an attempt (`NormalLevelStart`):
// - 3 s after the start the leader may move and wave 1 starts.
// - A wave starts one spawn routine per entry of its number: after the entry's `BirthTime`
//   the entry's copies are counted as outstanding and their warnings appear, one every
//   `repeatCountTime`; each monster follows its warning after `makeMonWaitTime`, and the
//   warning goes as its monster arrives.
// - Every 0.1 s the runner looks at the field. A wave counts as cleared when no monster is
//   left, none is outstanding, at least one was created since the last clear, and this still
//   holds 0.8 s later; clearing stops every pending routine of the runner (timers, spawns,
//   other confirmations) and starts the next wave. A wave also ends when the next wave's wait
//   time (`lv_bo`) runs out. After the last wave the level is passed.
//
// Level-data choices:
// - A level with no file or a malformed one loads as an empty level on background 0 and
//   nothing starts. `PrepareLevel` tells why before anything is taken down: `Finished` when
//   nothing in the level folder is named for this level or a later one (the player passed
//   every level there is), `Damaged` when its file is there but cannot be played (unreadable,
//   malformed, nothing to fight), `Missing` when it is absent but later levels exist.
// - A spawn entry whose kind has no template, or a background index with none, is skipped
//   with an error naming the level.
// - An empty last wave (a new level from the editor) ends at once when the field is empty,
//   else as soon as the field is cleared.
//
// [SECTION] TimedFollowEffect   [SECTION] NormalGameLevel
#pragma once
#include "progression/normal_level_store.h"
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "levels/level_data.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] TimedFollowEffect
// ---------------------------------------------------------------------------------------------
// A short-lived effect (spawn warnings, heal effects): removes its object 1.5 s after it was
// created. With an object to follow (`baba`) it sticks to it, switches its animation on, and
// goes away at once when the followed object is gone.
class TimedFollowEffect : public eng::Component {
 public:
  static constexpr float kLifetime = 1.5f;
  eng::Ref<eng::GameObject> baba;
  eng::Ref<eng::Component> skeletonAnimation;  // the look's animation, switched on while following

  void Awake() override;
  void Update() override;

 private:
  bool hadTarget_ = false;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] NormalGameLevel
// ---------------------------------------------------------------------------------------------
// What a start of the stored level would find.
enum class LevelCheck { Playable, Finished, Missing, Damaged };

class NormalGameLevel : public eng::Component {
 public:
  static inline eng::Ref<NormalGameLevel> _NormalGameLevel;
  // The main flow's pass handler (it raises `Level`, shows the settlement). Without one the
  // runner raises the level and starts the next one itself.
  static inline std::function<void()> passLevelHandler;
  // Shows a one-line notice to the player (the main flow plugs its banner in). Without one
  // the notice is logged and shown as a world text over the field.
  static inline std::function<void(const std::string&)> noticeHandler;

  // The stored current level ("普通过关"); an absent key is stored as 1.
  // The highest level the counter reaches (it stops there; the level strip shows two beyond it).
  static constexpr int kMaxLevel = progression::kMaxNormalLevel;
  static int Level();
  static void SetLevel(int level);
  // Stores whether the hundred-level test button shows ("测试100关"), once.
  static void Ceshicenghao();

  // state
  bool InTheLevel = false;
  int boci = 0;
  int bociMax = 0;
  int thisBOmaxCount = 0;
  bool boClear = false;
  bool isClear = false;
  int maximumResurrectionCount = 1;
  LevelFileData thisLevel;
  bool levelMissing = false;  // the current level has no usable file
  bool levelBroken = false;   // ... because it has nothing to fight within the bounds

  // set up with the scene
  std::vector<std::string> MonS;  // template of monster kind k at index k-1
  std::vector<std::string> bgS;   // background templates by `beijing`
  std::string spawnWarning;       // carries a TimedFollowEffect
  eng::Ref<eng::GameObject> nowBG;
  eng::Ref<eng::GameObject> GameBackground;

  void Awake() override;
  void OnDestroy() override;

  void LoadLevel();
  // Loads the stored level and tells whether it can be played.
  LevelCheck PrepareLevel();
  // The same for the level loaded last (nothing is loaded again).
  LevelCheck Check() const;
  // The player's line for a level that cannot be played (lv: the stored level).
  static std::string RefusalText(LevelCheck check, int lv);
  void NormalLevelStart();
  void StopXIECHENG();
  void Xiayibo();
  // Advance: the next wave, or the pass after the last one.
  void MakeMonsss();
  // The 0.1 s field check.
  void Update2();
  // The loaded level's waves.
  int WaveCount() const { return int(thisLevel.lv_bo.size()); }
  // Waves over: those before the running one, and every one once the level is passed.
  int WavesCleared() const;
  // Whether wave w (from 1) brings a boss: an entry of a boss kind, or the wave the level's
  // designer marked as its warning wave in the editor (`warningWave`).
  bool IsBossWave(int w) const;
  // Monster health components on active objects under the monster container.
  static int CountMonsters();
  // Death skills under the container of other objects whose split is still due: the monsters
  // they will bring are part of the field, so a wave cannot be cleared before they come.
  static int PendingSplits();

  static constexpr float kStartDelay = 3.f;
  static constexpr float kCheckPeriod = 0.1f;
  static constexpr float kClearConfirm = 0.8f;

 private:
  eng::Routine LevelRoutine();
  eng::Routine WaveRoutine(int w);
  eng::Routine ShuaMon(SpawnEntry m);
  eng::Routine SHuafushuMon(SpawnEntry m, float delay);
  eng::Routine MakeMonster03(SpawnEntry m, eng::Ref<eng::GameObject> warning);
  eng::Routine Update3();
  void PassLevel();
  void Notice(const std::string& text);
  bool KindExists(int monId) const;
};
