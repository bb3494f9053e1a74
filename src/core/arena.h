// The fight's arena: a bounded field centred on the origin whose walls are tagged "airwall".
#pragma once

namespace core::arena {

// Half the arena's width and height in world units (the walls stand just outside).
inline constexpr float kHalfWidth = 9;
inline constexpr float kHalfHeight = 15;

}  // namespace core::arena
