// Set-up the fight benchmarks share: the weapon table, entering the level, the companions.
#pragma once

namespace bench {

// The shipped weapon table when it is there, else a representative one.
void EnsureWeaponTable();
// A fresh world and in-memory store (no bugs owned), the random draws seeded with 7, the
// weapon table, and "FightNormal" loaded: each repetition the same fight.
void LoadFreshFight();
// Runs frames (at most three simulated seconds) until the normal level is under way: the main
// screen, the bot's start press and the level's opening.
void RunUntilInTheLevel();
// Adds companions up to `count`, of all kinds and grades, in rings round the leader.
void AddCompanions(int count);

}  // namespace bench
