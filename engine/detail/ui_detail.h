// Internal pieces of the UI toolkit shared by its source files.
#pragma once
#include <vector>

#include "engine/ui.h"

namespace eng::detail {
// Raycast targets under a screen point over every canvas, topmost first.
std::vector<GameObject*> RaycastAllCanvases(Vec2 screen);
}  // namespace eng::detail
