#include "fight/hero_controller.h"

#include "engine/runtime.h"
#include "fight/hero_system.h"

void Hero_controller::Awake() {
  Expose("NowInvincible02", [this] { NowInvincible02(); });
  Expose("heroDead", [this] { heroDead(); });
  Expose("SetHeadColor", [this](const std::any& a) { SetHeadColor(eng::ArgInt(a)); });
}

void Hero_controller::Start() {
  // the body look follows the kind and grade (the animator's "ID")
}

void Hero_controller::SetHeadColor(int id) {
  if (auto c = herochain::HeadColorFor(id)) herochain::SetLeaderTint(*c);
}

void Hero_controller::heroDead() { eng::Destroy(gameObject()); }

void Hero_controller::NowInvincible02() {
  StopAllCoroutines();
  StartCoroutine(Blink());
}

eng::Routine Hero_controller::Blink() {
  for (int round = 0; round < 3; ++round) {
    for (float a : {0.05f, 0.25f, 0.42f}) {
      SetSkeletonColor(eng::Color::White().WithAlpha(a));
      co_await eng::WaitForSeconds(0.1f);
    }
  }
  SetSkeletonColor(eng::Color::White());
}

void Hero_controller::SetSortingOrder(int order) { sortingOrder_ = order; }

void Hero_controller::SetSkeletonColor(eng::Color c) { skeletonColor_ = c; }
