// The `--autoplay` bot: steers the leader without a player (headless runs, demos).
// It drives the stick round a slow circle and, when monsters come within `avoidRange`, turns
// away from them (the nearer, the stronger) while keeping off the walls.
#pragma once
#include "engine/object.h"

class AutoplayBot : public eng::Component {
 public:
  // degrees per second by which the bot's heading turns
  float turnRate = 35;
  // stick deflection the bot holds (0..1)
  float deflection = 0.8f;
  float heading = -90;  // starts to the right: the circle stays clear of the side walls
  // monsters nearer than this are fled from, turning at fleeTurnRate degrees per second
  float avoidRange = 3.5f;
  float fleeTurnRate = 360;
  void FixedUpdate() override;
};
