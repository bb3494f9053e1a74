// Where monsters meet the mode runners: the normal level (hit points, the wave's outstanding
// count) and the endless runner (its level and monster count). The runners plug themselves in
// here when they exist; without one, a monster's death reaches no runner.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

namespace monsters {

// The current normal level (the runner's stored level).
int CurrentNormalLevel();
// A monster of the normal scene died: the runner's outstanding count goes down by one.
void NormalMonsterDied();

struct NormalLink {
  // The normal runner's wave count goes down by one (plugged in by the runner).
  static inline std::function<void()> monsterDied;
};

struct EndlessLink {
  // The endless level while an endless runner exists, else nothing.
  static inline std::function<std::optional<int>()> level;
  // Raises (or lowers) the endless runner's monster count.
  static inline std::function<void(int)> countMonster;
  // A monster of the endless field was defeated (not the quiet death): its full hit points.
  static inline std::function<void(int64_t)> defeated;
};
std::optional<int> EndlessLevel();
void CountEndlessMonster(int delta);

}  // namespace monsters
