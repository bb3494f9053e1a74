// The records of the bug collection. Member names are the CSV column names of the design
// tables and the member names of the stored JSON lists; each record declares them once.
#pragma once
#include <cstdint>
#include <string>

#include "engine/json.h"

// One bug: its kind (the 1-based row of the role table) and its grade (1 to 3). A value.
struct BugData {
  int32_t id = 0;
  int32_t grade = 0;
  BugData() = default;
  BugData(int32_t id_, int32_t grade_) : id(id_), grade(grade_) {}
  bool operator==(const BugData&) const = default;
  ENG_JSON_FIELDS(BugData, id, grade)
};

// One bag entry: a kind and grade, and how many of it the bag holds.
struct BagItemData {
  BugData bugData;
  int32_t num = 0;
  ENG_JSON_FIELDS(BagItemData, bugData, num)
};

// One card on the lucky-draw table.
struct BugCardData {
  int32_t id = 0;
  int32_t grade = 0;
  bool focusFlag = false;
  bool videoFlag = false;
  // `price` below grade 2, else ceil(3^(grade-1) * price * 0.5) in single precision:
  // 100 gives 100, 150, 450 at grades 1, 2, 3.
  static int32_t GetPrice(int32_t price, int32_t grade);
  ENG_JSON_FIELDS(BugCardData, id, grade, focusFlag, videoFlag)
};

// One bug kind (table "CSV/role_unlock").
struct RoleUnlockData {
  int32_t id = 0;
  std::string name;       // display name
  std::string miaoshu;    // description
  int32_t colour = 0;     // rarity tier: card frame "textures/lucky/framekp_0<colour>"
  int32_t unlock = 0;     // normal level from which the kind can be drawn
  std::string anim_name;  // animations <anim_name>_idle/_atk, template "Prefab/Snack/bug_<anim_name>"; empty: not drawable
  std::string icon;       // plain icon under "textures/lucky/"
  std::string ronghe;     // merged-form picture under "textures/lucky/"
  ENG_JSON_FIELDS(RoleUnlockData, id, name, miaoshu, colour, unlock, anim_name, icon, ronghe)
};

// One drawable kind (table "CSV/luck_draw").
struct LuckyDrawData {
  int32_t id = 0;           // the bug kind
  std::string name;
  int32_t gold = 0;         // card price at grade 1, base of the recycling price
  int32_t probability = 0;  // weight in the draw
  ENG_JSON_FIELDS(LuckyDrawData, id, name, gold, probability)
};

// One queue size (table "CSV/queue_price"): what raising the capacity to `number` costs.
struct BugCapacityData {
  int32_t number = 0;
  int32_t diamonds = 0;
  ENG_JSON_FIELDS(BugCapacityData, number, diamonds)
};

// One possible level reward (table "CSV/reward_lv"); rows sharing an id form a pool.
struct RewardLvData {
  int32_t id = 0;
  std::string miaoshu;
  std::string name;         // shown for bug rewards
  int32_t type = 0;         // 1 a grade-1 bug of kind `goods`, 2 `reward` gold, 3 `reward` diamonds
  int32_t goods = 0;
  int32_t reward = 0;
  int32_t probability = 0;  // weight within the pool
  ENG_JSON_FIELDS(RewardLvData, id, miaoshu, name, type, goods, reward, probability)
};

// One slot of the multi-reward panel. Not stored.
struct RewardMoreItemData {
  bool take_flag = false;
  bool video_flag = false;
  RewardLvData rewardLvData;
};
