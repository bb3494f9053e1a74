/*
 * Turns a monster's touch of the charge area into a strong hit, with the damage looked up by skill
 * id.
 */
#include "fight/charge_hit.h"

#include "fight/skill_values.h"

#include <cmath>

#include "engine/physics.h"
#include "monsters/monster_health.h"

void ChargeHitArea::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.gameObject().CompareTag("Monster")) return;
  // The cast drops any fraction, so a value of 12.9 costs 12.
  if (auto* hp = other.gameObject().GetComponentInParent<MonsterHealth>())
    hp->Hpless(static_cast<int>(fight::chargeskill::Number("1005001")), HitLook::Strong);
}

namespace fight::chargeskill {
float Number(const char* id) { return fight::fightskills::SkillNumber(id); }
}  // namespace fight::chargeskill
