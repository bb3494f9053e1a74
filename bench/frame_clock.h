// One simulated frame run and timed, with the totals the frame benchmarks report: the mean and
// the worst frame. Frames are timed in the thread's CPU time, so that the machine's other work
// (other processes on the same core) does not count; the physics floor is timed the same way.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "engine/runtime.h"

namespace bench {

// The calling thread's CPU time in seconds.
inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct FrameClock {
  double worst = 0, total = 0;  // seconds
  int64_t frames = 0;

  void RunFrame() {
    const double t0 = ThreadSeconds();
    eng::RunFrame(1.f / 60.f);
    const double dt = ThreadSeconds() - t0;
    worst = std::max(worst, dt);
    total += dt;
    ++frames;
  }
  // frames counted, at least one (for means)
  double Count() const { return double(std::max<int64_t>(frames, 1)); }
  double Mean() const { return total / Count(); }
};

}  // namespace bench
