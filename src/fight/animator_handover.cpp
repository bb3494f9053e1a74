/*
 * Passes the animator on a component's own object to other components on that object or its
 * ancestors. Each of the two component types has its own list of receiver callbacks, and its Awake
 * offers the animator to that list once. A receiver added later therefore has no effect on objects
 * whose Awake has already run.
 */
#include "fight/animator_handover.h"

#include <vector>

#include "engine/animation.h"
#include "fight/hero_controller.h"
#include "monsters/monster_health.h"

// ---- AnimatorHandover, SecondAnimatorHandover ----------------------------------------------------------------------------
namespace {

// The list is built on the first call, so AddReceiver works even when it is called during static
// initialisation.
std::vector<AnimatorHandover::Receiver>& BodyReceivers() {
  static std::vector<AnimatorHandover::Receiver> r = {
      [](eng::Component& c, eng::Animator* a) {
        auto* m = dynamic_cast<MonsterHealth*>(&c);
        if (m) m->myAnim = a;
        return m != nullptr;
      },
      [](eng::Component& c, eng::Animator* a) {
        auto* h = dynamic_cast<CompanionController*>(&c);
        if (h) h->myAnimator = a;
        return h != nullptr;
      },
  };
  return r;
}

std::vector<AnimatorHandover::Receiver>& SecondReceivers() {
  static std::vector<AnimatorHandover::Receiver> r = {
      [](eng::Component& c, eng::Animator* a) {
        auto* m = dynamic_cast<MonsterHealth*>(&c);
        if (m) m->myAnim2 = a;
        return m != nullptr;
      },
  };
  return r;
}

// Each receiver takes the animator for the nearest component it accepts, from `self` up.
void HandOver(eng::Component& self, const std::vector<AnimatorHandover::Receiver>& receivers) {
  eng::Animator* anim = self.gameObject().GetComponent<eng::Animator>();
  for (const AnimatorHandover::Receiver& take : receivers) {
    // Reset for each receiver, so every search starts again at `self` and two receivers may accept
    // the same component.
    bool done = false;
    for (eng::Transform* t = &self.transform(); t && !done; t = t->parent())
      for (const auto& c : t->gameObject().components())
        if (!done && take(*c, anim)) done = true;
  }
}

}  // namespace

void AnimatorHandover::AddReceiver(Receiver r) { BodyReceivers().push_back(std::move(r)); }
void AnimatorHandover::Awake() { HandOver(*this, BodyReceivers()); }
void SecondAnimatorHandover::AddReceiver(Receiver r) { SecondReceivers().push_back(std::move(r)); }
void SecondAnimatorHandover::Awake() { HandOver(*this, SecondReceivers()); }
