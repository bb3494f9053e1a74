// Cold start: the real program from process start to the main screen's first frame, against the
// floor of starting the same program at all (`swarmtail --help`, which loads the program and its
// libraries and registers the scenes, then exits).
//
// Each repetition spawns the built binary: headless, a fresh store file, one frame (the main
// screen is built when the first scene loads and drawn in that frame), then exit. Wall time of
// the whole child is what a player waits. BM_ColdStart alternates a cold start and a floor run
// in every iteration, so both see the same machine, and reports the medians: `cold_start_ms`,
// `floor_ms` and `above_floor_ms` (their difference; the goal is at most 8 ms). Before timing,
// one run with a report checks that the program really ends on the main screen after one frame.
// BM_ProcessStartFloor times the floor alone. SWARMTAIL_BENCH_BINARY names another build of the
// game to time (to compare two builds with the same benchmark).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {
namespace fs = std::filesystem;

struct TempDir {
  fs::path dir;
  TempDir() {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("swarmtail-bench-start-" + std::to_string(rd()));
    fs::create_directories(dir);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

std::string Binary() {
  const char* other = std::getenv("SWARMTAIL_BENCH_BINARY");
  return other && *other ? other : SWARMTAIL_BINARY;
}

// Runs the game binary with these arguments, output to /dev/null; wall milliseconds, or -1 when
// it could not be started or did not exit with status 0.
double RunMs(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string bin = Binary();
  argv.push_back(bin.data());
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

void FreshStore(const fs::path& prefs) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(prefs.string() + suffix, ec);
}

std::vector<std::string> ColdArgs(const fs::path& prefs) {
  return {"--headless", "--frames", "1", "--prefs", prefs.string()};
}
const std::vector<std::string> kFloorArgs = {"--help"};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Prepare() {
  // the program's own sound and video stay silent and invisible, as in the tests
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// One run with a report: did the cold start end on the main screen after one frame?
bool EndsOnTheMainScreen(const TempDir& tmp, std::string& why) {
  fs::path prefs = tmp.dir / "check.sqlite", report = tmp.dir / "report.json";
  FreshStore(prefs);
  std::vector<std::string> args = ColdArgs(prefs);
  args.insert(args.end(), {"--report", report.string()});
  if (RunMs(args) < 0) {
    why = "cannot run " + Binary();
    return false;
  }
  std::ifstream in(report);
  nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
  if (r.is_discarded() || r.value("screen", "") != "main" || r.value("frames", 0) != 1) {
    why = "the cold start did not end on the main screen after one frame";
    return false;
  }
  return true;
}

void BM_ColdStart(benchmark::State& state) {
  Prepare();
  TempDir tmp;
  std::string why;
  if (!EndsOnTheMainScreen(tmp, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  fs::path prefs = tmp.dir / "prefs.sqlite";
  std::vector<double> cold, floor;
  for (auto _ : state) {
    FreshStore(prefs);
    double c = RunMs(ColdArgs(prefs));
    double f = RunMs(kFloorArgs);
    if (c < 0 || f < 0) {
      state.SkipWithError("a run failed");
      return;
    }
    cold.push_back(c);
    floor.push_back(f);
    state.SetIterationTime(c / 1000.0);
  }
  double mc = Median(cold), mf = Median(floor);
  state.counters["cold_start_ms"] = mc;
  state.counters["floor_ms"] = mf;
  state.counters["above_floor_ms"] = mc - mf;
  state.counters["runs"] = double(cold.size());
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ProcessStartFloor(benchmark::State& state) {
  Prepare();
  std::vector<double> floor;
  for (auto _ : state) {
    double f = RunMs(kFloorArgs);
    if (f < 0) {
      state.SkipWithError("a run failed");
      return;
    }
    floor.push_back(f);
    state.SetIterationTime(f / 1000.0);
  }
  state.counters["floor_ms"] = Median(floor);
}
BENCHMARK(BM_ProcessStartFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
