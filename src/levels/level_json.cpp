#include "levels/level_json.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "core/run_options.h"
#include "engine/log.h"
#include "core/text_asset.h"
#include "engine/resources.h"

namespace fs = std::filesystem;

namespace {
std::string g_folder;  // set by tools and tests; empty: the engine's data folder
}

bool LevelJson::DevRun() { return game::Options().dev; }

void LevelJson::SetDataFolder(std::string folder) { g_folder = std::move(folder); }

std::string LevelJson::DataFolder() {
  if (!g_folder.empty()) return g_folder;
  return eng::Resources::DataRoot();
}

std::string LevelJson::LevelPath(int lv) { return DataFolder() + "/Datas/Lv" + std::to_string(lv) + ".txt"; }
std::string LevelJson::OldLevelPath(int lv) { return DataFolder() + "/Datas/old/Lv" + std::to_string(lv) + ".txt"; }
std::string LevelJson::NewLevelPath(int lv) { return DataFolder() + "/Datas/new/Lv" + std::to_string(lv) + ".txt"; }
std::string LevelJson::JiedianPath() { return DataFolder() + "/Datas/jiedian/jiedianS.txt"; }

std::optional<std::string> LevelJson::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool LevelJson::WriteFileAtomic(const std::string& path, const std::string& text) {
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    eng::Log::Error("关卡文件写入失败 " + path);
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) {
    fs::rename(tmp, target, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(tmp, ec);
    eng::Log::Error("关卡文件写入失败 " + path);
  }
  return ok;
}

std::optional<VexLevelData> LevelJson::GetLevelData(int Level) {
  if (DevRun()) {
    const std::string path = LevelPath(Level);
    auto text = ReadFile(path);
    if (!text) return std::nullopt;
    return levels::LevelFromJson(*text, path);
  }
  // the level after the last shipped one is a normal question, not a load error
  const std::string res = "Datas/Lv" + std::to_string(Level);
  if (!eng::Resources::Exists(res)) return std::nullopt;
  auto text = levels::LoadTextAsset(res);
  if (!text) return std::nullopt;
  return levels::LevelFromJson(*text, res);
}

bool LevelJson::SaveLevelData(const VexLevelData& Level) {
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

std::optional<std::vector<JiedianList>> LevelJson::GetJiedianData() {
  if (!DevRun()) return std::nullopt;
  const std::string path = JiedianPath();
  auto text = ReadFile(path);
  if (!text) return std::vector<JiedianList>{};
  return levels::PresetsFromJson(*text, path);
}

bool LevelJson::SaveJiedianData(const std::vector<JiedianList>& presets) {
  if (!DevRun()) return false;
  return WriteFileAtomic(JiedianPath(), levels::ToJson(presets));
}
