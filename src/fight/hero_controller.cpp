/*
 * Passes a companion's kind and grade on to its looks and changes those looks on request. The
 * creator must set heroID and heroLv before Start, which copies them once into the animator and
 * the drawn look. Awake exposes three of the methods by name for callers that do not hold the
 * type. Looks are optional: an empty reference is skipped, and the getters then return a default.
 */
#include "fight/hero_controller.h"

#include "engine/animation.h"
#include "engine/runtime.h"
#include "fight/companion_look.h"
#include "fight/hero_system.h"

void Hero_controller::Awake() {
  Expose("NowInvincible02", [this] { NowInvincible02(); });
  Expose("heroDead", [this] { heroDead(); });
  Expose("SetHeadColor", [this](const std::any& a) { SetHeadColor(eng::ArgInt(a)); });
}

void Hero_controller::Start() {
  if (eng::Animator* a = myAnimator.get()) a->SetFloat("ID", float(heroID));
  if (CompanionLook* l = look.get()) {
    l->kind = heroID;
    l->grade = heroLv;
  }
  if (eng::SkeletonAnimation* s = skeleton.get()) s->SetAnimation(0, "idle", true);
  // the shooter, when the companion carries one, takes its weapon kind from heroID here
}

void Hero_controller::SetHeadColor(int id) {
  if (auto c = fight::herochain::HeadColorFor(id)) fight::herochain::SetLeaderTint(*c);
}

void Hero_controller::heroDead() { eng::Destroy(gameObject()); }

void Hero_controller::NowInvincible02() {
  // A new hit restarts the blink; two running at once would overwrite each other's alpha.
  StopAllCoroutines();
  StartCoroutine(Blink());
}

eng::Routine Hero_controller::Blink() {
  for (int round = 0; round < 3; ++round) {
    // Three rounds of three alphas at 0.1 s each make the 0.9 s.
    for (float a : {0.05f, 0.25f, 0.42f}) {
      SetSkeletonColor(eng::Color::White().WithAlpha(a));
      co_await eng::WaitForSeconds(0.1f);
    }
  }
  // The last alpha set in the loop is 0.42, so the body would stay see-through without this.
  SetSkeletonColor(eng::Color::White());
}

void Hero_controller::SetSortingOrder(int order) {
  if (CompanionLook* l = look.get()) l->sortingOrder = order;
}
int Hero_controller::SortingOrder() const {
  const CompanionLook* l = look.get();
  return l ? l->sortingOrder : 0;
}

void Hero_controller::SetSkeletonColor(eng::Color c) {
  if (eng::SkeletonAnimation* s = skeleton.get()) s->SetColor(c);
}
eng::Color Hero_controller::SkeletonColor() const {
  const eng::SkeletonAnimation* s = skeleton.get();
  return s ? s->color : eng::Color::White();
}
