// AnimatorHandover and SecondAnimatorHandover: hand an object's animator to the body-animation drivers above it.
#pragma once
#include <functional>

#include "engine/object.h"

namespace eng {
class Animator;
}  // namespace eng

// Hands the animator on its own object to the components above it that drive a body
// animation: `MonsterHealth.myAnim` and `CompanionController.myAnimator` (the nearest of each, from this
// object up). Other drivers add a receiver; each receiver gets the nearest component it
// accepts. So a look (an animated child) can be swapped without touching the logic above it.
class AnimatorHandover : public eng::Component {
 public:
  // Returns true when it took the animator for that component.
  using Receiver = std::function<bool(eng::Component&, eng::Animator*)>;
  static void AddReceiver(Receiver r);
  void Awake() override;
};

// As AnimatorHandover, for a monster's second animator (`MonsterHealth.myAnim2`).
class SecondAnimatorHandover : public eng::Component {
 public:
  using Receiver = AnimatorHandover::Receiver;
  static void AddReceiver(Receiver r);
  void Awake() override;
};
