// Set-up the fight benchmarks share: the weapon table, entering the level, the companions, and
// the watch over the timed frames that fails a benchmark whose load is not what its name says.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace bench {

// The game registered once for the process, with the bot on (it presses start and steers).
void RegisterGameWithBot();
// The shipped weapon table when it is there, else a representative one.
void EnsureWeaponTable();
// A fresh world and in-memory store (no bugs owned), the random draws seeded with 7, the
// weapon table, and "FightNormal" loaded: each repetition the same fight.
void LoadFreshFight();
// Runs frames (at most three simulated seconds) until the normal level is under way: the main
// screen, the bot's start press and the level's opening.
void RunUntilInTheLevel();
// Runs frames (at most `seconds`) until the fight runs: the run switch at 1 and the leader alive.
// False if it never did.
bool RunUntilFighting(float seconds);
// The fight runs: the run switch at 1, the leader there and alive.
bool Fighting();
// Adds companions up to `count`, of all kinds and grades (or of `kinds` at `grade`), in rings
// round the leader.
void AddCompanions(int count);
void AddCompanions(int count, const std::vector<int>& kinds, int grade);

// What a fight benchmark saw of its timed frames.
struct FightWatch {
  int64_t frames = 0, notFighting = 0;
  double aliveSum = 0;
  int aliveMax = 0;
  double leaderPath = 0;         // world units the leader went
  float reachX = 0, reachY = 0;  // the farthest it went from the middle
  eng::Vec2 last;
  bool hasLast = false;
  // after each timed frame, with the live monsters counted
  void Frame(int alive);
  double MeanAlive() const { return frames ? aliveSum / double(frames) : 0; }
  double LeaderSpeed() const { return frames ? leaderPath / (double(frames) / 60.0) : 0; }
};

// What a fight benchmark's name promises.
struct Load {
  int monsters = 0;
  int companions = 0;
  float arenaHalfWidth = 0, arenaHalfHeight = 0;  // the arena the bot should be steering in
  int minShots = 0;                               // mean live projectiles at least
};
// Fails the benchmark (skips it with an error naming what is wrong) unless every timed frame was
// in the fight (the run switch on, the leader alive), the horde held its size, the chain its
// length, the bot steered the leader at its pace and kept off the walls of the arena the fight
// stands in, and the shots were as many as promised. True when the load was as named.
bool CheckLoad(benchmark::State& state, const FightWatch& w, const Load& load, size_t companions, double meanShots);

struct FrameClock;
// The frame counters every fight benchmark reports: frame_ms (the timed frames' mean), worst_ms,
// worst_over_mean, spawn_worst_ms (the worst frame of the warm-up, where the horde is spawned)
// and share_of_16.7ms (the mean's share of a 60 Hz frame). Returns the mean in seconds.
double ReportFrames(benchmark::State& state, const FrameClock& timed, const FrameClock& warmUp);

}  // namespace bench
