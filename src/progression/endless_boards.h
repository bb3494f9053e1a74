// The endless start screen's two boards of things to buy with the endless gold "金币":
// the leader's upgrades (角色: extra hearts and move speed, a few levels each, table
// "CSV/endless_leader") and the recruits (伙伴: the four companion colours that join every run
// behind the start companion, table "CSV/endless_recruit"). A purchase pays its price and
// stores its goods in one store change; a refused one changes nothing. What is bought is
// applied when the next run starts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json.h"

namespace progression::endlessboards {

// One level of a leader upgrade: `stat` "hp" (value: extra hearts) or "speed" (value: the
// move speed's extra share, 0.08 = 8 % faster); levels count from 1, values are totals.
struct LeaderLevelRow {
  std::string stat;
  int32_t level = 0;
  int32_t price = 0;
  float value = 0;
  ENG_JSON_FIELDS(LeaderLevelRow, stat, level, price, value)
};

// One recruit: its colour ("blue", "green", "purple", "red"), the companion kind it brings and
// its price.
struct RecruitRow {
  std::string colour;
  int32_t kind = 0;
  int32_t price = 0;
  ENG_JSON_FIELDS(RecruitRow, colour, kind, price)
};

enum class Stat { Hp, Speed };
inline constexpr const char* kGoldKey = "金币";
inline constexpr const char* kHpLevelKey = "角色生命";
inline constexpr const char* kSpeedLevelKey = "角色速度";
// Bounds a table row must keep (a row beyond them is dropped with an error).
inline constexpr int kMaxExtraHearts = 2;
inline constexpr float kMaxSpeedShare = 0.5f;

// The levels of an upgrade, 1 up, as the table gives them (checked: levels in order from 1,
// prices above 0, values rising within the bounds).
const std::vector<LeaderLevelRow>& Levels(Stat stat);
// The stored level (0 = nothing bought), kept within the table's levels.
int Level(Stat stat);
// The next level to buy, or nullptr at the top.
const LeaderLevelRow* Next(Stat stat);
// What the stored levels give a run.
int ExtraHearts();
float SpeedFactor();

// The recruits in the table's order (known colours only, each once, prices above 0).
const std::vector<RecruitRow>& Recruits();
// The stored key that marks a colour as owned ("蓝有", "绿有", "紫有", "红有"; "" for none).
const char* OwnedKey(const std::string& colour);
bool Owned(const RecruitRow& row);
// The companion kinds a run starts with behind the start companion, in the table's order.
std::vector<int> StartingKinds();

// Done; NotEnough (too little gold); AtTop / AlreadyOwned (nothing left to buy); NotSaved (the
// store refused the change: neither the price nor the goods were kept); Unknown (no such row).
enum class Buy { Done, NotEnough, AtTop, AlreadyOwned, NotSaved, Unknown };
Buy BuyNextLevel(Stat stat);
Buy BuyRecruit(size_t index);

// Reads the tables again (tests).
void Reload();

}  // namespace progression::endlessboards
