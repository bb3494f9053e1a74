// The monster templates and the objects monsters leave or fire:
//   "NewMonster01" .. "NewMonster08"        the kinds of monster_kinds.h (a copy is "NewMonster0k(Clone)")
//   "Prefab/Monskills/Split/NewMonster02"   the small kind-2 monster a kind-1 death leaves
//   "Prefab/Monskills/DeadSkill"            the death-skill object
//   "Prefab/Monskills/MonDeadEffect"        the death burst
//   "Prefab/Monskills/Coin"                 the coin pick-up of endless mode
//   "Prefab/Monskills/RayWarringLine", "Prefab/Monskills/Ray"   the boss's warning line and laser
//   "Prefab/Monskills/BossBullets", "Prefab/Monskills/BossRing" the boss's normal attack and ring
// Kind 4 carries the protector's shield (tag "protect"); kind 5, the self-healer, also carries
// the healer aura (tag "AddHPmon") that heals the monsters around it.
#pragma once
#include "monsters/monster_paths.h"

namespace monsters {
void RegisterMonsterTemplates();
}  // namespace monsters
