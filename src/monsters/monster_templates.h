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
#include <string>

namespace monsters {
// the small kind-2 monster a kind-1 death leaves
inline constexpr const char* kSplitMonsterTemplate = "Prefab/Monskills/Split/NewMonster02";
// the battle preview's practice monster (kind 2, a demonstration monster)
inline constexpr const char* kPracticeMonsterTemplate = "Prefab/Minifight/NewMonster02";
inline constexpr const char* kDeadSkillTemplate = "Prefab/Monskills/DeadSkill";
inline constexpr const char* kMonDeadEffectTemplate = "Prefab/Monskills/MonDeadEffect";
inline constexpr const char* kCoinTemplate = "Prefab/Monskills/Coin";
inline constexpr const char* kBossBulletsTemplate = "Prefab/Monskills/BossBullets";
inline constexpr const char* kBossRingTemplate = "Prefab/Monskills/BossRing";
void RegisterMonsterTemplates();
// The template path of a kind (its row of monster_kinds.h), or "" for no kind.
std::string MonsterTemplate(int kind);
}  // namespace monsters
