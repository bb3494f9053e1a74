// What the lower rooms of ui/ reach in the screens above them. The screens plug themselves in
// when they come up (the main screen, the endless flow); while one is missing its call does
// nothing, or answers "none".
//
// The template paths here are those a lower room instantiates and a higher room registers:
// the one constant of each, included by both sides.
#pragma once
#include <functional>

#include "engine/object.h"

namespace ui::links {

inline constexpr const char* kGroupInfoTemplate = "UIupdate/Ui_qq";
inline constexpr const char* kEndlessStartTemplate = "Prefab/ui/EndlessStart";
inline constexpr const char* kSkillLevelUpTemplate = "Prefab/ui/LevelupForSkill";
inline constexpr const char* kTextFlyTemplate = "Prefab/ui/TextFly";

struct Screens {
  // the normal mode's main screen object, or none
  static inline std::function<eng::Transform*()> mainScreen;
  // the main screen's pause (one panel however often it is asked)
  static inline std::function<void()> pause;
  // closes the open screen through the main screen's button bar; false when there is no bar
  static inline std::function<bool()> backToMainScreen;
  // the endless mode returns to its start screen
  static inline std::function<void()> endlessBackToStart;
};

eng::Transform* MainScreen();
void Pause();
bool BackToMainScreen();
void EndlessBackToStart();

}  // namespace ui::links
