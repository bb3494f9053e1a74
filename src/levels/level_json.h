// The store of level files and of the level editor's spawn-node presets.
//
// In a development run (--dev) the texts are ordinary files under the data folder and can be
// written: "Datas/Lv<n>.txt", "Datas/jiedian/jiedianS.txt", and the migration folders
// "Datas/old/" and "Datas/new/". Otherwise levels are read-only resources "Datas/Lv<n>" and
// the editor's files do not exist. Every write replaces its file atomically (a temporary file
// is written, flushed and renamed over the old one), so a crash never leaves half a level.
// No state is kept between calls: every read gives a fresh record.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "levels/level_data.h"

class LevelJson {
 public:
  // The level of that number, or nullopt when there is no text for it or the text is
  // malformed (logged as an error naming the file).
  static std::optional<LevelFileData> GetLevelData(int Level);
  // Writes the record to the file of its own `lv`. Only in a development run; returns whether
  // the file was written (a failed write is logged).
  static bool SaveLevelData(const LevelFileData& Level);
  static bool IsExistLevelData(int lv);    // the level file exists (development runs only)
  static bool IsExistLevelData02(int lv);  // the level exists in the "old" folder
  // The migration's "new" folder: read (a file in a development run, else the resource
  // "Datas/new/Lv<n>") and write (development runs only; the record's own `lv` names the file).
  static std::optional<LevelFileData> GetLevelData02(int Level);
  static bool SaveLevelData02(const LevelFileData& Level);
  // Whether level lv can be read: its file in a development run, its resource otherwise.
  static bool LevelExists(int lv);
  // Whether the level folder has anything named for level lv ("Lv<n>.txt", ".json" or ".csv":
  // a file, a folder, a link, readable or not).
  static bool LevelEntryExists(int lv);
  // The highest level number anything in the level folder is named for (0: none). A player
  // whose level is beyond it has passed every level there is.
  static int LastLevel();
  // The editor's presets. In a development run a missing preset file reads as an empty list
  // (the editor creates it with its first save); otherwise nullopt.
  static std::optional<std::vector<SpawnNodePreset>> GetSpawnNodePresets();
  static bool SaveSpawnNodePresets(const std::vector<SpawnNodePreset>& presets);

  // Files of a development run.
  static bool DevRun();
  static std::string DataFolder();
  static std::string LevelPath(int lv);
  static std::string OldLevelPath(int lv);
  static std::string NewLevelPath(int lv);
  static std::string SpawnNodePresetsPath();
  // The folder a development run uses instead of the engine's data folder (tools and tests;
  // empty: the engine's data folder).
  static void SetDataFolder(std::string folder);

  // Replaces the file at `path` with `text` atomically, creating its folder. Logs and returns
  // false on failure; the old file is then untouched.
  static bool WriteFileAtomic(const std::string& path, const std::string& text);
  static std::optional<std::string> ReadFile(const std::string& path);
};
