#include "monsters/mode_links.h"

#include "levels/normal_game_level.h"

namespace monsters {

int CurrentNormalLevel() { return NormalGameLevel::Level(); }

void NormalMonsterDied() {
  if (NormalGameLevel* runner = NormalGameLevel::_NormalGameLevel.get()) runner->Xiayibo();
}

std::optional<int> EndlessLevel() {
  if (!EndlessLink::level) return std::nullopt;
  return EndlessLink::level();
}

void CountEndlessMonster(int delta) {
  if (EndlessLink::countMonster) EndlessLink::countMonster(delta);
}

}  // namespace monsters
