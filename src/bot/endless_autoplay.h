// The `--autoplay` player of the endless mode: between games it buys the skill upgrades it can
// afford and presses start; in a game the steering bot also goes for pick-ups; at death it
// revives by advert when one is offered and then takes the results back to the start screen.
#pragma once
#include "engine/object.h"

class EndlessAutoplay : public eng::Component {
 public:
  float startWait = 1.2f;   // seconds on the start screen before pressing start
  float resultsWait = 1.5f; // seconds on the results before taking them
  void Start() override;
  void Update() override;
  // Buys every upgrade affordable now, cheapest first; the number bought.
  static int BuyAffordableUpgrades();

 private:
  float onStart_ = 0, onOffer_ = 0, onResults_ = 0;
};
