// The scene "PhysicsGallery": bodies of every collider shape bouncing in a walled box round a
// kinematic paddle, and trigger zones of every shape that light up while something is inside.
// For people to look at (--scene PhysicsGallery) and for tests.
#pragma once

#include "engine/object.h"

namespace eng::PhysicsGallery {
// Registers the scene (idempotent).
void Register();

// The box's inner half extents, world units.
constexpr float kHalfWidth = 4.5f;
constexpr float kHalfHeight = 8;

// On every trigger zone (objects named "Zone ..."): what it has seen.
class ZoneLight : public Component {
 public:
  int inside = 0;   // colliders inside now
  int entered = 0;  // enters so far
  void OnTriggerEnter2D(Collider2D&) override;
  void OnTriggerExit2D(Collider2D&) override;
  void Update() override;
};
}  // namespace eng::PhysicsGallery
