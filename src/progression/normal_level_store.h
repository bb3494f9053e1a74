// The stored current normal level ("普通过关"): `NormalGameLevel::Level()` and the monsters'
// hit points read it from here.
#pragma once

namespace progression {

inline constexpr const char* kNormalLevelKey = "普通过关";

// The stored level; when none is stored, stores 1 and gives 1.
int NormalLevel();
void SetNormalLevel(int level);

}  // namespace progression
