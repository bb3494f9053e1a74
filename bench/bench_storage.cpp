// The settings store on a real file: the cost of a write and of a read on the main thread,
// and a write's share of a 60 Hz frame (the game writes a balance the moment it changes).
// Every write changes the stored value (a write of the value already stored costs the store
// nothing), and every write must be durable when it returns: a write the store kept in memory
// instead (it would be lost by a kill) makes the benchmark fail with an error, since it would
// time an in-memory fallback, not the store. BM_PrefsChangingWrites times each of 100,000
// writes and reports the mean and the worst, which is what a frame feels; BM_PrefsStormInFight
// makes a storm of writes between the frames of the real fight.
//
// Counters: held (writes kept in memory when they returned: must be 0), mean_us, worst_ms,
// writes_over_1ms, over_1ms_waiting (of those, the ones that waited on the disk or a lock; the
// others were only preempted by another process on a loaded machine), log_mb (the store's log
// when the writes end: it grows while writes come without a pause), restart_write_ms (the first
// write after a pause, which restarts the log).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "fight_setup.h"
#include "frame_clock.h"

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
    Open();
  }
  void Open() { eng::Prefs::Open((dir / "prefs.sqlite").string()); }
  double LogMb() const {
    std::error_code ec;
    auto n = fs::file_size(dir / "prefs.sqlite-wal", ec);
    return ec ? 0.0 : double(n) / 1e6;
  }
  ~TempStore() {
    eng::Prefs::Close();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// The queue list a fight writes (40 bugs); its first bug's kind changes with every write.
struct QueueText {
  std::string text = "[";
  QueueText() {
    for (int k = 0; k < 40; ++k) text += std::string(k ? "," : "") + R"({"id":)" + std::to_string(k % 9 + 1) + R"(,"grade":1})";
    text += "]";
  }
  const std::string& Next(int n) {
    text[7] = char('1' + n % 9);
    return text;
  }
};

// Times writes one by one: the mean, the worst, those over a millisecond (and of those, the ones
// that waited: a voluntary context switch means the write slept on the disk or a lock), and
// the writes the store kept in memory instead of writing them.
struct WriteMeter {
  double worst = 0, total = 0;
  int64_t writes = 0, overMs = 0, overMsWaiting = 0, held = 0;

  template <typename F>
  double Time(F&& write) {
    rusage before{}, after{};
    getrusage(RUSAGE_THREAD, &before);
    auto t0 = std::chrono::steady_clock::now();
    write();
    double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    getrusage(RUSAGE_THREAD, &after);
    worst = std::max(worst, dt);
    total += dt;
    ++writes;
    if (dt > 1e-3) {
      ++overMs;
      if (after.ru_nvcsw > before.ru_nvcsw) ++overMsWaiting;
    }
    if (eng::Prefs::PendingWrites() > 0) ++held;
    return dt;
  }
  // Reports the counters; a held write fails the benchmark.
  void Report(benchmark::State& state) const {
    const double mean = total / double(std::max<int64_t>(writes, 1));
    state.counters["mean_us"] = mean * 1e6;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["writes_over_1ms"] = double(overMs);
    state.counters["over_1ms_waiting"] = double(overMsWaiting);
    state.counters["held"] = double(held);
    state.counters["worst_share_of_16.7ms"] = worst / kFrameBudget;
    if (held > 0)
      state.SkipWithError((std::to_string(held) + " of " + std::to_string(writes) +
                           " writes were kept in memory, not durable when they returned").c_str());
  }
};

// Fails the benchmark when any write it made was held in memory.
void FailIfHeld(benchmark::State& state, int64_t held, int64_t writes) {
  state.counters["held"] = double(held);
  if (held > 0)
    state.SkipWithError((std::to_string(held) + " of " + std::to_string(writes) +
                         " writes were kept in memory, not durable when they returned").c_str());
}

void BM_PrefsSetInt(benchmark::State& state) {
  TempStore store;
  int32_t i = 0;
  int64_t held = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    eng::Prefs::SetInt("gold", ++i);
    if (eng::Prefs::PendingWrites() > 0) ++held;
  }
  double perWrite = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                    double(std::max<int64_t>(1, state.iterations()));
  state.counters["pct_of_frame"] = 100.0 * perWrite / kFrameBudget;
  FailIfHeld(state, held, i);
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsSetStringList(benchmark::State& state) {
  TempStore store;
  QueueText queue;
  int n = 0;
  int64_t held = 0;
  for (auto _ : state) {
    eng::Prefs::SetString("BUG_DATA_LIST", queue.Next(n++));
    if (eng::Prefs::PendingWrites() > 0) ++held;
  }
  FailIfHeld(state, held, n);
}
BENCHMARK(BM_PrefsSetStringList);

// After writes, a pause long enough for the log to be folded back, then one write: the one
// that restarts the log (SQLite syncs the log's new header and cuts the log back to its limit).
void TimeRestartWrite(benchmark::State& state, WriteMeter& meter) {
  const int before = eng::Prefs::CheckpointsDone();
  for (int i = 0; i < 200 && eng::Prefs::CheckpointsDone() == before; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  WriteMeter one;
  double dt = one.Time([] { eng::Prefs::SetInt("gold", -1); });
  meter.held += one.held;
  state.counters["restart_write_ms"] = dt * 1e3;
}

// 100,000 changing writes as a fight makes them: the gold balance, and every tenth write the
// queue list, each timed on its own, back to back.
void BM_PrefsChangingWrites(benchmark::State& state) {
  TempStore store;
  QueueText queue;
  WriteMeter meter;
  double logMb = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100000; ++i) {
      if (i % 10 == 9) meter.Time([&] { eng::Prefs::SetString("BUG_DATA_LIST", queue.Next(i)); });
      else meter.Time([&] { eng::Prefs::SetInt("gold", i); });
    }
    logMb = store.LogMb();
    state.PauseTiming();
    TimeRestartWrite(state, meter);
    state.ResumeTiming();
  }
  state.counters["log_mb"] = logMb;
  meter.Report(state);
}
BENCHMARK(BM_PrefsChangingWrites)->Unit(benchmark::kMillisecond)->Iterations(1);

