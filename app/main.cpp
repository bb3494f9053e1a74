// main() of the game: the command line (options.h), start-up, the frame loop and the report.
//
// Start-up order: every argument checked (output files, data folder, store path, scene) -> the
// window -> log file -> settings store -> seed -> --set values -> run options -> the first
// scene -> frames -> report. A refused run has opened and written nothing.
//
// [SECTION] helpers   [SECTION] display   [SECTION] report   [SECTION] main
#include <chrono>
#include <cmath>
#include <thread>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <string>

#include <unistd.h>

#include "boot.h"
#include "core/texts.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/report.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/web.h"
#include "options.h"

#if __has_include("engine/window.h")
#include "engine/window.h"
#define SWARMTAIL_HAS_WINDOW 1
#else
#define SWARMTAIL_HAS_WINDOW 0
#endif

namespace {
namespace fs = std::filesystem;

constexpr float kHeadlessFrame = 1.f / 60.f;

// ---------------------------------------------------------------------------------------------
// [SECTION] helpers
// ---------------------------------------------------------------------------------------------
volatile std::sig_atomic_t g_interrupted = 0;
extern "C" void OnInterrupt(int) { g_interrupted = 1; }

int BadArgument(const std::string& problem) {
  std::fprintf(stderr, "swarmtail: %s (see --help)\n", problem.c_str());
  return 2;
}

// A store file named on the command line must be a file (or not exist yet) in a folder that
// exists and can be written: the game never makes folders for it. "" when it is usable.
std::string PrefsProblem(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return "--prefs " + path + " is a folder; name a file in it";
  fs::path parent = fs::path(path).parent_path();
  if (parent.empty()) parent = ".";
  if (!fs::is_directory(parent, ec)) return "--prefs " + path + ": the folder " + parent.string() + " does not exist";
  if (fs::exists(path, ec) ? access(path.c_str(), W_OK) != 0 : access(parent.c_str(), W_OK) != 0)
    return "--prefs " + path + " cannot be written";
  return "";
}

// A file the run will write (--log, --report, --screenshot) must be a file, or not exist yet, in
// a folder that exists and can be written. Checked without creating it. "" when it is usable.
std::string OutputProblem(const char* option, const std::string& path) {
  std::error_code ec;
  const std::string what = std::string(option) + " " + path;
  if (fs::is_directory(path, ec)) return what + " is a folder; name a file in it";
  fs::path parent = fs::path(path).parent_path();
  if (parent.empty()) parent = ".";
  if (!fs::is_directory(parent, ec)) return what + ": the folder " + parent.string() + " does not exist";
  if (fs::exists(path, ec) ? access(path.c_str(), W_OK) != 0 : access(parent.c_str(), W_OK) != 0)
    return what + " cannot be written";
  return "";
}

// The data folder must be a folder the game can read, and so must its tables (CSV/) and levels
// (Datas/) where it has them. "" when it is usable.
std::string DataProblem(const std::string& data, bool defaulted) {
  std::error_code ec;
  const std::string hint = defaulted ? " (name one with --data DIR)" : "";
  if (!fs::is_directory(data, ec)) return "data folder not found: " + data + hint;
  if (access(data.c_str(), R_OK | X_OK) != 0) return "the data folder " + data + " cannot be read" + hint;
  for (const char* part : {"CSV", "Datas"}) {
    const fs::path sub = fs::path(data) / part;
    if (fs::is_directory(sub, ec) && access(sub.c_str(), R_OK | X_OK) != 0)
      return "the data folder's " + std::string(part) + "/ cannot be read: " + sub.string();
  }
  return "";
}

constexpr uint64_t kSeedMask = (uint64_t(1) << 53) - 1;

// Where a run stands, checked before each frame.
struct RunLimits {
  std::optional<int64_t> frames;  // frames to run, when limited
  std::optional<double> seconds;  // window runs: real seconds to run, when limited
  std::string frameLimit = "frames";  // what the frame limit came from
  int64_t startFrame = 0;
  double startTime = 0;
  std::string endedBy;

