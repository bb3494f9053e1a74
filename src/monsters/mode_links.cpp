#include "monsters/mode_links.h"

#include "engine/storage.h"
#include "levels/normal_game_level.h"

namespace monsters {

int CurrentNormalLevel() { return eng::Prefs::HasKey("普通过关") ? eng::Prefs::GetInt("普通过关") : 1; }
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
