/*
 * Turns comma-separated texts into static collections shared by every FightTables object, then
 * answers the fight's lookups from them. Awake and LoadDefaultTables load the texts of tables
 * still empty and hand them to ReadTables, which runs one reader per table. A reader cuts the text
 * into lines with Rows, takes typed cells through RowReader and stores a row once its checks have
 * passed. Holding rows is what marks a table as read, so a later Awake does not load it again. A
 * lookup made before loading finds empty tables; GetBBAttack then answers with a plain shot.
 */
#include "core/fight_tables.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/log.h"
#include "core/fault_notice.h"
#include "core/text_asset.h"
#include "core/texts.h"

// [SECTION] Cells and lines   [SECTION] Tables   [SECTION] Lookups

namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] Cells and lines
// ---------------------------------------------------------------------------------------------
std::string_view Trim(std::string_view s) {
  // The carriage return must be in the set: lines are cut at the line feed alone, so "\r\n"
  // endings leave a '\r' on each line's last cell.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b", so later columns hold their positions. The
// pieces are views into `s` and must not outlive its text.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    if (at == std::string_view::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// The rows of a table: every line after `skip` header lines. The piece after the final line
// feed is a row only when it holds something (a last row without its line feed is kept).
std::vector<std::string_view> Rows(std::string_view text, size_t skip) {
  std::vector<std::string_view> lines = Split(text, '\n');
  // Example with skip 1: "h\n1\n2\n" splits into h, 1, 2 and an empty piece; the empty piece goes
  // here and rows 1 and 2 are returned. Other blank lines stay, so a row's index still gives its
  // line number.
  if (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
  if (lines.size() <= skip) return {};
  return {lines.begin() + std::ptrdiff_t(skip), lines.end()};
}

// Succeeds only when the number fills the whole trimmed cell: " 12 " gives 12, while "12x", "1.5"
// read as an int, and a value too large for T all fail.
template <class T>
bool ParseNumber(std::string_view cell, T& out) {
  cell = Trim(cell);
  if (cell.empty()) return false;
  // std::from_chars accepts a leading minus but no plus, so the plus is dropped first.
  if (cell.front() == '+') cell.remove_prefix(1);
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), out);
  return ec == std::errc() && end == cell.data() + cell.size();
}

// One row being read: a bad cell is logged with the table's name, the row's line and the
// column's position and header name, and the caller skips the row.
class RowReader {
 public:
  // The header is held by reference and the cells are views, so the header vector and the table
  // text must both outlive the reader. `line` counts from 0; Fail adds 1 for the log.
  RowReader(std::string_view table, const std::vector<std::string_view>& header, size_t line, std::string_view row)
      : table_(table), header_(header), line_(line), cells_(Split(row, ',')) {}
  size_t size() const { return cells_.size(); }
  template <class T>
  bool Number(size_t col, T& out) {
    if (col >= cells_.size()) return Fail(Column(col) + " is missing");
    if (!ParseNumber(cells_[col], out))
      return Fail(Column(col) + " \"" + std::string(Trim(cells_[col])) + "\" is not a number");
    return true;
  }
  bool Text(size_t col, std::string& out) {
    if (col >= cells_.size()) return Fail(Column(col) + " is missing");
    out = std::string(Trim(cells_[col]));
    return true;
  }
  // The result is false in every case, so a caller can log and mark its row bad in one expression,
  // as in `good = r.Fail(...)`.
  bool Fail(const std::string& why) {
    eng::Log::Error("table " + std::string(table_) + ": line " + std::to_string(line_ + 1) + ": " + why +
                    "; the row is skipped");
    return false;
  }

 private:
  std::string Column(size_t col) const {
    std::string out = "column " + std::to_string(col + 1);
    if (col < header_.size()) out += " (" + std::string(Trim(header_[col])) + ")";
    return out;
  }
  std::string_view table_;
  const std::vector<std::string_view>& header_;
  size_t line_;
  std::vector<std::string_view> cells_;
};

// The header's names, for naming the column of a bad cell.
std::vector<std::string_view> HeaderOf(std::string_view text) {
  const size_t end = text.find('\n');
  return Split(text.substr(0, end), ',');
}

