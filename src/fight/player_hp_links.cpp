/*
 * Forwards the health component's outside calls to the engine, the monster's status and the
 * screens' hooks, testing each hook before calling it.
 */
#include "fight/player_hp_links.h"

#include "engine/audio.h"
#include "engine/storage.h"
#include "monsters/monster_status.h"

namespace fight::playerhp_links {

bool IsFrozen(eng::GameObject& monster) {
  auto* s = monster.GetComponentInParent<MonsterStatus>();
  return s && s->imINfreeze;
}
void RefreshHearts() {
  if (Screens::refreshHearts) Screens::refreshHearts();
}
// An unset hook reads as false, so the leader can still be hurt.
bool OutOfFight() { return Screens::outOfFight && Screens::outOfFight(); }
bool VibrationAllowed() { return eng::Prefs::GetInt("震动") == 1; }
void VibrateOnce() { eng::Device::Vibrate(); }
eng::Transform* MainScreen() { return Screens::mainScreen ? Screens::mainScreen() : nullptr; }
bool EndlessGameOver() { return Screens::endlessGameOver && Screens::endlessGameOver(); }
}  // namespace fight::playerhp_links
