// The timed rewards over the fixture tables of tests/data/timed_rewards (idle row: 60 s, 10 gold, cap
// 3600 s; sign-in days: 500 gold, 20 diamonds, 2 bugs of kind 2, 100 gold, 5 diamonds, 1 bug of
// kind 3, 1000 gold), local time in UTC, a phone clock the test sets, and the banner captured.
#pragma once
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "collection/snake_info_manager.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/web.h"
#include "framework/web_client.h"
#include "rewards/daily_sign_info_manager.h"
#include "rewards/hang_up_info_manager.h"
#include "rewards/rewards_hooks.h"
#include "rewards/server_time_manager.h"
#include "support/headless.h"

namespace test {

class RewardsTest : public Headless {
 public:
  // Seconds since 1970 UTC of a date and time (UTC).
  static int64_t Utc(int y, int mo, int d, int h = 12, int mi = 0) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    return int64_t(timegm(&t));
  }

 protected:
  void SetUp() override {
    Headless::SetUp();
    setenv("TZ", "UTC", 1);
    tzset();
    eng::Resources::SetDataRoot(DataPath(dataFolder));
    ResetManagers();
    HangUpInfoManager::localClock = [this] { return phone; };
    HangUpInfoManager::paidThisRun = 0;
    rewards::showTip = [this](const std::string& t) { tips.push_back(t); };
  }
  void TearDown() override {
    eng::Web::CancelAll();
    Headless::TearDown();
    ResetManagers();
    HangUpInfoManager::localClock = nullptr;
    rewards::showTip = nullptr;
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
  }
  static void ResetManagers() {
    ServerTimeManager::ResetInstance();
    HangUpInfoManager::ResetInstance();
    DailySignInfoManager::ResetInstance();
    SnakeInfoManager::ResetInstance();
  }
  static void UseServer(const std::string& url) { eng::Prefs::SetString(WebClient::kServerUrlSetting, url); }

  // Runs frames (sleeping a little between them) until cond holds or `limit` real seconds
  // pass; keeps the longest frame's real duration.
  bool Pump(const std::function<bool()>& cond, double limit = 10) {
    using clock = std::chrono::steady_clock;
    for (auto end = clock::now() + std::chrono::duration<double>(limit); clock::now() < end;) {
      if (cond()) return true;
      const auto t0 = clock::now();
      eng::RunFrame(frameTime);
      longestFrame = std::max(longestFrame, std::chrono::duration<double>(clock::now() - t0).count());
      ++framesPumped;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return cond();
  }
  // Until the client's pause after failed time requests is over (it paces a failing server).
  bool WaitOutPause() {
    return Pump([] { return !WebClient::HasInstance() || WebClient::Instance()->RetryIn(HangUpInfoManager::kTimePath) <= 0; });
  }
  // Until every request of the client has been answered.
  bool Settle(double limit = 10) {
    return Pump([] { return !WebClient::HasInstance() || WebClient::Instance()->pending() == 0; }, limit);
  }

  const char* dataFolder = "timed_rewards";
  int64_t phone = 1'700'000'000;
  std::vector<std::string> tips;
  double longestFrame = 0;
  int framesPumped = 0;
};

}  // namespace test
