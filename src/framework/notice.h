// notice: a one-line notice for the player from layers below the screens (the banner plugs
// itself in when the HUD registers; without it the notice is logged only).
#pragma once
#include <functional>
#include <string>

namespace framework::notice {

// Every short notice (the banner, "金币不足", "时间未到") stays on screen at least this long, in
// real seconds, so it can be read; asked for again while it shows, it starts over.
inline constexpr float kMinSeconds = 1.5f;

void Show(const std::string& text);
void SetShower(std::function<void(const std::string&)> shower);

}  // namespace framework::notice
