/*
 * Feeds one block of arbitrary bytes to groups of readers and discards what they return. Each
 * entry returns 0 however the reading went, so a failure shows only as a crash or as the abort in
 * TimeReply. Prepare has to run first, because entries wipe and refill the prefs store. Entries
 * clear the captured log, and those using tables, prefs or manager instances also reset these, to
 * limit what one input passes on to the next.
 */
#include "fuzz/targets.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "collection/snake_info_manager.h"
#include "core/fight_tables.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "framework/excel_data.h"
#include "framework/serialization.h"
#include "framework/stored_json.h"
#include "levels/level_bounds.h"
#include "levels/level_data.h"
#include "progression/skill_info_manager.h"
#include "rewards/hang_up_info_manager.h"

namespace fuzzing {
namespace {

// A view of the caller's bytes, with no copy and no terminating zero; it must not outlive them.
std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// A record with a field of every type the column reader fills.
struct AnyRow {
  int32_t id = 0;
  std::string name;
  float speed = 0;
  int32_t count = 0;
  ENG_JSON_FIELDS(AnyRow, id, name, speed, count)
};

// Adds a list and an optional to plain numbers, so typed reading also meets nested and absent
// values.
struct Bug {
  int id = 0;
  int grade = 0;
  std::vector<float> path;
  std::optional<std::string> tag;
  ENG_JSON_FIELDS(Bug, id, grade, path, tag)
};

int LevelFile(const uint8_t* data, size_t size) {
  // Only a level that could be read is held to the bounds; the presets reader gets the same bytes
  // either way.
  if (auto level = levels::LevelFromJson(Text(data, size), "fuzz")) levels::HoldToBounds(*level, "fuzz");
  levels::PresetsFromJson(Text(data, size), "fuzz");
  eng::Log::ClearCapture();
  return 0;
}

int DesignTables(const uint8_t* data, size_t size) {
  const std::string text(Text(data, size));
  ExcelData::ReadCSVText<AnyRow>(text);
  FightTables::ClearTables();
  // The same text stands in for all four tables, so every input reaches each table's reader.
  FightTables::ReadTables(text, text, text, text);
  FightTables::ReadVersion(text);
  FightTables::ClearTables();
  eng::Log::ClearCapture();
  return 0;
}

int StoredLists(const uint8_t* data, size_t size) {
  const std::string text(Text(data, size));
  eng::Prefs::DeleteAll();
  for (const char* key : {"BUG_DATA_LIST", "BAG_DATA_LIST", "BUG_CARD_DATA_LIST", "SKILL_LV_DICT"})
    eng::Prefs::SetString(key, text);
  // The fuzzed prefs are already in place, so dropping the old instance makes the next Instance()
  // start over them.
  SnakeInfoManager::ResetInstance();
  SnakeInfoManager::Instance();
  SkillInfoManager::InitSkillLv();
  ReadStoredJson("BUG_DATA_LIST", StoredShape::Array);
  SnakeInfoManager::ResetInstance();
  eng::Log::ClearCapture();
  return 0;
}

int JsonHelpers(const uint8_t* data, size_t size) {
  eng::JsonParse p = eng::ParseJson(Text(data, size));
  // The helpers need a parsed value, while the typed readers below take the raw text even when
  // this parse fails.
  if (p) {
    eng::JsonExcerpt(p.value);
    Serialization<int, int> dict;
    dict.FromJson(p.value);
  }
  Bug bug;
  eng::FromJsonText(Text(data, size), bug);
  std::vector<Bug> bugs;
  eng::FromJsonText(Text(data, size), bugs);
  // Runs whether or not the read succeeded, so a partly filled record must be writable too.
  eng::ToJson(bug);
  eng::Log::ClearCapture();
  return 0;
}

// A reply that passes the checks reaches the idle income over a store holding an honest state;
// an honest reply after it must find no start in its future, and the two together never pay
// more than two full jackpots.
int TimeReply(const uint8_t* data, size_t size) {
  const std::optional<int64_t> time = HangUpInfoManager::ParseTimeReply(std::string(Text(data, size)));
  if (time) {
    constexpr int64_t honest = 1'798'000'000;
    eng::Prefs::DeleteAll();
    // Both stored times lie 600 s before the honest reply, so that reply alone would find ten
    // minutes elapsed.
    eng::Prefs::SetInt64(HangUpInfoManager::kServerKey, honest - 600);
    eng::Prefs::SetInt64(HangUpInfoManager::kLocalKey, honest - 600);
    HangUpInfoManager::ResetInstance();
    HangUpInfoManager& m = HangUpInfoManager::Instance();
    const HangUpData* row = m.GetHangUpData();
    const int64_t paid = int64_t(m.CollectAt(*time)) + m.CollectAt(honest);
    // Without a row there is no maxtime to compute a limit from, so only the start time is
    // checked.
    if (m.StartServerTime() > honest || (row && paid > 2 * int64_t(m.CalGold(row->maxtime)))) {
      std::fprintf(stderr, "time reply %lld: start %lld after the honest reply, %lld paid\n", (long long)*time,
                   (long long)m.StartServerTime(), (long long)paid);
      // Ends the process, so a broken rule counts as a crash for a fuzzer and for the corpus
      // replay alike.
      std::abort();
    }
    HangUpInfoManager::ResetInstance();
    eng::Prefs::DeleteAll();
  }
  eng::Log::ClearCapture();
  return 0;
}

}  // namespace

// Built on the first call and unchanged afterwards, so pointers from Find stay valid.
const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"level_file", LevelFile},
      {"design_tables", DesignTables},
      {"stored_lists", StoredLists},
      {"json_helpers", JsonHelpers},
      {"time_reply", TimeReply},
  };
  return targets;
}

// Compares the text of the names and returns null for an unknown one.
const Target* Find(const std::string& name) {
  for (const Target& t : Targets())
    if (name == t.name) return &t;
  return nullptr;
}

void Prepare() {
  eng::Log::SetEcho(false);
  // In memory, so the DeleteAll calls in the entries cannot wipe a store on disk.
  eng::Prefs::OpenInMemory();
}

}  // namespace fuzzing
