// The records of a level file and of the spawn-node preset file, and their JSON text form.
//
// A level file is one JSON object whose members are the fields of `LevelFileData` in field
// order; integers are written as JSON integers and floats as JSON numbers (shortest form that
// reads back to the same float). Reading is tolerant: any white space, numbers with or without
// a fraction for any numeric field, escaped or plain non-ASCII text, members in any order,
// unknown members ignored and absent members left at their defaults. A member of the wrong
// JSON type makes the text malformed.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One spawn entry of a level: `repeatCount` copies of monster kind `MonID` at (x, y), the
// first `BirthTime` seconds after the start of wave `bo_ID`, one every `repeatCountTime`.
struct SpawnEntry {
  int bo_ID = 0;
  int MonID = 0;
  int MonAI = 0;
  float BirthTime = 0;
  float x = 0;
  float y = 0;
  int repeatCount = 0;
  float repeatCountTime = 0;
  bool operator==(const SpawnEntry&) const = default;
};

// One level: its number, background index, the editor's warning-wave number, the wait time of
// every wave (entry k-1 for wave k; its length is the number of waves) and every spawn entry.
struct LevelFileData {
  int lv = 0;
  int beijing = 0;
  int warningWave = 0;
  std::vector<float> lv_bo;
  std::vector<SpawnEntry> Mons;
  bool operator==(const LevelFileData&) const = default;
};

struct SpawnNodePoint {
  float x = 0;
  float y = 0;
  bool operator==(const SpawnNodePoint&) const = default;
};

// A spawn node of a preset: several points sharing one monster setting.
struct SpawnNodeState {
  int MonID = 0;
  int MonAI = 0;
  float BirthTime = 0;
  int repeatCount = 0;
  float repeatCountTime = 0;
  std::vector<SpawnNodePoint> MonsPosS;
  bool operator==(const SpawnNodeState&) const = default;
};

// A named spawn-node preset of the level editor.
struct SpawnNodePreset {
  std::string name;  // "没有名字" when the designer typed none
  std::vector<SpawnNodeState> nodeStates;
  bool operator==(const SpawnNodePreset&) const = default;
};

namespace levels {

// Compact JSON text of a level or of the preset list.
std::string ToJson(const LevelFileData& level);
std::string ToJson(const std::vector<SpawnNodePreset>& presets);

// Parses a text; on malformed text logs an error naming `source` and gives nullopt.
std::optional<LevelFileData> LevelFromJson(std::string_view text, std::string_view source);
std::optional<std::vector<SpawnNodePreset>> PresetsFromJson(std::string_view text, std::string_view source);

}  // namespace levels
