// One simulated frame run and timed on the wall clock, with the totals the frame benchmarks
// report: the mean and the worst frame.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "engine/runtime.h"

namespace bench {

struct FrameClock {
  double worst = 0, total = 0;  // seconds
  int64_t frames = 0;

  void RunFrame() {
    auto t0 = std::chrono::steady_clock::now();
    eng::RunFrame(1.f / 60.f);
    double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    worst = std::max(worst, dt);
    total += dt;
    ++frames;
  }
  // frames counted, at least one (for means)
  double Count() const { return double(std::max<int64_t>(frames, 1)); }
  double Mean() const { return total / Count(); }
};

}  // namespace bench
