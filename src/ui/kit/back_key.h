// BackKey: the button that closes a panel when the player presses Esc (a phone's back key).
//
// A panel puts one on its object (or on a part of it that opens over it, such as a
// confirmation) naming its close button. Esc presses the close button of the panel opened
// last that is still showing; panels that offer no way out (a payout, the game over) carry
// none, so Esc leaves them alone.
#pragma once
#include <vector>

#include "engine/object.h"

namespace eng {
class Button;
}

class BackKey : public eng::Component {
 public:
  eng::Ref<eng::Button> button;

  void OnEnable() override;
  void OnDisable() override;

  // Presses the close button of the top panel; false when no panel takes the key.
  static bool PressTop();
  // Whether a panel would take the key.
  static bool AnyOpen();
  // Adds a BackKey naming `button` to `owner`.
  static BackKey* Attach(eng::GameObject& owner, eng::Button* button);

 private:
  static BackKey* Top();
  static std::vector<eng::Ref<BackKey>>& Open();
};
