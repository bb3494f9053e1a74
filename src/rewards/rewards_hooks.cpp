/*
 * Fills two PlayerProfile statics; the lambda calls Instance() itself, so Install does not create
 * the server clock, running the hook does.
 */
#include "rewards/rewards_hooks.h"

#include "framework/web_client.h"
#include "progression/player_profile.h"
#include "rewards/server_time_manager.h"

namespace rewards {

void Install() {
  PlayerProfile::initServerTime = [] { ServerTimeManager::Instance().InitServerTime(nullptr); };
  const std::string host = WebClient::HOST();
  PlayerProfile::url = host.empty() ? "" : host + "/PlimVersion.txt";  // no server: no version check
}

}  // namespace rewards
