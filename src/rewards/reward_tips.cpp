/*
 * Passes a notice to the plugged-in callback, or logs it when none is set.
 */
#include "rewards/reward_tips.h"

#include "engine/log.h"

namespace rewards {

void ShowTip(const std::string& text) {
  if (showTip) showTip(text);
  else eng::Log::Info("tip: " + text);
}

}  // namespace rewards
