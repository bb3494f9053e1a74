/*
 * Forwards monster events and level queries to whichever mode runner has plugged itself in; an
 * empty hook makes the call do nothing or return no level.
 */
#include "monsters/mode_links.h"

#include "progression/normal_level_store.h"

namespace monsters {

int CurrentNormalLevel() { return progression::NormalLevel(); }

void NormalMonsterDied() {
  if (NormalLink::monsterDied) NormalLink::monsterDied();
}

std::optional<int> EndlessLevel() {
  if (!EndlessLink::level) return std::nullopt;
  return EndlessLink::level();
}

void CountEndlessMonster(int delta) {
  if (EndlessLink::countMonster) EndlessLink::countMonster(delta);
}

}  // namespace monsters