// A storm of writes during the real fight: 50 changing writes before each of 1,200 frames
// (3,000 a second, far more than the game makes), the fight's own writes among them, the
// store's background thread sharing the machine with the fight.
void BM_PrefsStormInFight(benchmark::State& state) {
  eng::Log::SetEcho(false);
  bench::LoadFreshFight();
  bench::RunUntilInTheLevel();
  bench::AddCompanions(40);
  TempStore store;  // the fight goes on with a store on a file
  eng::Prefs::SetString("BUG_DATA_LIST", "[]");
  QueueText queue;
  WriteMeter meter;
  bench::FrameClock clock;
  double logMb = 0;
  int n = 0;
  for (auto _ : state) {
    for (int f = 0; f < 1200; ++f) {
      for (int k = 0; k < 50; ++k, ++n) {
        if (k == 49) meter.Time([&] { eng::Prefs::SetString("BUG_DATA_LIST_STORM", queue.Next(n)); });
        else meter.Time([&] { eng::Prefs::SetInt("storm_gold", n); });
      }
      clock.RunFrame();
      if (eng::Prefs::PendingWrites() > 0) ++meter.held;  // one of the fight's own writes was held
    }
    logMb = store.LogMb();
  }
  state.counters["frame_ms"] = clock.Mean() * 1e3;
  state.counters["log_mb"] = logMb;
  meter.Report(state);
}
BENCHMARK(BM_PrefsStormInFight)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PrefsGetInt(benchmark::State& state) {
  TempStore store;
  eng::Prefs::SetInt("gold", 5);
  for (auto _ : state) benchmark::DoNotOptimize(eng::Prefs::GetInt("gold"));
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace
