// The fight's design tables.
//
// `FightTables` reads four comma-separated tables once per process (monster hit points,
// level checkpoints, level rewards, the companions' weapon table) and answers the lookups
// every fight piece makes. Columns are taken by position, there is no quoting.
//
// Reading rules:
// - Line 0 is a header. Every later line is a row; a trailing piece after the final line
//   feed is ignored when it is blank (a last row without a line feed is still read).
// - A cell that should be a number and is not, a missing cell, or a key that occurs twice
//   skips that row with an error naming the table, the line and the column; the rest of the
//   table and every other table are still read. A table with skipped rows is named in a
//   fault notice the main screen shows (as is a table left without rows). Blank lines are
//   not rows.
// - Weapon rows are grouped by their id column (the weapon kind).
// - Lookups of missing keys give empty records (weapons, hit points) or nothing.
//
// [SECTION] Records   [SECTION] FightTables
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] Records
// ---------------------------------------------------------------------------------------------
// Hit points of one monster kind at one level.
struct MonsterHpRow {
  int id = 0;
  int level = 0;
  int64_t hp = 0;
};

// One row of the level checkpoint table. `type` 2 marks a boss level; `jiangli` is the
// reward group id in the level reward table (0: none).
struct LevelCheckpointRow {
  int LevelID = 0;
  std::string name;
  int type = 0;
  int gold = 0;
  int diamond = 0;
  int jiangli = 0;
};

// One row of the level reward table.
struct LevelRewardRow {
  int id = 0;
  std::string miaoshu;
  std::string name;
  int type = 0;
  int heroID = 0;
  int count = 0;
  int probability = 0;
  std::string icon;
};

// Weapon stats of one weapon kind at one level.
struct WeaponLevelStats {
  int level = 0;
  std::string name;
  int attPoint = 0;
  float attSpeed = 0;
  float shotRange = 0;
  float aoe = 0;
  int attCount = 0;
};

// Every level of one weapon kind.
struct WeaponStats {
  int id = 0;
  std::map<int, WeaponLevelStats> levelToatt;
};

// One line of the version list.
struct VersionEntry {
  std::string version;
  int type = 0;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] FightTables
// ---------------------------------------------------------------------------------------------
class FightTables : public eng::Component {
 public:
  // Resource paths of the four tables (the scene may point them elsewhere before Awake).
  std::string monsterHPTxt = "CSV/monster_hp";
  std::string levelcheckpoint = "CSV/levelcheckpoint";
  std::string levelRewardCsv = "CSV/rewardputong";
  std::string role_BB_AttLv = "CSV/role_BB_AttLv";

  static inline std::map<int, std::map<int, MonsterHpRow>> MonsterHPTxtDictionary;
  static inline std::map<int, LevelCheckpointRow> LevelcheckpointList;
  static inline std::vector<LevelRewardRow> levelRewardRows;
  static inline std::map<int, WeaponStats> ReadBBAttackDictionary;
  static inline std::map<std::string, VersionEntry> ReadVersionDictionary;

  // Reads the four tables from the resources named by the fields, each only while its
  // collection is still empty.
  void Awake() override;

  // Reads table texts; a missing text (nullopt) skips its table. Returns false when any
  // table had rows that were skipped. Each table is read only while empty.
  static bool ReadTables(const std::optional<std::string>& monsterHP,
                         const std::optional<std::string>& checkpoints,
                         const std::optional<std::string>& rewards,
                         const std::optional<std::string>& weapons);
  // Reads the shipped tables from their default resources (for fights built without a
  // scene controller, tools and tests).
  static bool LoadDefaultTables();
  // Empties every collection (tests and tools only; the game keeps them for the process).
  static void ClearTables();

  static WeaponLevelStats GetBBAttack(int id, int level);
  static MonsterHpRow GetMonsterHP(int level, int id);
  static std::optional<LevelCheckpointRow> GetLevelcheckpoint(int level);
  static std::vector<LevelRewardRow> GetLevelRewardRows(int id);
  static void ReadVersion(std::string_view text);
  static std::optional<VersionEntry> GetVersion(const std::string& version);

 private:
  // Each returns false when it skipped a row for a bad cell or a repeated key.
  static bool ReadMonsterHP(std::string_view text);
  static bool ReadCheckpoints(std::string_view text);
  static bool ReadRewards(std::string_view text);
  static bool ReadWeapons(std::string_view text);
};
