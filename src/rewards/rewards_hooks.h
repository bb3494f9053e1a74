// The one call that connects the timed rewards to the rest of the game at start-up (and, through
// reward_tips.h, the notices the screens above show for them).
#pragma once
#include "rewards/reward_tips.h"

namespace rewards {

// Connects the rewards: the profile's start-up synchronises the server clock, and the version
// check asks the game server ("server_url" + "/PlimVersion.txt").
void Install();

}  // namespace rewards
