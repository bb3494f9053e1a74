// Where monsters meet the mode runners: the normal level (hit points, the wave's outstanding
// count) and the endless runner (its level and monster count). The endless runner plugs
// itself in here when it exists; without one, monsters see no endless runner.
#pragma once
#include <functional>
#include <optional>

namespace monsters {

// The current normal level (the runner's stored level).
int CurrentNormalLevel();
// A monster of the normal scene died: the runner's outstanding count goes down by one.
void NormalMonsterDied();

struct EndlessLink {
  // The endless level while an endless runner exists, else nothing.
  static inline std::function<std::optional<int>()> level;
  // Raises (or lowers) the endless runner's monster count.
  static inline std::function<void(int)> countMonster;
};
std::optional<int> EndlessLevel();
void CountEndlessMonster(int delta);

}  // namespace monsters
