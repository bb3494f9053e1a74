// cced and cced2: hand an object's animator to the body-animation drivers above it.
#pragma once
#include <functional>

#include "engine/object.h"

namespace eng {
class Animator;
}  // namespace eng

// Hands the animator on its own object to the components above it that drive a body
// animation: `MonHP.myAnim` and `Hero_controller.myAnimator` (the nearest of each, from this
// object up). Other drivers add a receiver; each receiver gets the nearest component it
// accepts. So a look (an animated child) can be swapped without touching the logic above it.
class cced : public eng::Component {
 public:
  // Returns true when it took the animator for that component.
  using Receiver = std::function<bool(eng::Component&, eng::Animator*)>;
  static void AddReceiver(Receiver r);
  void Awake() override;
};

// As cced, for a monster's second animator (`MonHP.myAnim2`).
class cced2 : public eng::Component {
 public:
  using Receiver = cced::Receiver;
  static void AddReceiver(Receiver r);
  void Awake() override;
};
