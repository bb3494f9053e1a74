// What the leader's health reaches outside itself: contacts, the monster's freeze, the hearts
// display, the vibration setting, the screens that take over at death and the button.
#pragma once
#include "engine/object.h"

class AttackSpeedButton;

namespace playerhp_links {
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
void BindButton(AttackSpeedButton& b);
void ShowFill(AttackSpeedButton& b);
}  // namespace playerhp_links
