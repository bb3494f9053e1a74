// The timed rewards' one-line notices to the player, shown by the screens above (the banner).
#pragma once
#include <functional>
#include <string>

namespace rewards {

// Shows a one-line notice to the player (the banner). Unplugged: the text is only logged.
inline std::function<void(const std::string&)> showTip;
void ShowTip(const std::string& text);

}  // namespace rewards
