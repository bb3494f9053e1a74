// The level editor's placement tools: the monster-kind bar (MonsterKindBar), the shape bar
// (FormationEditor), the click area over the scene (ClickBackground), the edit badge on each
// placed monster (MonsterBadgeRemover), the change watcher (SpawnSettingsWatcher) and the unsaved-changes warning
// (UnsavedWarning).
//
// Guarantees:
// - Placed monsters stand still: their movement and the boss's attacks are off, and their
//   colliders stay off in the editor scene.
// - One placement puts at most kMaxPlacement monsters down; a shape asking for more (or a ring
//   with a step of 0 degrees or less) places none and logs why.
// - Keys act only while no text field has the keyboard.
//
// Templates:
//   "Prefab/EditMap/EditMonCanvas"   the edit badge (its first image carries MonsterBadgeRemover)
//   "Prefab/EditMap/RingGuide"       the ring guide: a child sprite 1 unit along local x
//
// [SECTION] shapes   [SECTION] placing   [SECTION] components
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace eng {
class Button;
class Image;
class InputField;
class Text;
}  // namespace eng
class MonsterHealth;
class SpawnNode;
class MonsterBadgeRemover;
class MonsterKindBar;

namespace editor {
// the spawn node a shape's monsters are placed under (registered with the editor's templates)
inline constexpr const char* kSpawnNodeTemplate = "Prefab/EditMap/Jiedian";
inline constexpr const char* kEditMonCanvasTemplate = "Prefab/EditMap/EditMonCanvas";
inline constexpr const char* kRingGuideTemplate = "Prefab/EditMap/RingGuide";
inline constexpr int kMaxPlacement = 400;
inline constexpr float kBadgeRadius = 0.5f;  // at least this far round a monster (world units) takes its badge's events

// ---------------------------------------------------------------------------------------------
// [SECTION] shapes
// ---------------------------------------------------------------------------------------------
enum Shape { kSingle = 1, kRow = 2, kColumn = 3, kGrid = 4, kRing = 5 };

// The typed parameters of the shapes (already defaulted).
struct ShapeParams {
  int count = 5;
  float interval = 0.5f;
  int heng = 3;
  int shu = 3;
  float jiaodu = 30;
  float banjin = 3;
};

// Where a shape puts its monsters for a click at `at`, in placement order. The ring is given
// here in closed form (the placing itself turns the ring guide). Fails (nullopt-like: ok false)
// when the shape would place more than kMaxPlacement or the ring step is not positive.
struct ShapePoints {
  bool ok = true;
  bool node = false;  // the shape groups its monsters under a spawn node
  std::vector<eng::Vec2> points;
  std::string error;
};
ShapePoints PointsOf(int shape, const ShapeParams& p, eng::Vec2 at);

// ---------------------------------------------------------------------------------------------
// [SECTION] placing
// ---------------------------------------------------------------------------------------------
// Creates an editor monster of `kind` at `at` (under `parent` when given): its MonsterHealth kind set,
// standing still, with LeavePlacedList, SpawnSettingsWatcher and the edit badge, appended to the placed list.
// nullptr (logged) for a kind outside 1..8.
eng::GameObject* PlaceMonster(int kind, eng::Vec2 at, eng::Transform* parent = nullptr);
// Sets the spawn settings of a placed monster.
void SetSpawnSettings(eng::GameObject& monster, float waitTime, int count, float repeatTime);

// What placing asks of the spawn nodes above it, plugged in with the editor's templates
// (editor_ui.cpp); unplugged, a shape that wants a node places its monsters without one.
struct PlacementLinks {
  // A node just made from its template starts with every member editable; false when the
  // object is no node.
  static inline std::function<bool(eng::GameObject& node)> startNode;
  // The settings box takes the node just placed, else the monster.
  static inline std::function<void(eng::GameObject* node, eng::GameObject* monster)> select;
};
}  // namespace editor

// ---------------------------------------------------------------------------------------------
// [SECTION] components
// ---------------------------------------------------------------------------------------------
// The unsaved-changes warning.
class UnsavedWarning : public eng::Component {
 public:
  eng::Ref<eng::GameObject> myText;
  static inline eng::Ref<UnsavedWarning> _unsavedWarning;
  void Awake() override;
  void OnDestroy() override;
  void WarningStart();
  void WarningEnd();
  bool showing() const;
  static void Show();  // through the one instance, when there is one
};

// The monster-kind bar.
class MonsterKindBar : public eng::Component {
 public:
  std::vector<std::string> Mons;
  std::vector<eng::Ref<eng::Button>> b;  // b1 .. b8
  int nowXuanZhe = 1;
  eng::Ref<eng::Image> xuankuang;  // the selection frame
  static inline eng::Ref<MonsterKindBar> _editMonSpos;
  void Awake() override;
  void Start() override;
  void Choose(int kind);
};

// The shape bar.
class FormationEditor : public eng::Component {
 public:
  eng::Ref<eng::Button> Dange, Hang, lie, Zhenlie, Quan;
  eng::Ref<eng::InputField> count, interval, heng, shu, jiaodu, banjin;
  static inline int xuanzeID = 1;
  static inline eng::Ref<FormationEditor> _formationEditor;
  void Awake() override;
  void Start() override;
  void Update() override;
  void Choose(int shape);
  // The typed parameters, defaults for empty (or unreadable) fields.
  editor::ShapeParams Params() const;
};

// The click area over the scene: places the chosen shape, routes presses and drags on a
// monster to its badge, pans the view on a drag elsewhere and zooms with the wheel; holding Z
// undoes the last placement.
class ClickBackground : public eng::Component, public eng::PointerHandler {
 public:
  std::vector<eng::Ref<eng::GameObject>> linshimonst;  // the monsters of the last placement
  std::string ringGuide = editor::kRingGuideTemplate;
  std::string nodeTemplate;  // the spawn-node template
  eng::Ref<MonsterKindBar> editMonSpos;
  static inline eng::Ref<ClickBackground> _clickBackground;

  void Awake() override;
  void Update() override;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
  void OnPointerClick(eng::PointerEventData& e) override;
  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;
  void OnScroll(eng::PointerEventData& e) override;

  // A click on the background at a screen point (reference pixels).
  void ClickBack(eng::Vec2 screen);
  // Places the chosen shape at a world point.
  void Place(eng::Vec2 world);
  void Undo();

 private:
  MonsterBadgeRemover* BadgeAt(eng::Vec2 world) const;
  eng::Ref<MonsterBadgeRemover> pressed_;
  bool pressedBadge_ = false;
};

// On the first image of each monster's edit badge.
class MonsterBadgeRemover : public eng::Component {
 public:
  eng::Ref<eng::GameObject> myfather;  // the monster
  void OnBadgeDrag(eng::Vec2 world);
  void OnBadgePress();
};

// On each placed monster: shows the warning when its spawn settings change.
class SpawnSettingsWatcher : public eng::Component {
 public:
  eng::Ref<MonsterHealth> monHP;
  float waitTime = 0, repeatCountTime = 0;
  int countS = 0;
  void Start() override;

 private:
  eng::Routine Watch();
};
