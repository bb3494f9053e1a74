/*
 * Gives tests a fresh world, a fixed random seed and a store in memory, and moves time on by
 * running whole frames of frameTime. It also has helpers for one-time game registration, fixture
 * paths and temporary folders, which are recorded in one list and deleted at program exit.
 */
#include "support/headless.h"

#include <filesystem>
#include <random>
#include <vector>

#include "boot.h"
#include "engine/storage.h"
#include "framework/web_client.h"

namespace test {

void Headless::SetUp() {
  eng::ResetWorld();
  eng::Log::SetEcho(false);
  eng::Log::ClearCapture();
  eng::Random::InitState(1234);
  eng::Prefs::OpenInMemory();
  // no game server unless a test names one ("server_url"): nothing leaves the machine
  WebClient::defaultHost.clear();
}

void Headless::TearDown() { eng::ResetWorld(); }

void Headless::Frames(int n) {
  for (int i = 0; i < n; ++i) eng::RunFrame(frameTime);
}

void Headless::Seconds(double seconds) {
  // The small slack keeps a rounding error in the summed frame times from costing an extra frame:
  // 1 s at 1/60 s should take 60 frames, not 61.
  double end = eng::Time::unscaledTime + seconds - 1e-6;
  while (eng::Time::unscaledTime < end) eng::RunFrame(frameTime);
}

void RegisterGameOnce() {
  // Only calls made through this function are remembered; GameScene calls RegisterAll itself and
  // leaves the flag alone.
  static bool registered = false;
  if (!registered) {
    game::RegisterAll();
    registered = true;
  }
}

std::string DataPath(const std::string& rel) { return std::string(SWARMTAIL_TEST_DATA) + "/" + rel; }

namespace {
// The folders TempDir made; they go when the test program ends.
struct TempDirs {
  std::vector<std::filesystem::path> made;
  ~TempDirs() {
    for (const auto& dir : made) {
      // The error_code overload reports a failed removal without throwing, which a destructor must
      // not do.
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
  }
};
TempDirs& Made() {
  static TempDirs dirs;
  return dirs;
}
}  // namespace

std::string TempDir() {
  namespace fs = std::filesystem;
  std::random_device rd;
  auto dir = fs::temp_directory_path() / ("swarmtail-test-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(dir);
  Made().made.push_back(dir);
  return dir.string();
}

}  // namespace test
