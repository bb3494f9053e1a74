// The collection part of the autoplay bot, a thrifty player: on the main screen, when the
// button bar is there and the gold pays a draw and the cheapest card (or a merge waits, or the
// full queue can grow), it opens the lucky draw, takes every merge the tips offer for gold, buys
// a queue place with diamonds when the queue is full, draws once, previews and buys the
// cheapest card it can afford (a video card only while an advert is ready), then closes the
// screen. It presses the screen's own buttons, as a player would.
#pragma once
#include "engine/object.h"
#include "engine/routine.h"

class LuckyAutoplay : public eng::Component {
 public:
  void Update() override;
  // Whether the bot is busy with the collection screens (the fight bot waits meanwhile).
  static bool Busy();

 private:
  eng::Routine Visit();
  bool WorthAVisit() const;
  float onMain_ = 0;
  bool visited_ = false;
  static inline bool busy_ = false;
};
