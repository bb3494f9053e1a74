// The `--autoplay` player of the whole loop: it presses start on the main screen, lets the
// steering bot fight, presses the settlement's pass button once it works, revives once from
// the game-over panel and otherwise restarts. Reward panels it closes as a player would: it
// looks at a new bug for a moment, and on a reward box takes each advert slot while an advert
// is ready, then closes the box once every slot is shown.
//
// It collects the jackpot as a patient player would: it waits a moment for the answer, then
// plays on; a collection that paid nothing (the server down or slow, or saying it is too early)
// makes it leave the jackpot alone for a pause that doubles each time, so a server in trouble
// never keeps it from playing.
#pragma once
#include <cstdint>
#include <string>

#include "engine/object.h"

class UiMainNormal;

class FlowAutoplay : public eng::Component {
 public:
  float mainScreenWait = 1.5f;  // seconds on the main screen before pressing start
  static constexpr float kAnswerPatience = 2;    // seconds it waits for a collection's answer
  static constexpr float kFirstCollectPause = 5;  // after a collection that paid nothing
  static constexpr float kMaxCollectPause = 120;
  static constexpr float kRetryStart = 10.f;  // seconds between presses of a start that was refused
  // When the look "autoplay_pause" (--show) is above 0, the bot opens the pause menu once the
  // fight has run that many seconds and leaves it open (for looking at the paused screen).
  float pauseAfter = 0;
  // The look "autoplay_map" (--show): "map" makes the bot open the collection map on the main
  // screen and stay there; a kind's number also opens that kind's card (for looking at them).
  std::string showMap;
  // The look "autoplay_gameover" (--show): "revive" makes the leader fall 3 s into the first
  // fight and the bot stay on the game-over panel with its revive offer; "restart" makes the
  // bot revive once and the leader fall again 3 s later, the panel then offering only restart.
  std::string showGameOver;
  static constexpr float kFallAfter = 3.f;
  void Start() override;
  void Update() override;

  // Collections in a row that paid nothing, and the seconds before the next press.
  int collectFailures() const { return collect_.failures; }
  float collectPause() const { return collect_.pause; }

 private:
  struct CollectPacing {
    bool pressed = false;  // a press whose outcome is not known yet
    int64_t paidBefore = 0;
    float waited = 0;
    int failures = 0;
    float pause = 0;
  };
  // The rewards on the main screen (sign-in, jackpot); true while the bot is busy there.
  bool PlayRewards(UiMainNormal& m);
  // Judges a collection once its answer came; true while the bot still waits for it.
  bool WaitForCollection(float dt);
  CollectPacing collect_;
  // Handles an open reward panel (true while one is open).
  bool CloseRewardPanels(UiMainNormal& m, float dt);
  // Opens the map (and a card) once; true while the bot stays on the map.
  bool ShowMap(UiMainNormal& m);
  bool mapOpened_ = false, cardOpened_ = false;
  float onReward_ = 0;
  float onMain_ = 0;
  float sinceStart_ = 1e9f;  // seconds since the bot last pressed start (a refused start waits)
  float onSettlement_ = 0;
  float onGameOver_ = 0;
  float inFight_ = 0;
  bool pausedOnce_ = false;
  float sinceFall_ = 0;  // fight seconds since the start or the last revive (the game-over look)
  int falls_ = 0;
};