bool Blank(std::string_view row) { return Trim(row).empty(); }

constexpr std::string_view kMonsterHPTable = "monster hit points";
constexpr std::string_view kCheckpointTable = "level checkpoints";
constexpr std::string_view kRewardTable = "level rewards";
constexpr std::string_view kWeaponTable = "weapons";
constexpr std::string_view kVersionList = "version list";

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Tables
// ---------------------------------------------------------------------------------------------
void FightTables::Awake() {
  // A table already filled yields nullopt, so its asset is not loaded again when another component
  // wakes.
  const auto load = [](const std::string& path, bool needed) -> std::optional<std::string> {
    if (!needed) return std::nullopt;
    return core::textasset::LoadTextAsset(path);
  };
  ReadTables(load(monsterHPTxt, MonsterHPTxtDictionary.empty()), load(levelcheckpoint, LevelcheckpointList.empty()),
             load(levelRewardCsv, levelRewardRows.empty()), load(role_BB_AttLv, ReadBBAttackDictionary.empty()));
}

bool FightTables::ReadTables(const std::optional<std::string>& monsterHP,
                                const std::optional<std::string>& checkpoints,
                                const std::optional<std::string>& rewards,
                                const std::optional<std::string>& weapons) {
  // every table is read even when an earlier one has bad rows: one bad cell costs its row only
  bool ok = true;
  // The order of the tests matters: `*text` is reached only when a text exists, and the reader
  // runs only for a table that was empty. Readers return true when they skipped no row.
  const auto read = [&ok](const std::optional<std::string>& text, bool needed, bool (*reader)(std::string_view),
                          std::string_view table) {
    if (!text || !needed || reader(*text)) return;
    ok = false;
    core::faults::Report("table " + std::string(table) + " has bad rows; they were skipped and the rest was read",
                         core::text::Format("notice.table_damaged", {std::string(table)}));
  };
  read(monsterHP, MonsterHPTxtDictionary.empty(), &ReadMonsterHP, kMonsterHPTable);
  read(checkpoints, LevelcheckpointList.empty(), &ReadCheckpoints, kCheckpointTable);
  read(rewards, levelRewardRows.empty(), &ReadRewards, kRewardTable);
  read(weapons, ReadBBAttackDictionary.empty(), &ReadWeapons, kWeaponTable);
  // a table read and found without rows leaves the fight unplayable or unpaid: say so, also
  // when its only rows were bad
  const auto empty = [](const std::optional<std::string>& text, bool none, std::string_view table) {
    // A nullopt text raises no notice here. A table whose only rows were bad gets this report as
    // well as the one for damaged rows.
    if (text && none)
      core::faults::Report("table " + std::string(table) + " has no rows; the fight cannot be played as designed without it",
                     core::text::Format("notice.table_empty", {std::string(table)}));
  };
  empty(monsterHP, MonsterHPTxtDictionary.empty(), kMonsterHPTable);
  empty(checkpoints, LevelcheckpointList.empty(), kCheckpointTable);
  empty(rewards, levelRewardRows.empty(), kRewardTable);
  empty(weapons, ReadBBAttackDictionary.empty(), kWeaponTable);
  return ok;
}

bool FightTables::LoadDefaultTables() {
  // Built just for the default paths in its field initialisers; Awake is not called on it.
  const FightTables defaults;
  const auto load = [](const std::string& path, bool needed) -> std::optional<std::string> {
    if (!needed) return std::nullopt;
    return core::textasset::LoadTextAsset(path);
  };
  return ReadTables(load(defaults.monsterHPTxt, MonsterHPTxtDictionary.empty()),
                    load(defaults.levelcheckpoint, LevelcheckpointList.empty()),
                    load(defaults.levelRewardCsv, levelRewardRows.empty()),
                    load(defaults.role_BB_AttLv, ReadBBAttackDictionary.empty()));
}

void FightTables::ClearTables() {
  MonsterHPTxtDictionary.clear();
  LevelcheckpointList.clear();
  levelRewardRows.clear();
  ReadBBAttackDictionary.clear();
  ReadVersionDictionary.clear();
}

