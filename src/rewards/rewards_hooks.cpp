/*
 * Fills the profile's server clock and version check hooks, and routes notices to the banner or
 * the log.
 */
#include "rewards/rewards_hooks.h"

#include "engine/log.h"
#include "framework/velk_http.h"
#include "progression/vex_system.h"
#include "rewards/server_time_manager.h"

namespace rewards {

void ShowTip(const std::string& text) {
  if (showTip) showTip(text);
  else eng::Log::Info("tip: " + text);
}

void Install() {
  // Instance() runs inside the lambda, so installing alone creates no manager.
  VexSystem::initServerTime = [] { ServerTimeManager::Instance().InitServerTime(nullptr); };
  const std::string host = VelkHttp::HOST();
  VexSystem::url = host.empty() ? "" : host + "/PlimVersion.txt";  // no server: no version check
}

}  // namespace rewards
