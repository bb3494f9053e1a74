// LevelBounds: what a level file may ask of the fight, and the check that holds it to that.
//
// A level comes from a file a designer (or anyone) wrote, so the runner plays only what can be
// played: spawn entries of waves that exist, birth times within a play session, positions on or
// near the arena, a bounded number of entries and copies. What lies beyond is dropped or cut
// with an error naming the level; a level left with nothing to fight is refused (it never
// passes at once and pays).
#pragma once
#include <string>

#include "levels/level_data.h"

namespace levels {

struct LevelBounds {
  int maxWaves = 100;            // waves of one level
  size_t maxEntries = 2000;      // spawn entries of one level
  int maxCopies = 200;           // copies of one entry (repeatCount)
  int maxTotalCopies = 5000;     // monsters one level makes in all
  float maxSeconds = 600;        // a wave's wait time, a birth time, an entry's copies spread
  float maxOffArena = 1.5f;      // positions within this many half-arenas of the centre
};

// The most monsters alive at once: a spawn beyond it waits for room.
inline constexpr int kMaxLiveMonsters = 300;

// Holds level to the bounds, logging one error per kind of fault (with how many entries it
// touched) that names `name`. Returns false when nothing is left to fight.
bool HoldToBounds(LevelFileData& level, const std::string& name, const LevelBounds& bounds = {});

}  // namespace levels
