// notice: a one-line notice for the player from layers below the screens (the banner plugs
// itself in when the HUD registers; without it the notice is logged only).
#pragma once
#include <functional>
#include <string>

namespace framework::notice {

void Show(const std::string& text);
void SetShower(std::function<void(const std::string&)> shower);

}  // namespace framework::notice
