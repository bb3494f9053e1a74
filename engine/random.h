// One seedable random source for the whole game. Integer ranges exclude their upper end,
// float ranges include both ends.
#pragma once
#include <cstdint>

namespace eng {
namespace Random {
void InitState(uint64_t seed);
int Range(int minInclusive, int maxExclusive);  // returns min when max <= min
float Range(float minInclusive, float maxInclusive);
float value();                                   // [0, 1]
uint64_t Seed();
}  // namespace Random
}  // namespace eng