  int64_t FramesRun() const { return eng::Time::frameCount - startFrame; }
  // true once the run should stop (and says why)
  bool Done() {
    if (frames && FramesRun() >= *frames) endedBy = frameLimit;
    else if (seconds && eng::Time::unscaledTime - startTime >= *seconds) endedBy = "seconds";
    else if (game::RunFinished()) endedBy = "finished";
    else if (eng::QuitRequested()) endedBy = "quit";
    else if (g_interrupted) endedBy = "interrupted";
    return !endedBy.empty();
  }
};

// --seconds S runs whole frames of the headless frame time covering S seconds.
std::optional<int64_t> FramesFor(const app::Options& o) {
  if (o.frames) return o.frames;
  if (o.seconds) return int64_t(std::ceil(*o.seconds / double(kHeadlessFrame) - 1e-6));
  return std::nullopt;
}

// With `realtime`, each frame waits until the real clock has caught up with the simulated one,
// so what the game meets outside itself (the game server's clock) sees the same time pass.
void RunHeadless(RunLimits& limits, bool realtime) {
  const auto start = std::chrono::steady_clock::now();
  int64_t frames = 0;
  while (!limits.Done()) {
    eng::RunFrame(kHeadlessFrame);
    if (realtime) {
      ++frames;
      std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                std::chrono::duration<double>(double(frames) * kHeadlessFrame)));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] display
// The window and screenshots belong to the display backend (engine/window.h). Without one, a
// window run falls back to a headless run when it has a limit, and screenshots are refused.
// ---------------------------------------------------------------------------------------------
#if SWARMTAIL_HAS_WINDOW
bool PrepareScreenshot(const app::Options& o, bool headless) {
  if (o.screenshot.empty()) return true;
  if (headless && !eng::Display::IsOpen() && !eng::Display::OpenHeadless()) return false;
  eng::Display::ScheduleScreenshot(o.screenshot, *o.at);
  return true;
}

bool ScreenshotFinished(const app::Options& o) {
  if (o.screenshot.empty()) return true;
  if (eng::Display::ScreenshotWritten()) return true;
  std::string why = eng::Display::ScreenshotPending() ? "the run ended before --at" : eng::Display::ScreenshotError();
  eng::Log::Error("screenshot " + o.screenshot + " was not written: " + why);
  return false;
}

bool OpenWindow() { return eng::Display::OpenWindow(); }
std::string WindowProblem() { return eng::Display::OpenError(); }
void RunWindow(RunLimits& limits) {
  eng::Display::RunLoop([&] { return limits.Done(); });
  // the loop also stops on the window's close without asking the limits first
  if (limits.endedBy.empty()) limits.endedBy = "quit";
}
void OnDisplayLost(std::function<void()> fn) { eng::Display::OnDisplayLost(std::move(fn)); }
#else
bool PrepareScreenshot(const app::Options& o, bool) {
  if (o.screenshot.empty()) return true;
  eng::Log::Error("screenshots need the display backend, which this build does not have");
  return false;
}
bool ScreenshotFinished(const app::Options&) { return true; }
bool OpenWindow() { return false; }
std::string WindowProblem() { return "this build has no display backend"; }
void RunWindow(RunLimits&) {}
void OnDisplayLost(std::function<void()>) {}
#endif

// ---------------------------------------------------------------------------------------------
// [SECTION] report
// ---------------------------------------------------------------------------------------------
nlohmann::ordered_json BuildReport(const RunLimits& limits, uint64_t seed) {
  nlohmann::ordered_json r;
  r["scene"] = eng::SceneManager::ActiveSceneName();
  r["frames"] = limits.FramesRun();
  r["sim_seconds"] = eng::Time::unscaledTime;
  r["game_seconds"] = eng::Time::time;
  r["time_scale"] = eng::Time::timeScale;
  r["seed"] = seed;
  r["ended_by"] = limits.endedBy;
  r["log_errors"] = eng::Log::Lines(eng::LogLevel::Error);
  try {
    game::FillReport(r);
  } catch (const std::exception& e) {
    r["log_errors"].push_back(std::string("run report: the game's keys failed: ") + e.what());
  }
  eng::Report::Fill(r);
  // the store as the run leaves it, before its last try at close
  r["store"] = {{"trouble", eng::Prefs::TroubleName(eng::Prefs::CurrentTrouble())},
                {"waiting", eng::Prefs::PendingWrites()}};
  r["run_coins"] = game::RunCoins();
  r["hints_shown"] = game::HintsShown();
  r["server_clock"] = game::ServerClock();
  return r;
}

bool WriteReport(const std::string& where, const nlohmann::ordered_json& report) {
  std::string text = report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  if (where == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0;
  }
  std::ofstream out(where, std::ios::binary | std::ios::trunc);
  out << text;
  out.flush();
  return bool(out);
}

// The run in progress, for the page's status object (the web build's loop outlives main()).
const RunLimits* g_limits = nullptr;
uint64_t g_seed = 0;

}  // namespace

// The run report as it stands now (JSON text, "" before the first scene loads): the web page
// reads it through its status object. The text lives until the next call.
extern "C" const char* swarmtail_report() {
  static std::string text;
  text = g_limits ? BuildReport(*g_limits, g_seed).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) : "";
  return text.c_str();
}

// A text of the game's text table in the chosen language, for the page's own notes (the text
// lives until the next call).
extern "C" const char* swarmtail_text(const char* key) {
  static std::string text;
  text = key ? core::text::Get(key) : "";
  return text.c_str();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] main
