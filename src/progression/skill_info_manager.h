// SkillInfoManager: the skill table "Datas/jineng_lv" (six main skills, three sub-skills each,
// one row per level), the player's sub-skill levels stored under "SKILL_LV_DICT", and the
// upgrade that pays for the next level.
//
// Guarantees:
// - The table is read once, on first use; a broken main skill is logged and left out.
// - A sub-skill that was never upgraded is at level 1; lookups that find nothing return null.
// - An upgrade writes the new balance and the new level in one store transaction: both or
//   neither, and never a balance below zero.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/json.h"

// One row of the skill table.
struct SkillData {
  std::string id;       // main id (4 digits) + sub-skill number (3 digits)
  int32_t lv = 0;       // 0 for a main skill's own row, else 1, 2, ...
  std::string name;
  std::string icon;     // sprite stem; the sprite shown is icon + "_bright"
  std::string miaoshu;  // description
  int32_t type = 0;
  std::string number;   // the effect value at this level ("12", "1.5", "30|2")
  int32_t goldtype = 0; // currency of the next upgrade: 1 gold ("金币"), 2 diamonds ("钻石")
  int32_t gold = 0;     // price of the next upgrade
  int32_t unlock = 0;
  int mainId = 0, subId = 0;  // computed from id when the table loads
  ENG_JSON_FIELDS(SkillData, id, lv, name, icon, miaoshu, type, number, goldtype, gold, unlock)

  // "mainId=1001 subId=2 lv=3 name=..."
  std::string ToString() const;
  // `number` read as a real (0 when it is not one).
  float Number() const;
  // `number` split at "|" into whole numbers ("30|2" -> {30, 2}); bad parts read 0.
  std::vector<int> Numbers() const;
  // The stored balance key of the upgrade's currency ("金币", "钻石"), or "" for another type.
  std::string CurrencyKey() const;
};

class SkillInfoManager {
 public:
  // The row of the player's current level of sub-skill `id` ("1004001"), or null.
  static const SkillData* GetSkillData(const std::string& id);
  // The row (main, sub, level), or null; unknown main or sub ids are logged.
  static const SkillData* GetSkillData(int mainId, int subId, int level);
  // The main skills' own rows, ordered by main id.
  static const std::vector<const SkillData*>& GetAllMainSkillData();
  static int GetSkillLv(const std::string& id);
  // Stores skillData.lv as the level of skillData.id and saves "SKILL_LV_DICT".
  static void SetSkillLv(const SkillData& skillData);
  // Loads "SKILL_LV_DICT" into the level dictionary (at load; again after a store change).
  static void InitSkillLv();
  // Forgets the table and the levels: the next use reads both again (tests, another data root).
  static void Reset();

  // The sub-skill id of (main, sub): "1001" + "00" + "2".
  static std::string SubSkillId(int mainId, int subId);
  // Sum of the player's levels of every sub-skill in the table.
  static int TotalSubSkillLevels();

  enum class Upgrade { Done, AtMax, BadCurrency, NotEnough, NotSaved };
  // Buys the level after `current` (the row of the player's level): checks the balance of its
  // currency, then writes balance - price and the new level together (NotSaved: the store could
  // not save that change, and nothing was paid or raised).
  static Upgrade BuyNextLevel(const SkillData& current);

  static constexpr const char* kTable = "Datas/jineng_lv";
  static constexpr const char* kStoreKey = "SKILL_LV_DICT";
};
