// The animator hand-over from a look to the drivers above it.
#include <gtest/gtest.h>

#include "engine/animation.h"
#include "engine/runtime.h"
#include "fight/animator_handover.h"
#include "fight/hero_controller.h"
#include "monsters/monster_health.h"
#include "support/headless.h"

namespace {

using AnimatorHandoverScene = test::Headless;

TEST_F(AnimatorHandoverScene, AnimatorsAreHandedUpToTheirDrivers) {
  // monster > body > look (AnimatorHandover, SecondAnimatorHandover on two animated children); a companion above it all
  eng::GameObject* hero = eng::CreateGameObject("hero");
  auto* hc = hero->AddComponent<CompanionController>();
  eng::GameObject* mon = eng::CreateGameObject("mon", &hero->transform());
  auto* hp = mon->AddComponent<MonsterHealth>();
  eng::GameObject* body = eng::CreateGameObject("body", &mon->transform());
  eng::GameObject* look = eng::CreateGameObject("look", &body->transform());
  // The look stays inactive until the animator and the hand-over are both on it and its parents
  // exist. The hand-over is expected from the later SetActive(true), so keep the order of these
  // steps.
  look->SetActive(false);
  auto* anim = look->AddComponent<eng::Animator>();
  look->AddComponent<AnimatorHandover>();
  eng::GameObject* look2 = eng::CreateGameObject("look2", &mon->transform());
  look2->SetActive(false);
  auto* anim2 = look2->AddComponent<eng::Animator>();
  look2->AddComponent<SecondAnimatorHandover>();
  look->SetActive(true);
  look2->SetActive(true);
  // One hand-over reaches two drivers: the monster two levels up and the companion above that. The
  // second look fills only the monster's second slot and leaves the companion's animator as the
  // first look set it.
  EXPECT_EQ(hp->myAnim.get(), anim);
  EXPECT_EQ(hc->myAnimator.get(), anim);
  EXPECT_EQ(hp->myAnim2.get(), anim2);

  // a driver of another kind plugs in its own receiver
  struct Driver : eng::Component {
    eng::Ref<eng::Animator> anim;
  };
  // A receiver is offered a component of unknown type. It returns true only if the cast shows its
  // own kind and it took the animator; false says that the component was not for it.
  AnimatorHandover::AddReceiver([](eng::Component& c, eng::Animator* a) {
    auto* d = dynamic_cast<Driver*>(&c);
    if (d) d->anim = a;
    return d != nullptr;
  });
  eng::GameObject* proj = eng::CreateGameObject("projectile");
  auto* drv = proj->AddComponent<Driver>();
  eng::GameObject* projLook = eng::CreateGameObject("look", &proj->transform());
  projLook->SetActive(false);
  auto* projAnim = projLook->AddComponent<eng::Animator>();
  projLook->AddComponent<AnimatorHandover>();
  projLook->SetActive(true);
  EXPECT_EQ(drv->anim.get(), projAnim);
}

}  // namespace