// Column 0 is the level and column k holds the hit points of kind k: the row "3,100,250" makes
// GetMonsterHP(3, 2) return 250. Rows may differ in their number of kinds.
bool FightTables::ReadMonsterHP(std::string_view text) {
  const auto header = HeaderOf(text);
  const auto rows = Rows(text, 1);
  bool clean = true;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (Blank(rows[i])) continue;
    RowReader r(kMonsterHPTable, header, i + 1, rows[i]);
    int level = 0;
    bool good = r.Number(0, level);
    std::map<int, MonsterHpRow> kinds;
    // Stops at the first bad cell, so a row logs one error. The empty cell after a trailing comma
    // counts as bad and costs the whole row.
    for (size_t k = 1; good && k < r.size(); ++k) {
      MonsterHpRow rec;
      rec.id = int(k);
      rec.level = level;
      good = r.Number(k, rec.hp);
      kinds[rec.id] = rec;
    }
    if (good && MonsterHPTxtDictionary.count(level)) good = r.Fail("level " + std::to_string(level) + " occurs twice");
    if (!good) {
      clean = false;
      continue;
    }
    // `kinds` was filled apart from the map, so a row that failed midway leaves no partial level
    // behind.
    MonsterHPTxtDictionary[level] = std::move(kinds);
  }
  return clean;
}

bool FightTables::ReadCheckpoints(std::string_view text) {
  const auto header = HeaderOf(text);
  const auto rows = Rows(text, 1);
  bool clean = true;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (Blank(rows[i])) continue;
    RowReader r(kCheckpointTable, header, i + 1, rows[i]);
    LevelCheckpointRow c;
    bool good = r.Number(0, c.LevelID) && r.Text(1, c.name) && r.Number(2, c.type) && r.Number(3, c.gold) &&
                r.Number(4, c.diamond) && r.Number(5, c.jiangli);
    if (good && LevelcheckpointList.count(c.LevelID))
      good = r.Fail("LevelID " + std::to_string(c.LevelID) + " occurs twice");
    if (!good) {
      clean = false;
      continue;
    }
    // The row is kept and `clean` stays true, so this correction is logged but raises no player
    // notice. The log uses i + 2 because rows[0] is the file's second line.
    if (c.gold < 0 || c.diamond < 0) {  // a reward never takes money away
      eng::Log::Error("table " + std::string(kCheckpointTable) + ": line " + std::to_string(i + 2) +
                      ": a negative gold or diamond reward is read as 0");
      c.gold = std::max(c.gold, 0);
      c.diamond = std::max(c.diamond, 0);
    }
    LevelcheckpointList[c.LevelID] = std::move(c);
  }
  return clean;
}

// Ids may repeat here: rows sharing one form a reward group, which GetLevelRewardRows gathers, so
// there is no test for a key that occurs twice.
bool FightTables::ReadRewards(std::string_view text) {
  const auto header = HeaderOf(text);
  const auto rows = Rows(text, 1);
  bool clean = true;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (Blank(rows[i])) continue;
    RowReader r(kRewardTable, header, i + 1, rows[i]);
    LevelRewardRow w;
    if (!(r.Number(0, w.id) && r.Text(1, w.miaoshu) && r.Text(2, w.name) && r.Number(3, w.type) &&
          r.Number(4, w.heroID) && r.Number(5, w.count) && r.Number(6, w.probability))) {
      clean = false;
      continue;
    }
    // The icon column is optional; a row of seven cells is complete and leaves `icon` empty.
    if (r.size() > 7) r.Text(7, w.icon);
    if (w.count < 0) {  // a reward never takes anything away
      eng::Log::Error("table " + std::string(kRewardTable) + ": line " + std::to_string(i + 2) +
                      ": a negative count is read as 0");
      w.count = 0;
    }
    levelRewardRows.push_back(std::move(w));
  }
  return clean;
}

