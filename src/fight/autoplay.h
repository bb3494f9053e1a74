// The `--autoplay` bot: steers the leader without a player (headless runs, demos).
// For now it drives the stick round a slow circle.
#pragma once
#include "engine/object.h"

class AutoplayBot : public eng::Component {
 public:
  // degrees per second by which the bot's heading turns
  float turnRate = 40;
  // stick deflection the bot holds (0..1)
  float deflection = 0.8f;
  float heading = 0;
  void FixedUpdate() override;
};
