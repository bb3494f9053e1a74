// The fight's arena: a bounded field centred on the origin whose walls are tagged "airwall".
#pragma once

namespace core::arena {

// Half the arena's width and height in world units (the walls stand just outside).
inline constexpr float kHalfWidth = 9;
inline constexpr float kHalfHeight = 15;

// The arena the fight stands in now: the half extents its walls were last built with (the fixed
// arena's until walls are built). The bot keeps off these walls.
struct Extent {
  float halfWidth = kHalfWidth;
  float halfHeight = kHalfHeight;
};
Extent Current();
void SetCurrent(Extent e);

}  // namespace core::arena
