// What the leader's health reaches outside itself: contacts, the monster's freeze, the hearts
// display, the vibration setting and the screens that take over at death.
#pragma once
#include <functional>

#include "engine/object.h"

namespace fight::playerhp_links {
// The screens above the fight plug themselves in here when they come up (the hearts, the main
// fight screen, the endless game-over panel); while one is missing its call does nothing.
struct Screens {
  static inline std::function<void()> refreshHearts;
  static inline std::function<eng::Transform*()> mainScreen;
  static inline std::function<bool()> endlessGameOver;
  // The normal mode shows its main screen or the settlement (no fight is running).
  static inline std::function<bool()> outOfFight;
};
// Whether the monster object (or the monster it belongs to) is frozen in an ice block.
bool IsFrozen(eng::GameObject& monster);
void RefreshHearts();
// The fight is over without a death: the level has been passed (the settlement shows) or the
// main screen is back. Nothing hurts the leader then.
bool OutOfFight();
// The stored "震动" is 1.
bool VibrationAllowed();
void VibrateOnce();
// The main fight screen object the normal game-over panel goes under, or none.
eng::Transform* MainScreen();
// Opens the endless game-over panel; false when there is none.
bool EndlessGameOver();
}  // namespace fight::playerhp_links
