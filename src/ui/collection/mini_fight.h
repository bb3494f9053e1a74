// MiniFightControl: the battle preview. One real companion of a kind fires its real weapon at
// three practice monsters in a small field of its own, filmed by a second camera into a
// texture shown in a rectangle of the screen; every 5 seconds the field is cleared and
// refilled. Any screen opens and closes it through the static operations; the one
// MiniFightControl component of the scene runs the refill countdown.
//
//   MiniFightControl::ShowBattle(kind, 1);   // closes a running preview first
//   MiniFightControl::CloseBattle();
//   MiniFightControl::ShowBattleIn(kind, 1, panelRect);  // the picture over another panel's rectangle
//
// Objects: "Prefab/Minifight/Battle_RawImage" under the object "Canvas_4Button" (the picture),
// "Prefab/Minifight/CameraMiniFight" at the scene root far beside the arena (the camera, with
// the companion "Prefab/Minifight/bug" and the monsters "Prefab/Minifight/NewMonster02" as its
// children, positions local to it).
//
// Guarantees:
// - At most one preview exists; CloseBattle leaves nothing of it (camera, picture, companion,
//   monsters, their projectiles and effects) and touches no fight state: the practice monsters
//   count for no wave and no kill, and the companion is not in the chain.
// - The refill countdown runs in scaled seconds, so it behaves alike at any frame rate.
// - In a scene named "HeCheng" the flags are set but nothing is created or destroyed.
//
// BugDisplay::DelayTime(owner, seconds, action): waits, then runs the action once, as a routine
// of `owner` (it stops when the owner goes away).
#pragma once
#include <functional>

#include "engine/object.h"
#include "engine/routine.h"

namespace eng {
class RectTransform;
}

class MiniFightControl : public eng::Component {
 public:
  static inline eng::Ref<eng::GameObject> theBattleCamera, theBattleRawImage, BugNow, Mon1, Mon2, Mon3;
  static inline bool onYanshi = false;
  static inline float timejishu = 5;
  static constexpr float kRefillSeconds = 5;
  // the camera's place in the world, well beside the arena
  static constexpr float kFieldX = 60, kFieldY = 0;

  static void ShowBattle(int bugId, int level);
  // ShowBattle, then lays the picture over `rect` (another panel's rectangle: the picture takes
  // its world corners).
  static void ShowBattleIn(int bugId, int level, eng::RectTransform* rect);
  static void CloseBattle();

  void Update() override;
  // Advances the countdown by dt seconds (refilling when it runs out); the per-frame step.
  static void Tick(float dt);

 private:
  static void MakeMonsters();
};

namespace BugDisplay {
eng::RoutineHandle DelayTime(eng::Component& owner, float delay, std::function<void()> action);
}

namespace ui::minifight {
inline constexpr const char* kRawImageTemplate = "Prefab/Minifight/Battle_RawImage";
inline constexpr const char* kCameraTemplate = "Prefab/Minifight/CameraMiniFight";
inline constexpr const char* kBugTemplate = "Prefab/Minifight/bug";
inline constexpr const char* kCanvasName = "Canvas_4Button";
// The picture's texture size (pixels) and the camera's half height (units).
inline constexpr int kTextureWidth = 720, kTextureHeight = 600;
inline constexpr float kLensSize = 2.9f;
void RegisterTemplates();
// The scene part: the overlay canvas "Canvas_4Button" (above the collection screens) and the
// object carrying the countdown.
void BuildSceneObjects();
}  // namespace ui::minifight
