/*
 * Loads the two price tables on first use, drops the rows that break their rules, and answers from
 * that cache what can be bought and what a run gains. The tables only say what is for sale; what
 * has been bought lives in the settings store as levels and owned flags, so the answers join the
 * two. Both purchases end in the same payment step. References and pointers handed out point into
 * the cache and end with Reload.
 */
#include "progression/endless_boards.h"

#include <algorithm>
#include <optional>

#include "engine/log.h"
#include "engine/storage.h"
#include "framework/excel_data.h"

namespace progression::endlessboards {
namespace {

struct Tables {
  std::vector<LeaderLevelRow> hp, speed;
  std::vector<RecruitRow> recruits;
};

// Keeps the rows of one stat that make a sound ladder: levels 1, 2, ... in order, prices above
// 0, values rising and within the bound; the first row that breaks it ends the ladder.
std::vector<LeaderLevelRow> Ladder(const std::vector<LeaderLevelRow>& all, const std::string& stat, float bound) {
  std::vector<LeaderLevelRow> out;
  for (const LeaderLevelRow& r : all) {
    if (r.stat != stat) continue;
    const float before = out.empty() ? 0.f : out.back().value;
    // The level test ties a row's index to its level - 1, which the lookups below rely on. The
    // negated comparison also rejects a value that is not a number.
    if (r.level != int(out.size()) + 1 || r.price <= 0 || !(r.value > before) || r.value > bound) {
      eng::Log::Error("endless_leader: the row " + stat + " level " + std::to_string(r.level) +
                      " breaks the ladder (levels from 1, prices above 0, values rising up to " +
                      std::to_string(bound) + "); it and the rows after it are dropped");
      break;
    }
    out.push_back(r);
  }
  return out;
}

Tables Read() {
  Tables t;
  const auto leader = ExcelData::ReadCSV<LeaderLevelRow>("CSV/endless_leader");
  t.hp = Ladder(leader, "hp", float(kMaxExtraHearts));
  t.speed = Ladder(leader, "speed", kMaxSpeedShare);
  for (const RecruitRow& r : ExcelData::ReadCSV<RecruitRow>("CSV/endless_recruit")) {
    const bool known = *OwnedKey(r.colour) != '\0';
    // Compares with the kept rows only: a colour whose first row was dropped can still enter by a
    // later one.
    const bool twice = std::any_of(t.recruits.begin(), t.recruits.end(),
                                   [&](const RecruitRow& o) { return o.colour == r.colour; });
    if (!known || twice || r.price <= 0 || r.kind < 1 || r.kind > 15) {
      eng::Log::Error("endless_recruit: the row " + r.colour + " is dropped (a known colour once, a kind 1 to 15, a price above 0)");
      continue;
    }
    t.recruits.push_back(r);
  }
  return t;
}

// The optional tells "not read yet" from "read but empty", so an empty table is not read again at
// each call.
std::optional<Tables>& Cache() {
  static std::optional<Tables> tables;
  return tables;
}
const Tables& Get() {
  if (!Cache()) Cache() = Read();
  return *Cache();
}
const char* LevelKey(Stat s) { return s == Stat::Hp ? kHpLevelKey : kSpeedLevelKey; }

}  // namespace

const std::vector<LeaderLevelRow>& Levels(Stat stat) { return stat == Stat::Hp ? Get().hp : Get().speed; }

// A stored level beyond the table is cut to its end: 5 stored with 3 rows gives 3, so level - 1
// stays a valid index.
int Level(Stat stat) { return std::clamp(int(eng::Prefs::GetInt(LevelKey(stat))), 0, int(Levels(stat).size())); }

const LeaderLevelRow* Next(Stat stat) {
  const auto& rows = Levels(stat);
  const int lv = Level(stat);
  // Index lv holds level lv + 1: at level 1 of 3 this is rows[1], the row of level 2.
  return size_t(lv) < rows.size() ? &rows[size_t(lv)] : nullptr;
}

int ExtraHearts() {
  const int lv = Level(Stat::Hp);
  // Values are totals, so only the reached row counts, with no sum over the lower ones; adding 0.5
  // rounds to the nearest whole heart.
  return lv == 0 ? 0 : int(Levels(Stat::Hp)[size_t(lv - 1)].value + 0.5f);
}

float SpeedFactor() {
  const int lv = Level(Stat::Speed);
  return lv == 0 ? 1.f : 1.f + Levels(Stat::Speed)[size_t(lv - 1)].value;
}

const std::vector<RecruitRow>& Recruits() { return Get().recruits; }

const char* OwnedKey(const std::string& colour) {
  if (colour == "blue") return "蓝有";
  if (colour == "green") return "绿有";
  if (colour == "purple") return "紫有";
  if (colour == "red") return "红有";
  return "";
}

bool Owned(const RecruitRow& row) { return eng::Prefs::GetInt(OwnedKey(row.colour)) != 0; }

std::vector<int> StartingKinds() {
  std::vector<int> kinds;
  for (const RecruitRow& r : Recruits())
    if (Owned(r)) kinds.push_back(r.kind);
  return kinds;
}

namespace {
// Pays `price` and stores `key` := `value` in one store change, or changes nothing.
Buy Pay(int price, const char* key, int value) {
  eng::Prefs::Transaction tx(eng::Prefs::Refused::Drop);
  const int32_t gold = eng::Prefs::GetInt(kGoldKey);
  if (gold < price) return Buy::NotEnough;  // nothing written
  // The price is above 0 by the table checks and at most gold here, so the balance cannot drop
  // below 0.
  eng::Prefs::SetInt(kGoldKey, gold - price);
  eng::Prefs::SetInt(key, value);
  return tx.Commit() ? Buy::Done : Buy::NotSaved;  // a refused change keeps neither
}
}  // namespace

Buy BuyNextLevel(Stat stat) {
  const LeaderLevelRow* next = Next(stat);
  if (!next) return Buy::AtTop;
  return Pay(next->price, LevelKey(stat), next->level);
}

Buy BuyRecruit(size_t index) {
  const auto& rows = Recruits();
  if (index >= rows.size()) return Buy::Unknown;
  if (Owned(rows[index])) return Buy::AlreadyOwned;
  return Pay(rows[index].price, OwnedKey(rows[index].colour), 1);
}

void Reload() { Cache().reset(); }

}  // namespace progression::endlessboards
