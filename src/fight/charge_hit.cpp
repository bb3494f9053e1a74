#include "fight/charge_hit.h"

#include <cmath>

#include "engine/physics.h"
#include "monsters/monster_health.h"

void SKill06_playerhitMon::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.gameObject().CompareTag("Monster")) return;
  if (auto* hp = other.gameObject().GetComponentInParent<MonHP>())
    hp->Hpless(static_cast<int>(chargeskill::Number("1005001")));
}

namespace chargeskill {
// The skill levels are not in the game yet: until they are, the charge has no bonus seconds,
// no size bonus and deals no damage per touch.
float Number(const char* id) {
  (void)id;
  return 0;
}
}  // namespace chargeskill
