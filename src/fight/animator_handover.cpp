/*
 * Passes an object's animator to the components above it that want it. On Awake each receiver in
 * the list gets its own climb, from the object itself through its parents, which ends at the first
 * component that receiver accepts. cced and cced2 keep separate lists, so a receiver added to one
 * isn't called by the other.
 */
#include "fight/animator_handover.h"

#include <vector>

#include "engine/animation.h"
#include "fight/hero_controller.h"
#include "monsters/monster_health.h"

// ---- cced, cced2 ----------------------------------------------------------------------------
namespace {

// Built on first use, so AddReceiver works even during static initialisation. A receiver added
// after an object's Awake misses that object.
std::vector<cced::Receiver>& BodyReceivers() {
  static std::vector<cced::Receiver> r = {
      [](eng::Component& c, eng::Animator* a) {
        auto* m = dynamic_cast<MonHP*>(&c);
        if (m) m->myAnim = a;
        return m != nullptr;
      },
      [](eng::Component& c, eng::Animator* a) {
        auto* h = dynamic_cast<Hero_controller*>(&c);
        if (h) h->myAnimator = a;
        return h != nullptr;
      },
  };
  return r;
}

std::vector<cced::Receiver>& SecondReceivers() {
  static std::vector<cced::Receiver> r = {
      [](eng::Component& c, eng::Animator* a) {
        auto* m = dynamic_cast<MonHP*>(&c);
        if (m) m->myAnim2 = a;
        return m != nullptr;
      },
  };
  return r;
}

// Each receiver takes the animator for the nearest component it accepts, from `self` up.
void HandOver(eng::Component& self, const std::vector<cced::Receiver>& receivers) {
  eng::Animator* anim = self.gameObject().GetComponent<eng::Animator>();
  for (const cced::Receiver& take : receivers) {
    // Starts afresh for each receiver, so the same animator can reach both a MonHP and a
    // Hero_controller. The animator is handed on even when it is null.
    bool done = false;
    for (eng::Transform* t = &self.transform(); t && !done; t = t->parent())
      for (const auto& c : t->gameObject().components())
        if (!done && take(*c, anim)) done = true;
  }
}

}  // namespace

void cced::AddReceiver(Receiver r) { BodyReceivers().push_back(std::move(r)); }
void cced::Awake() { HandOver(*this, BodyReceivers()); }
void cced2::AddReceiver(Receiver r) { SecondReceivers().push_back(std::move(r)); }
void cced2::Awake() { HandOver(*this, SecondReceivers()); }
