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

// A test play (the level editor's 试玩本关): while one runs, the current level is the played
// level held in memory, a pass moves it on in memory only and the store's "普通过关" stays as
// the player left it. Only this run knows of it; it ends with the run or when the editor opens.
namespace testplay {
void Begin(int level);
void End();
bool Active();
}  // namespace testplay

}  // namespace progression
