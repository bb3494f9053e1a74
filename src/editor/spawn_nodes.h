// Spawn nodes of the level editor: a node (SpawnNode) groups placed monsters that share one
// set of spawn settings; the preset panel (SpawnNodePresets, rows SpawnNodeBadge) saves every node
// of the scene under a name in the preset file and loads or deletes presets; the wave import
// (WaveImport) copies one wave of any level into the scene as a node; the node settings box
// (SpawnNodeSettings) lets the designer edit the chosen node's (or single monster's) settings.
//
// Templates:
//   "Prefab/EditMap/Jiedian"        a node that pushes its settings to its monsters (AllEdit on)
//   "Prefab/EditMap/JiedianZhuRu"   the wave import's node (AllEdit off: entries keep their own)
//   "Prefab/EditMap/JiedianRow"     one row of the preset list
//
// [SECTION] SpawnNode   [SECTION] presets   [SECTION] wave import   [SECTION] settings box
#pragma once
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "editor/placement_tools.h"
#include "levels/level_data.h"

namespace eng {
class Button;
class InputField;
class RectTransform;
class Text;
}  // namespace eng
class MonsterHealth;

namespace editor {
inline constexpr const char* kSpawnNodeImportTemplate = "Prefab/EditMap/JiedianZhuRu";
inline constexpr const char* kPresetRowTemplate = "Prefab/EditMap/JiedianRow";
inline constexpr float kPresetRowHeight = 60;
// The preset file's presets. A missing file (before the first save) or an unreadable one reads
// as an empty list with an error; outside a development run there are none.
std::vector<SpawnNodePreset> ReadPresets(bool* malformed = nullptr);
// Writes the presets; an unreadable preset file is first kept aside as "<file>.broken".
bool SavePresets(const std::vector<SpawnNodePreset>& presets);
}  // namespace editor

// ---------------------------------------------------------------------------------------------
// [SECTION] SpawnNode
// ---------------------------------------------------------------------------------------------
class SpawnNode : public eng::Component {
 public:
  bool AllEdit = false;
  float WaitTimeS = 0;
  int CountS = 1;
  float RepeatCountTime = 0;
  int MonId = 0;
  int MonAi = 0;
  std::vector<eng::Ref<MonsterHealth>> monHPs;
  std::vector<eng::Vec2> MonsPos;

  void Awake() override;
  void Start() override;
  void Update02();
  void DesMEME();
  // Every node in the scene, in creation order.
  static std::vector<SpawnNode*> All();
};

// ---------------------------------------------------------------------------------------------
// [SECTION] presets
// ---------------------------------------------------------------------------------------------
class SpawnNodePresets : public eng::Component {
 public:
  std::string nodeTemplate = editor::kSpawnNodeTemplate;
  std::string row = editor::kPresetRowTemplate;
  eng::Ref<eng::RectTransform> presetList;  // the list container
  eng::Ref<eng::InputField> presetName;
  eng::Ref<eng::Button> savePresetsButton;
  static inline eng::Ref<SpawnNodePresets> _spawnNodePresets;

  void Awake() override;
  void Start() override;
  void ShowList();
  void Save();
  void Load(int n);    // 1-based
  void Delete(int n);  // 1-based
  int rows() const;

 private:
  bool Writable();
};

class SpawnNodeBadge : public eng::Component {
 public:
  eng::Ref<eng::Text> id, myTxt;
  eng::Ref<eng::Button> loadPresetButton, deletePresetButton;
  eng::Ref<SpawnNodePresets> ownerPresets;
  int number = 0;
  void Start() override;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] wave import
// ---------------------------------------------------------------------------------------------
class WaveImport : public eng::Component {
 public:
  std::string nodeTemplate = editor::kSpawnNodeImportTemplate;
  eng::Ref<eng::InputField> level, bo;
  eng::Ref<eng::Button> importButton;
  void Start() override;
  void Import();
};

// ---------------------------------------------------------------------------------------------
// [SECTION] settings box
// ---------------------------------------------------------------------------------------------
// The chosen node (or single monster) and its spawn settings: delay, copies, copy interval.
class SpawnNodeSettings : public eng::Component {
 public:
  eng::Ref<eng::Text> title;
  eng::Ref<eng::InputField> waitTime, count, repeatTime;
  eng::Ref<eng::Button> prev, next, apply;
  static inline eng::Ref<SpawnNodeSettings> _settings;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  // Chooses a node, or a monster (its node when it has one).
  void Select(SpawnNode* node);
  void SelectMonster(eng::GameObject* monster);
  void Step(int delta);
  void Apply();
  SpawnNode* node() const { return node_.get(); }
  eng::GameObject* monster() const { return monster_.get(); }

 private:
  void Fill();
  std::string Title() const;
  eng::Ref<SpawnNode> node_;
  eng::Ref<eng::GameObject> monster_;
  std::string shown_;
};
