#include "rewards/rewards_hooks.h"

#include "engine/log.h"
#include "framework/web_client.h"
#include "progression/player_profile.h"
#include "rewards/server_time_manager.h"

namespace rewards {

void ShowTip(const std::string& text) {
  if (showTip) showTip(text);
  else eng::Log::Info("tip: " + text);
}

void Install() {
  PlayerProfile::initServerTime = [] { ServerTimeManager::Instance().InitServerTime(nullptr); };
  const std::string host = WebClient::HOST();
  PlayerProfile::url = host.empty() ? "" : host + "/PlimVersion.txt";  // no server: no version check
}

}  // namespace rewards
