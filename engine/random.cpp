#include "engine/random.h"

#include <random>

namespace eng::Random {
namespace {
uint64_t g_seed = 12345;
std::mt19937_64& Gen() {
  static std::mt19937_64 gen(g_seed);
  return gen;
}
}  // namespace
void InitState(uint64_t seed) {
  g_seed = seed;
  Gen().seed(seed);
}
uint64_t Seed() { return g_seed; }
int Range(int lo, int hi) {
  if (hi <= lo) return lo;
  std::uniform_int_distribution<int> d(lo, hi - 1);
  return d(Gen());
}
float Range(float lo, float hi) {
  if (hi <= lo) return lo;
  // 24 bits of randomness mapped onto [lo, hi] with both ends reachable
  uint64_t r = Gen()() >> 40;
  return lo + (hi - lo) * (float(r) / float((1u << 24) - 1));
}
float value() { return Range(0.f, 1.f); }
}  // namespace eng::Random