// ---------------------------------------------------------------------------------------------
int main(int argc, char** argv) {
  // an interrupted run ends at the next frame boundary and still writes its report
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  // static: in the browser the frame loop runs on after main() has handed it over
  static app::Options o;
  std::string problem;
  if (!app::ParseOptions(argc, argv, o, problem)) return BadArgument(problem);
  if (o.help) {
    std::fputs(app::Usage(), stdout);
    game::RegisterAll();
    std::string scenes;
    for (const std::string& name : eng::SceneManager::Names()) scenes += (scenes.empty() ? "" : ", ") + name;
    std::printf("\nscenes: %s\n", scenes.c_str());
    return 0;
  }
  if (o.version) {
    std::printf("swarmtail %s\n", SWARMTAIL_VERSION);
    return 0;
  }

  // Every argument is checked before anything is opened or written: a refused run creates and
  // changes no file (not the store, not the report, not the log).
  if (!o.log.empty())
    if (std::string problem = OutputProblem("--log", o.log); !problem.empty()) return BadArgument(problem);
  if (!o.report.empty() && o.report != "-")
    if (std::string problem = OutputProblem("--report", o.report); !problem.empty()) return BadArgument(problem);
  if (!o.screenshot.empty())
    if (std::string problem = OutputProblem("--screenshot", o.screenshot); !problem.empty())
      return BadArgument(problem);
  std::string data = o.data.empty() ? eng::Resources::DefaultDataRoot() : o.data;
  if (std::string problem = DataProblem(data, o.data.empty()); !problem.empty()) return BadArgument(problem);
  if (!o.prefs.empty())
    if (std::string problem = PrefsProblem(o.prefs); !problem.empty()) return BadArgument(problem);
  eng::Resources::SetDataRoot(data);
  game::RegisterAll();
  if (!eng::SceneManager::Has(o.scene)) return BadArgument("unknown scene " + o.scene);

  // static: in the browser the frame loop runs on after main() has handed it over
  static RunLimits limits;
  g_limits = &limits;
  limits.frames = FramesFor(o);
  if (o.seconds) limits.frameLimit = "seconds";
  bool windowed = !o.headless;
  if (windowed && !OpenWindow()) {
    std::string why = WindowProblem();
    std::fprintf(stderr, "swarmtail: no window could be opened%s; for a run without one use --headless --seconds S\n",
                 why.empty() ? "" : (" (" + why + ")").c_str());
    return 2;
  }

  if (!o.log.empty() && !eng::Log::SetFile(o.log)) return BadArgument("cannot write the log file " + o.log);
  const std::string prefsPath = o.prefs.empty() ? eng::Prefs::DefaultPath() : o.prefs;
  eng::Prefs::Open(prefsPath);
  // one game process per store: a second copy would overwrite the first one's progress
  if (long holder = eng::Prefs::InUseBy(); holder >= 0) {
    const std::string who = holder > 0 ? " (pid " + std::to_string(holder) + ")" : "";
    std::fprintf(stderr, "swarmtail: the store %s is in use by another game process%s\n", prefsPath.c_str(), who.c_str());
    eng::Prefs::Close();
    return 2;
  }

  // seeds stay below 2^53, so a report's reader in any language (JavaScript's numbers are
  // doubles) reads the seed exactly and can give it back through --seed
  uint64_t seed = o.seed ? *o.seed
                         : ((uint64_t(std::random_device{}()) << 32) ^ std::random_device{}()) & kSeedMask;
  eng::Random::InitState(seed);
  g_seed = seed;

  for (const app::Setting& s : o.settings) {
    if (auto* i = std::get_if<int32_t>(&s.value)) eng::Prefs::SetInt(s.key, *i);
    else if (auto* f = std::get_if<float>(&s.value)) eng::Prefs::SetFloat(s.key, *f);
    else eng::Prefs::SetString(s.key, std::get<std::string>(s.value));
  }
  core::game::SetRunOptions({o.autoplay, o.dev, o.show});

  if (!PrepareScreenshot(o, !windowed)) return BadArgument("cannot take the screenshot " + o.screenshot);
  if (windowed) {
    limits.frames = o.frames;
    limits.seconds = o.seconds;
  }

  if (windowed)
    // the display can go at any moment (the X connection closed from outside): the run still
    // leaves its report and a closed store, and ends with the display-lost status
    OnDisplayLost([&] {
      limits.endedBy = "display_lost";
      if (!o.report.empty() && !WriteReport(o.report, BuildReport(limits, seed)))
        std::fprintf(stderr, "swarmtail: could not write the report to %s\n", o.report.c_str());
      eng::Prefs::Close();
    });

  eng::SceneManager::LoadScene(o.scene);
  limits.startFrame = eng::Time::frameCount;
  limits.startTime = eng::Time::unscaledTime;
  if (windowed) RunWindow(limits);
  else RunHeadless(limits, o.realtime);

  int status = ScreenshotFinished(o) ? 0 : 1;
  eng::Web::CancelAll();
  if (!o.report.empty() && !WriteReport(o.report, BuildReport(limits, seed))) {
    std::fprintf(stderr, "swarmtail: could not write the report to %s\n", o.report.c_str());
    status = 1;
  }
  // the world goes before static destruction: components see OnDestroy while the engine is whole
  eng::ResetWorld();
  eng::Display::Close();
  eng::Prefs::Close();
  return status;
}
