/*
 * Finds, reads and writes level and preset files. A development run works on plain files below
 * DataFolder, and the Save methods refuse outside it; otherwise levels come from the engine's
 * resources, named without an extension. Both routes end in the parsers of level_data, so
 * malformed text gives nullopt either way. LastLevel and LevelEntryExists look at the folder in
 * both kinds of run.
 */
#include "levels/level_json.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/run_options.h"
#include "engine/files.h"
#include "engine/log.h"
#include "core/text_asset.h"
#include "engine/resources.h"

namespace fs = std::filesystem;

namespace {
std::string g_folder;  // set by tools and tests; empty: the engine's data folder
}

bool LevelJson::DevRun() { return core::game::Options().dev; }

void LevelJson::SetDataFolder(std::string folder) { g_folder = std::move(folder); }

// Looked up on each call, so SetDataFolder takes effect at once, and an empty folder name restores
// the engine's own.
std::string LevelJson::DataFolder() {
  if (!g_folder.empty()) return g_folder;
  return eng::Resources::DataRoot();
}

std::string LevelJson::LevelPath(int lv) { return DataFolder() + "/Datas/Lv" + std::to_string(lv) + ".txt"; }
std::string LevelJson::OldLevelPath(int lv) { return DataFolder() + "/Datas/old/Lv" + std::to_string(lv) + ".txt"; }
std::string LevelJson::NewLevelPath(int lv) { return DataFolder() + "/Datas/new/Lv" + std::to_string(lv) + ".txt"; }
std::string LevelJson::SpawnNodePresetsPath() { return DataFolder() + "/Datas/jiedian/jiedianS.txt"; }

std::optional<std::string> LevelJson::ReadFile(const std::string& path) { return eng::Files::ReadAll(path); }

bool LevelJson::WriteFileAtomic(const std::string& path, const std::string& text) {
  return eng::Files::WriteAtomic(path, text);
}

// A missing level and a malformed one both give nullopt, so the result alone does not tell them
// apart.
std::optional<LevelFileData> LevelJson::GetLevelData(int Level) {
  if (DevRun()) {
    const std::string path = LevelPath(Level);
    auto text = ReadFile(path);
    if (!text) return std::nullopt;
    return levels::LevelFromJson(*text, path);
  }
  // the level after the last shipped one is a normal question, not a load error
  const std::string res = "Datas/Lv" + std::to_string(Level);
  if (!eng::Resources::Exists(res)) return std::nullopt;
  auto text = core::textasset::LoadTextAsset(res);
  if (!text) return std::nullopt;
  return levels::LevelFromJson(*text, res);
}

bool LevelJson::SaveLevelData(const LevelFileData& Level) {
  if (!DevRun()) return false;
  // The record's own lv picks the file, so changing lv before saving writes another level's file.
  return WriteFileAtomic(LevelPath(Level.lv), levels::ToJson(Level));
}

bool LevelJson::IsExistLevelData(int lv) {
  std::error_code ec;
  return DevRun() && fs::is_regular_file(LevelPath(lv), ec);
}

bool LevelJson::IsExistLevelData02(int lv) {
  std::error_code ec;
  return DevRun() && fs::is_regular_file(OldLevelPath(lv), ec);
}

std::optional<std::vector<SpawnNodePreset>> LevelJson::GetSpawnNodePresets() {
  if (!DevRun()) return std::nullopt;
  const std::string path = SpawnNodePresetsPath();
  auto text = ReadFile(path);
  // No file yet means an empty list; nullopt is kept for a run that is not in development and for
  // malformed text.
  if (!text) return std::vector<SpawnNodePreset>{};
  return levels::PresetsFromJson(*text, path);
}

bool LevelJson::SaveSpawnNodePresets(const std::vector<SpawnNodePreset>& presets) {
  if (!DevRun()) return false;
  return WriteFileAtomic(SpawnNodePresetsPath(), levels::ToJson(presets));
}

std::optional<LevelFileData> LevelJson::GetLevelData02(int Level) {
  if (DevRun()) {
    const std::string path = NewLevelPath(Level);
    auto text = ReadFile(path);
    if (!text) return std::nullopt;
    return levels::LevelFromJson(*text, path);
  }
  const std::string res = "Datas/new/Lv" + std::to_string(Level);
  if (!eng::Resources::Exists(res)) return std::nullopt;
  auto text = core::textasset::LoadTextAsset(res);
  if (!text) return std::nullopt;
  return levels::LevelFromJson(*text, res);
}

bool LevelJson::SaveLevelData02(const LevelFileData& Level) {
  if (!DevRun()) return false;
  return WriteFileAtomic(NewLevelPath(Level.lv), levels::ToJson(Level));
}

namespace {
constexpr const char* kLevelExtensions[] = {".txt", ".json", ".csv"};
// n of a name "Lv<n>.txt" (or .json, .csv), or 0.
int LevelNumberOf(const std::string& name) {
  if (name.size() < 7 || name.compare(0, 2, "Lv") != 0) return 0;
  const size_t dot = name.find('.');
  // A dot at index 11 at most leaves nine digits, and 999999999 still fits an int.
  if (dot == std::string::npos || dot == 2 || dot > 11) return 0;
  bool known = false;
  // Compares everything from the first dot, so Lv3.bak.txt is no level.
  for (const char* ext : kLevelExtensions) known = known || name.compare(dot, std::string::npos, ext) == 0;
  if (!known) return 0;
  int n = 0;
  for (size_t i = 2; i < dot; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}
}  // namespace

bool LevelJson::LevelEntryExists(int lv) {
  const std::string base = DataFolder() + "/Datas/Lv" + std::to_string(lv);
  for (const char* ext : kLevelExtensions) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as an
    // entry, as does a directory.
    if (fs::exists(fs::symlink_status(base + ext, ec))) return true;
  }
  return false;
}

// Gives the highest number found, not a count: Lv1.txt, Lv12.json and notes.txt give 12. With no
// folder or no level names it is 0, and an error midway keeps the highest seen so far.
int LevelJson::LastLevel() {
  std::error_code ec;
  fs::directory_iterator it(DataFolder() + "/Datas", ec), end;
  int last = 0;
  // a level folder holds a few hundred entries; a runaway one is not walked to its end
  for (int seen = 0; !ec && it != end && seen < 100000; it.increment(ec), ++seen)
    last = std::max(last, LevelNumberOf(it->path().filename().string()));
  return last;
}

bool LevelJson::LevelExists(int lv) {
  // Only .txt counts here, the one form GetLevelData reads in a development run.
  if (DevRun()) return IsExistLevelData(lv);
  return eng::Resources::Exists("Datas/Lv" + std::to_string(lv));
}
