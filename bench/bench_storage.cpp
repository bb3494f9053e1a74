// The settings store on a real file: the cost of a write and of a read on the main thread,
// and a write's share of a 60 Hz frame (the game writes a balance the moment it changes).
// Every write changes the stored value (a write of the value already stored costs the store
// nothing); BM_PrefsChangingWrites times each of 100,000 writes and reports the mean and the
// worst, which is what a frame feels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "engine/log.h"
#include "engine/storage.h"

namespace {
namespace fs = std::filesystem;
constexpr double kFrameBudget = 1.0 / 60.0;

struct TempStore {
  fs::path dir;
  TempStore() {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("swarmtail-bench-" + std::to_string(rd()));
    fs::create_directories(dir);
    eng::Log::SetEcho(false);
    eng::Prefs::Open((dir / "prefs.sqlite").string());
  }
  ~TempStore() {
    eng::Prefs::Close();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void BM_PrefsSetInt(benchmark::State& state) {
  TempStore store;
  int32_t i = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) eng::Prefs::SetInt("gold", ++i);
  double perWrite = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                    double(std::max<int64_t>(1, state.iterations()));
  state.counters["pct_of_frame"] = 100.0 * perWrite / kFrameBudget;
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsSetStringList(benchmark::State& state) {
  TempStore store;
  std::string queue = "[";
  for (int k = 0; k < 40; ++k) queue += std::string(k ? "," : "") + R"({"id":)" + std::to_string(k % 9 + 1) + R"(,"grade":1})";
  queue += "]";
  int n = 0;
  for (auto _ : state) {
    queue[7] = char('1' + n % 9);  // the first bug's kind changes with every write
    ++n;
    eng::Prefs::SetString("BUG_DATA_LIST", queue);
  }
}
BENCHMARK(BM_PrefsSetStringList);

// 100,000 changing writes as a fight makes them: the gold balance, and every tenth write the
// queue list, each timed on its own.
void BM_PrefsChangingWrites(benchmark::State& state) {
  TempStore store;
  std::string queue = "[";
  for (int k = 0; k < 40; ++k) queue += std::string(k ? "," : "") + R"({"id":)" + std::to_string(k % 9 + 1) + R"(,"grade":1})";
  queue += "]";
  double worst = 0, total = 0;
  int64_t writes = 0, overMs = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100000; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      if (i % 10 == 9) {
        queue[7] = char('1' + i % 9);
        eng::Prefs::SetString("BUG_DATA_LIST", queue);
      } else {
        eng::Prefs::SetInt("gold", i);
      }
      double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      worst = std::max(worst, dt);
      total += dt;
      ++writes;
      if (dt > 1e-3) ++overMs;
    }
  }
  const double mean = total / double(std::max<int64_t>(writes, 1));
  state.counters["mean_us"] = mean * 1e6;
  state.counters["worst_ms"] = worst * 1e3;
  state.counters["writes_over_1ms"] = double(overMs);
  state.counters["worst_share_of_16.7ms"] = worst / kFrameBudget;
}
BENCHMARK(BM_PrefsChangingWrites)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PrefsGetInt(benchmark::State& state) {
  TempStore store;
  eng::Prefs::SetInt("gold", 5);
  for (auto _ : state) benchmark::DoNotOptimize(eng::Prefs::GetInt("gold"));
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace
