// The levels' share of the fight scene: the table reader, the background holder, the fight
// camera with its follow camera, the level runner, the backgrounds and the spawn warning.
//
// Templates:
//   "Prefab/Levels/Background0" .. "Background2"   the three grounds (`CameraBounds` each)
//   "Prefab/Levels/SpawnWarning"                    the warning shown where a monster will come
// Scene objects:
//   "txt_controller"          the fight's tables
//   "===GameBackground==="    the current background's parent
//   "Main Camera"             the fight camera (`FightCamera`, tag "MainCamera")
//   "CMvcam1"                 the follow camera (`LeaderCamera`)
//   "NormalGameLevel"         the level runner
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace levels {

inline constexpr int kBackgroundCount = 3;
// The backgrounds' templates are this prefix and their index, 0 to kBackgroundCount - 1
// ("Prefab/Levels/Background0"); BackgroundTemplate builds the path.
inline constexpr const char* kBackgroundTemplatePrefix = "Prefab/Levels/Background";
inline constexpr const char* kSpawnWarning = "Prefab/Levels/SpawnWarning";
std::string BackgroundTemplate(int index);

// Registers the backgrounds and the spawn warning.
void RegisterTemplates();
void RegisterBackgrounds();  // backgrounds.cpp

// Scene parts, in this order, after the containers and the leader exist.
void BuildTables();
void BuildBackgroundHolder();
void BuildFightCamera();
void BuildLevelRunner();
// Until the main screen drives the flow: start the current level at once.
void StartLevelDirectly();

// "level", "wave", "waves", "in_level", "monsters".
void FillReport(nlohmann::ordered_json& report);

}  // namespace levels
