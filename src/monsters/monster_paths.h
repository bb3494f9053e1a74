// The template paths of the monsters and of what they leave or fire: one constant each, named by
// the parts that spawn them and by the registration (monster_templates.cpp).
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
// The template path of a kind (its row of monster_kinds.h), or "" for no kind.
std::string MonsterTemplate(int kind);
}  // namespace monsters
