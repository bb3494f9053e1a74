// The stored current normal level ("普通过关"): `NormalGameLevel::Level()` and the monsters'
// hit points read it from here.
#pragma once

namespace progression {

inline constexpr const char* kNormalLevelKey = "普通过关";

// The highest level the counter reaches (it stops there; the level strip shows two beyond it).
inline constexpr int kMaxNormalLevel = 2147483647 - 2;

// The stored level; when none is stored, stores 1 and gives 1. Text, zero or a negative number
// (which would leave the game on a level that never loads) reads as 1 with an error.
int NormalLevel();
// Stores level, kept within 1 and kMaxNormalLevel.
void SetNormalLevel(int level);

}  // namespace progression
