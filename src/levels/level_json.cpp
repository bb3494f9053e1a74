#include "levels/level_json.h"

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

bool LevelJson::LevelExists(int lv) {
  if (DevRun()) return IsExistLevelData(lv);
  return eng::Resources::Exists("Datas/Lv" + std::to_string(lv));
}
