/*
 * Passes a companion's kind and grade to its drawn body and runs its blink. Awake exposes calls by
 * name, and Start copies heroID and heroLv to the look once, so they must be set before it runs.
 * Draw order and colour go through references, and a part that is gone is skipped.
 */
#include "fight/hero_controller.h"

#include "engine/animation.h"
#include "engine/runtime.h"
#include "fight/companion_look.h"
#include "fight/leader_tint.h"

void CompanionController::Awake() {
  Expose("NowInvincible02", [this] { NowInvincible02(); });
  Expose("heroDead", [this] { heroDead(); });
  Expose("SetHeadColor", [this](const std::any& a) { SetHeadColor(eng::ArgInt(a)); });
}

void CompanionController::Start() {
  if (eng::Animator* a = myAnimator.get()) a->SetFloat("ID", float(heroID));
  if (CompanionLook* l = look.get()) {
    l->kind = heroID;
    l->grade = heroLv;
  }
  if (eng::SkeletonAnimation* s = skeleton.get()) s->SetAnimation(0, "idle", true);
  // the shooter, when the companion carries one, takes its weapon kind from heroID here
}

void CompanionController::SetHeadColor(int id) {
  if (auto c = fight::herochain::HeadColorFor(id)) fight::herochain::SetLeaderTint(*c);
}

void CompanionController::heroDead() { eng::Destroy(gameObject()); }

void CompanionController::NowInvincible02() {
  // A new hit starts the blink over; two running at once would overwrite each other's colour.
  StopAllCoroutines();
  StartCoroutine(Blink());
}

eng::Routine CompanionController::Blink() {
  for (int round = 0; round < 3; ++round) {
    // Three rounds of three alphas, 0.1 s each, make up the 0.9 s, and the white set after the
    // loops ends it opaque.
    for (float a : {0.05f, 0.25f, 0.42f}) {
      SetSkeletonColor(eng::Color::White().WithAlpha(a));
      co_await eng::WaitForSeconds(0.1f);
    }
  }
  SetSkeletonColor(eng::Color::White());
}

void CompanionController::SetSortingOrder(int order) {
  if (CompanionLook* l = look.get()) l->sortingOrder = order;
}
int CompanionController::SortingOrder() const {
  const CompanionLook* l = look.get();
  return l ? l->sortingOrder : 0;
}

void CompanionController::SetSkeletonColor(eng::Color c) {
  if (eng::SkeletonAnimation* s = skeleton.get()) s->SetColor(c);
}
eng::Color CompanionController::SkeletonColor() const {
  const eng::SkeletonAnimation* s = skeleton.get();
  return s ? s->color : eng::Color::White();
}
