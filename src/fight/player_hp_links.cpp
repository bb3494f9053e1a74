#include "fight/player_hp_links.h"

#include "fight/player_hp.h"
#include "engine/storage.h"
#include "monsters/monster_status.h"

namespace playerhp_links {

bool IsFrozen(eng::GameObject& monster) {
  auto* s = monster.GetComponentInParent<MonsterSdebuff>();
  return s && s->imINfreeze;
}
void RefreshHearts() {}
bool VibrationAllowed() { return eng::Prefs::GetInt("震动") == 1; }
void VibrateOnce() {}
eng::Transform* MainScreen() { return nullptr; }
bool EndlessGameOver() { return false; }
void BindButton(AttackSpeedButton&) {}
void ShowFill(AttackSpeedButton&) {}

}  // namespace playerhp_links