// Rows are grouped into one entry per weapon kind, keyed by the row's id column, whatever the
// order of the rows and however the ids are numbered.
bool FightTables::ReadWeapons(std::string_view text) {
  const auto header = HeaderOf(text);
  const auto rows = Rows(text, 1);
  bool clean = true;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (Blank(rows[i])) continue;
    RowReader r(kWeaponTable, header, i + 1, rows[i]);
    int id = 0;
    WeaponLevelStats row;
    bool good = r.Number(0, id) && r.Text(1, row.name) && r.Number(2, row.level) && r.Number(3, row.attPoint) &&
                r.Number(4, row.attSpeed) && r.Number(5, row.shotRange) && r.Number(6, row.aoe) &&
                r.Number(7, row.attCount);
    // Uniqueness is per pair: id 4 at levels 1 and 2 makes one kind with two entries, while a
    // second row for id 4, level 2 is refused.
    if (good) {
      const auto kind = ReadBBAttackDictionary.find(id);
      if (kind != ReadBBAttackDictionary.end() && kind->second.levelToatt.count(row.level))
        good = r.Fail("level " + std::to_string(row.level) + " of weapon " + std::to_string(id) + " occurs twice");
    }
    if (!good) {
      clean = false;
      continue;
    }
    // The entry is created only for an accepted row, so the dictionary stays empty while no row is
    // good. GetBBAttack's plain shot depends on that.
    WeaponStats& group = ReadBBAttackDictionary[id];
    group.id = id;
    group.levelToatt[row.level] = std::move(row);
  }
  return clean;
}

// Has no header line and no test for an empty collection: repeated calls add to the list, and a
// version already held keeps its first entry.
void FightTables::ReadVersion(std::string_view text) {
  // Static, so it outlasts each RowReader that refers to it; being empty, it leaves errors with
  // the column's number alone.
  static const std::vector<std::string_view> kNoHeader;
  const auto rows = Rows(text, 0);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (Blank(rows[i])) continue;
    RowReader r(kVersionList, kNoHeader, i, rows[i]);
    VersionEntry v;
    if (!r.Text(0, v.version) || !r.Number(1, v.type)) continue;
    if (ReadVersionDictionary.count(v.version)) {
      r.Fail("version " + v.version + " occurs twice");
      continue;
    }
    ReadVersionDictionary[v.version] = std::move(v);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Lookups
// ---------------------------------------------------------------------------------------------
WeaponLevelStats FightTables::GetBBAttack(int id, int level) {
  // without any weapon rows every companion still fires a plain shot, so a level can be won
  if (ReadBBAttackDictionary.empty()) return WeaponLevelStats{level, "", 1, 0.5f, 2.6f, 100, 0};
  // From here on the table has rows, so an unknown kind or level gives a record of zeros, not the
  // plain shot.
  auto kind = ReadBBAttackDictionary.find(id);
  if (kind == ReadBBAttackDictionary.end()) return {};
  auto row = kind->second.levelToatt.find(level);
  if (row == kind->second.levelToatt.end()) return {};
  return row->second;
}

// Uses find because operator[] would insert the missing level and make an empty table look as if
// it had been read.
MonsterHpRow FightTables::GetMonsterHP(int level, int id) {
  auto lv = MonsterHPTxtDictionary.find(level);
  if (lv == MonsterHPTxtDictionary.end()) return {};
  auto kind = lv->second.find(id);
  if (kind == lv->second.end()) return {};
  return kind->second;
}

// Returning nullopt lets a caller tell a level without a row from a row whose rewards are all 0.
std::optional<LevelCheckpointRow> FightTables::GetLevelcheckpoint(int level) {
  auto it = LevelcheckpointList.find(level);
  if (it == LevelcheckpointList.end()) return std::nullopt;
  return it->second;
}

// Keeps the rows in file order; an id without rows gives an empty vector.
std::vector<LevelRewardRow> FightTables::GetLevelRewardRows(int id) {
  std::vector<LevelRewardRow> out;
  for (const auto& r : levelRewardRows)
    if (r.id == id) out.push_back(r);
  return out;
}

std::optional<VersionEntry> FightTables::GetVersion(const std::string& version) {
  auto it = ReadVersionDictionary.find(version);
  if (it == ReadVersionDictionary.end()) return std::nullopt;
  return it->second;
}
