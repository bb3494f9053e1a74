// The `--autoplay` bot: steers the leader without a player (headless runs, demos).
// It hunts: it heads for the nearest monster, circles it inside the companions' range, flees
// when monsters come too close (the nearer, the stronger) and keeps off the walls; with no
// monster on the field it drives a slow circle. On the endless field it can also go for the
// pick-ups near it.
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
  float avoidRange = 1.4f;
  float fleeTurnRate = 360;
  // the hunt: circle the nearest monster between avoidRange and huntFar, keeping huntKeep
  float huntKeep = 2.1f, huntFar = 4.f;
  // the endless field: head for a buff or companion pick-up within this range when nothing
  // threatens (0: pick-ups are ignored)
  float pickupRange = 0;
  void FixedUpdate() override;
};
