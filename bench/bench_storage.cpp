// The settings store on a real file: the cost of a write and of a read on the main thread,
// and a write's share of a 60 Hz frame (the game writes a balance the moment it changes).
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
  for (auto _ : state) eng::Prefs::SetString("BUG_DATA_LIST", queue);
}
BENCHMARK(BM_PrefsSetStringList);

void BM_PrefsGetInt(benchmark::State& state) {
  TempStore store;
  eng::Prefs::SetInt("gold", 5);
  for (auto _ : state) benchmark::DoNotOptimize(eng::Prefs::GetInt("gold"));
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace
