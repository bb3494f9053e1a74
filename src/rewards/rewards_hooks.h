// What the timed rewards need from the screens above them, plugged in by those screens, and
// the one call that connects the rewards to the rest of the game at start-up.
#pragma once
#include <functional>
#include <string>

namespace rewards {

// Shows a one-line notice to the player (the banner). Unplugged: the text is only logged.
inline std::function<void(const std::string&)> showTip;
void ShowTip(const std::string& text);

// Connects the rewards: the profile's start-up synchronises the server clock, and the version
// check asks the game server ("server_url" + "/PlimVersion.txt").
void Install();

}  // namespace rewards
