// The endless fight scene "FightEndless", built from named parts in a fixed order.
#pragma once
#include <vector>

#include "scenes/fight_normal.h"

namespace scenes {
// The parts of "FightEndless", in build order.
const std::vector<ScenePart>& FightEndlessParts();
void BuildFightEndless();
// Registers the scene "FightEndless" and the templates its parts add to the normal scene's.
void RegisterFightEndless();
}  // namespace scenes
