// The `--autoplay` player of the endless mode: between games it buys what the 角色 and 伙伴
// boards sell as soon as it can pay it (the cheapest first; the recruits grow every later run's
// chain), then the skill upgrades it can afford with the gold it does not save for the next board
// purchase, and presses start; in a game the steering bot also goes for pick-ups; at death it
// revives by advert when one is offered and then takes the results back to the start screen.
#pragma once
#include "engine/object.h"

class EndlessAutoplay : public eng::Component {
 public:
  float startWait = 1.2f;   // seconds on the start screen before pressing start
  float resultsWait = 1.5f; // seconds on the results before taking them
  void Start() override;
  void Update() override;
  // Buys every skill upgrade affordable now, cheapest first, keeping `reserve` gold; the number
  // bought.
  static int BuyAffordableUpgrades(int reserve = 0);
  // Buys every board item (leader levels, recruits) affordable now, cheapest first; the number
  // bought.
  static int BuyBoards();
  // The price of the cheapest board item still to buy that a few games can pay (0: none).
  static int NextBoardPrice();

 private:
  float onStart_ = 0, onOffer_ = 0, onResults_ = 0;
};
