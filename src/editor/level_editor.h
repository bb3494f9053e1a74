// LevelEditor: the level editor's main panel. The designer loads or creates a level, picks its
// background, loads or creates a wave, places monsters (placement_tools.h, spawn_nodes.h) and
// saves the wave back into the level file. Every step writes its log line, which the panel's
// log strip also shows.
//
// Guarantees:
// - A typed level number only ever names the level file "Datas/Lv<n>.txt" of the data folder:
//   inputs are read as whole numbers, anything else is refused with a log line.
// - Outside a development run the panel is read-only: levels load and show, every write is
//   refused with kReadOnlyNotice.
// - A save that fails is logged as an error, never reported as saved.
//
// [SECTION] LevelEditor   [SECTION] log strip
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "editor/editor_notices.h"
#include "editor/number_inputs.h"
#include "levels/level_data.h"

namespace eng {
class Button;
class InputField;
class Text;
}  // namespace eng
class UnsavedWarning;

namespace editor {
inline constexpr int kHighestLevelScanned = 500;
inline constexpr const char* kBackgroundParent = "===black===";
// A new wave's wait when none is typed: what the shipped levels wait, well inside the runner's
// bound on a wave's wait.
inline constexpr float kDefaultWaveWait = 20.f;
}  // namespace editor

// ---------------------------------------------------------------------------------------------
// [SECTION] LevelEditor
// ---------------------------------------------------------------------------------------------
class LevelEditor : public eng::Component {
 public:
  std::vector<std::string> Mons;         // monster templates by kind (kind k at k-1)
  std::vector<std::string> BackGroundS;  // background templates by index
  std::optional<LevelFileData> levelData;
  int selectLevel = 0;
  int selectBO = 0;
  eng::Ref<eng::GameObject> nowBackGround;
  eng::Ref<UnsavedWarning> toSaveClass;

  static inline int nowMaxLevel = 0;
  static inline int beijing = 1;
  static inline eng::Ref<LevelEditor> _sysEditor;

  // texts
  eng::Ref<eng::Text> maxLevel, nowLevel, nowleve2, maxBO, nowBO, nowbo2, warningWave, inputTime;
  // inputs
  eng::Ref<eng::InputField> inputLevel, inputBo, inputTxtTime, inputWarning;
  // buttons
  eng::Ref<eng::Button> readGuanka, readBO, saveBo, delBo, testThisLevel, BackGround0, BackGround1, BackGround2;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ReadMaxLevel();
  void ReadGuanka();
  void GreateAnewLevel();
  void ReadBOButton();
  void LoadMonBo();
  void SaveBoButton();
  void DelBoButton();
  void TestThisLevel();
  void OverloadBackground(int k);
  void OverloadBackground_0() { OverloadBackground(0); }
  void OverloadBackground_1() { OverloadBackground(1); }
  void OverloadBackground_2() { OverloadBackground(2); }

  // Destroys every placed monster and empties the placed list (editor/placed_monsters.h).
  static void ClearPlacedMonsters();
  // The live placed monsters, in placement order.
  static std::vector<eng::GameObject*> PlacedMonsters();

 private:
  void Clear();
  void ShowLevel(int n);
  // Shows the level in levelData (read from its file or new and not yet saved).
  void ShowLevelData();
  void ShowBackground(int k);
  bool Writable();
  void HideWarning();
};

// ---------------------------------------------------------------------------------------------
// [SECTION] log strip
// ---------------------------------------------------------------------------------------------
// Shows the last lines logged since the panel opened (errors in red), so a designer sees them
// without a terminal.
class EditorLogStrip : public eng::Component {
 public:
  eng::Ref<eng::Text> text;
  int lines = 5;
  void Awake() override;
  void LateUpdate() override;

 private:
  size_t from_ = 0, seen_ = 0;
};
