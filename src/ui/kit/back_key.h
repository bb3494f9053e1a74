// BackKey: how a panel answers Esc (a phone's back key).
//
// Every panel that opens over a screen carries one. One rule: Esc goes to the panel on top
// (the one opened last that is still showing); if that panel has a close action, its close
// button is pressed, and nothing else happens. A panel that offers no way out right now (a
// payout running, the game over, a forced update) holds the key: Esc then does nothing, it
// never reaches a panel under it.
#pragma once
#include <vector>

#include "engine/object.h"

namespace eng {
class Button;
}

class BackKey : public eng::Component {
 public:
  // the panel's close action; none (or hidden, or not working yet) holds the key
  eng::Ref<eng::Button> button;

  void OnEnable() override;
  void OnDisable() override;

  // Presses the close button of the top panel; false when no panel is open or the top one
  // holds the key.
  static bool PressTop();
  // Whether a panel is open (one that closes or one that holds the key).
  static bool AnyOpen();
  // Adds a BackKey naming `button` to `owner`.
  static BackKey* Attach(eng::GameObject& owner, eng::Button* button);
  // Adds a BackKey with no close action to `owner`: while it shows, Esc does nothing.
  static BackKey* Hold(eng::GameObject& owner);

 private:
  static BackKey* Top();
  static std::vector<eng::Ref<BackKey>>& Open();
};
