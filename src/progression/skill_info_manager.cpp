/*
 * Turns the flat skill table into a lookup by main id, sub id and level, and keeps the player's
 * skill levels beside it, saved as one JSON text in the settings store. The rows load on first
 * use, the levels when one is first needed. A purchase finds the next row, takes the price and
 * saves the new level in one store change. The index and the callers hold pointers into the same
 * row vector, so these end with Reset.
 */
#include "progression/skill_info_manager.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>

#include "engine/log.h"
#include "engine/storage.h"
#include "framework/excel_data.h"
#include "framework/serialization.h"
#include "framework/stored_json.h"

namespace {

// Reads the leading number and ignores what follows: "12abc" gives 12. Text without a number, or
// one too large for an int, gives 0.
int ParseWhole(std::string_view s) {
  int v = 0;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  (void)p;
  return ec == std::errc() ? v : 0;
}

struct Tables {
  std::vector<SkillData> rows;
  // main id -> sub id -> rows by level (pointers into `rows`)
  std::map<int, std::map<int, std::vector<const SkillData*>>> skillDataConfigDict;
  std::vector<const SkillData*> mainSkillConfigs;
  // Keyed by the id text, not the parsed numbers; a skill absent here counts as level 1.
  std::map<std::string, int> skillLvDict;
  bool levelsLoaded = false;
};

std::unique_ptr<Tables>& Slot() {
  static std::unique_ptr<Tables> t;
  return t;
}

Tables& Load() {
  std::unique_ptr<Tables>& slot = Slot();
  if (slot) return *slot;
  slot = std::make_unique<Tables>();
  Tables& t = *slot;
  t.rows = ExcelData::ReadCSV<SkillData>(SkillInfoManager::kTable);
  for (SkillData& r : t.rows) {
    // The first four characters are the main id, the rest the sub id: "1001002" gives 1001 and 2,
    // while "1001" gives sub id 0, the main skill's own rows.
    r.mainId = ParseWhole(std::string_view(r.id).substr(0, std::min<size_t>(4, r.id.size())));
    r.subId = r.id.size() > 4 ? ParseWhole(std::string_view(r.id).substr(4)) : 0;
  }
  // From here on the index points into t.rows, so that vector must not grow or be reordered.
  for (const SkillData& r : t.rows) t.skillDataConfigDict[r.mainId][r.subId].push_back(&r);
  for (auto& [main, subs] : t.skillDataConfigDict) {
    for (auto& [sub, list] : subs)
      std::stable_sort(list.begin(), list.end(), [](const SkillData* a, const SkillData* b) { return a->lv < b->lv; });
    // A main skill that fails these checks is missing from mainSkillConfigs only; its rows stay
    // reachable through GetSkillData.
    auto own = subs.find(0);
    if (own == subs.end() || own->second.empty()) {
      eng::Log::Error("jineng_lv配置表出错");
      continue;
    }
    const SkillData* first = own->second.front();
    if (first->lv != 0) {
      eng::Log::Error("jineng_lv配置表缺少主技能配置  mainId=" + std::to_string(main) + " subId=" +
                      std::to_string(first->subId) + " lv=0");
      continue;
    }
    t.mainSkillConfigs.push_back(first);
  }
  return t;
}

Tables& Levels() {
  Tables& t = Load();
  if (!t.levelsLoaded) SkillInfoManager::InitSkillLv();
  return t;
}

void SaveLevels(const Tables& t) {
  Serialization<std::string, int> s(t.skillLvDict);
  eng::Prefs::SetString(SkillInfoManager::kStoreKey, s.ToJson().dump());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// SkillData
// ---------------------------------------------------------------------------------------------
std::string SkillData::ToString() const {
  return "mainId=" + std::to_string(mainId) + " subId=" + std::to_string(subId) + " lv=" + std::to_string(lv) +
         " name=" + name;
}

// Takes the leading number, so "30|50" gives 30; text that starts with none gives 0.
float SkillData::Number() const {
  const char* s = number.c_str();
  char* end = nullptr;
  const float v = std::strtof(s, &end);
  return end == s ? 0.f : v;
}

// Gives one entry per part, so the result is never empty: "10||30" gives 10, 0, 30 and an empty
// text a single 0.
std::vector<int> SkillData::Numbers() const {
  std::vector<int> out;
  std::string_view rest = number;
  for (;;) {
    const size_t bar = rest.find('|');
    out.push_back(ParseWhole(rest.substr(0, bar)));
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  return out;
}

std::string SkillData::CurrencyKey() const {
  if (goldtype == 2) return "钻石";
  if (goldtype == 1) return "金币";
  return "";
}

// ---------------------------------------------------------------------------------------------
// SkillInfoManager
// ---------------------------------------------------------------------------------------------
const SkillData* SkillInfoManager::GetSkillData(const std::string& id) {
  const int main = ParseWhole(std::string_view(id).substr(0, std::min<size_t>(4, id.size())));
  const int sub = id.size() > 4 ? ParseWhole(std::string_view(id).substr(4)) : 0;
  return GetSkillData(main, sub, GetSkillLv(id));
}

const SkillData* SkillInfoManager::GetSkillData(int mainId, int subId, int level) {
  const Tables& t = Load();
  auto m = t.skillDataConfigDict.find(mainId);
  if (m == t.skillDataConfigDict.end()) {
    eng::Log::Error("not found data for mainId=" + std::to_string(mainId));
    return nullptr;
  }
  auto s = m->second.find(subId);
  if (s == m->second.end()) {
    eng::Log::Error("not found data for mainId=" + std::to_string(mainId) + " subId=" + std::to_string(subId));
    return nullptr;
  }
  // The level is a position in the list sorted by lv, counted from 1, not a match on lv itself.
  if (level < 1 || size_t(level) > s->second.size()) return nullptr;
  return s->second[size_t(level - 1)];
}

const std::vector<const SkillData*>& SkillInfoManager::GetAllMainSkillData() { return Load().mainSkillConfigs; }

int SkillInfoManager::GetSkillLv(const std::string& id) {
  const Tables& t = Levels();
  auto it = t.skillLvDict.find(id);
  return it == t.skillLvDict.end() ? 1 : it->second;
}

void SkillInfoManager::SetSkillLv(const SkillData& skillData) {
  Tables& t = Levels();
  t.skillLvDict[skillData.id] = skillData.lv;
  SaveLevels(t);
}

void SkillInfoManager::InitSkillLv() {
  Tables& t = Load();
  // Set before the store is read, so the early returns below leave an empty dictionary that counts
  // as loaded and a bad text is not parsed again at each lookup.
  t.levelsLoaded = true;
  t.skillLvDict.clear();
  std::optional<eng::Json> stored = ReadStoredJson(kStoreKey, StoredShape::Object);
  if (!stored) return;
  Serialization<std::string, int> s;
  if (!s.FromJson(*stored)) {
    eng::Log::Error(std::string(kStoreKey) + ": not a list of skill levels, every skill starts at level 1");
    return;
  }
  for (const auto& [id, lv] : s.ToDictionary()) t.skillLvDict[id] = std::max(1, lv);
}

void SkillInfoManager::Reset() { Slot().reset(); }

std::string SkillInfoManager::SubSkillId(int mainId, int subId) {
  // The two zeros are fixed, not padding: 1001 with 2 gives "1001002", with 12 "10010012". Levels
  // are found by id text, so another spelling of the same numbers would miss them.
  return std::to_string(mainId) + "00" + std::to_string(subId);
}

int SkillInfoManager::TotalSubSkillLevels() {
  // A sub-skill with no stored level still adds 1: one at level 4 and two without an entry give 6.
  int sum = 0;
  for (const auto& [main, subs] : Load().skillDataConfigDict)
    for (const auto& [sub, rows] : subs)
      if (sub != 0 && !rows.empty()) sum += GetSkillLv(rows.front()->id);
  return sum;
}

SkillInfoManager::Upgrade SkillInfoManager::BuyNextLevel(const SkillData& current) {
  const SkillData* next = GetSkillData(current.mainId, current.subId, current.lv + 1);
  if (!next) return Upgrade::AtMax;
  const std::string key = current.CurrencyKey();
  if (key.empty()) return Upgrade::BadCurrency;
  eng::Prefs::Transaction tx(eng::Prefs::Refused::Drop);
  const int32_t balance = eng::Prefs::GetInt(key);
  // The price stands in the current row, not the next: a balance of 100 and a gold of 40 leave 60.
  // A negative price is refused, as subtracting it would raise the balance.
  if (current.gold < 0 || balance < current.gold) return Upgrade::NotEnough;
  eng::Prefs::SetInt(key, balance - current.gold);
  // Changes the dictionary in memory at once, while its store write belongs to the open
  // transaction; the transaction cannot undo the memory part, so the failure branch does.
  SetSkillLv(*next);
  if (!tx.Commit()) {
    Levels().skillLvDict[current.id] = current.lv;  // the store dropped the change: the level goes back too
    return Upgrade::NotSaved;
  }
  return Upgrade::Done;
}
