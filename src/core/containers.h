// The scene containers of a fight and the markers that publish them in the registry.
// Each marker registers its own object when created (`CompanionContainer` when it starts).
#pragma once
#include "engine/object.h"

// Container of all player projectiles and effects.
class ProjectileContainer : public eng::Component {
 public:
  void Awake() override;
};

// Serves two containers: an object named "AllmonsterS" (monsters) or "AllotherS" (drops,
// markers and other fight objects). Any other name registers nothing.
class ObjectContainer : public eng::Component {
 public:
  void Awake() override;
  // Stops every rigid body below the container.
  void AllMonsterRigbadyzero();
};

// Container of the field's walls.
class WallContainer : public eng::Component {
 public:
  void Awake() override;
};

// Container of the companions and the field pick-ups; registers when it starts.
class CompanionContainer : public eng::Component {
 public:
  void Start() override;
};
