// Waiting routines: 100,000 routines parked on WaitForSeconds (the way a level's far-off spawn
// entries wait for their birth time) on one component, and the same spread over 1,000
// components. Reports the mean and worst frame cost of the whole frame loop against the
// 16.7 ms budget while none of them is due.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/log.h"
#include "engine/routine.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "frame_clock.h"

namespace {

constexpr double kFrameBudget = 1.0 / 60.0;

struct Waiter : eng::Component {
  int woke = 0;
  eng::Routine Wait(float s) {
    co_await eng::WaitForSeconds(s);
    ++woke;
  }
};

void BM_WaitingRoutines(benchmark::State& state) {
  eng::Log::SetEcho(false);
  eng::Prefs::OpenInMemory();
  const int routines = int(state.range(0)), owners = int(state.range(1));
  bench::FrameClock clock;
  for (auto _ : state) {
    state.PauseTiming();
    eng::ResetWorld();
    std::vector<Waiter*> w;
    for (int o = 0; o < owners; ++o) w.push_back(eng::CreateGameObject("W")->AddComponent<Waiter>());
    for (int i = 0; i < routines; ++i) w[size_t(i % owners)]->StartCoroutine(w[size_t(i % owners)]->Wait(1000.f + float(i % 997)));
    eng::RunFrame(1.f / 60.f);  // the first frame sees each routine once
    state.ResumeTiming();
    for (int f = 0; f < 600; ++f) {
      clock.RunFrame();
    }
    state.PauseTiming();
    eng::ResetWorld();
    state.ResumeTiming();
  }
  const double mean = clock.Mean();
  state.counters["frame_ms"] = mean * 1e3;
  state.counters["worst_ms"] = clock.worst * 1e3;
  state.counters["share_of_16.7ms"] = mean / kFrameBudget;
  state.counters["waiting"] = double(routines);
}
BENCHMARK(BM_WaitingRoutines)->Args({100000, 1})->Args({100000, 1000})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
