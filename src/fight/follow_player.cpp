// [SECTION] follow speed   [SECTION] joining the list   [SECTION] turning and following
// [SECTION] invincibility and charge looks
#include "fight/follow_player.h"

#include <algorithm>

#include "core/registry.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "fight/hero_system.h"
#include "fight/shield_effects.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] follow speed
// ---------------------------------------------------------------------------------------------
namespace fight::followmath {

// Picks the speed in steps by comparing d with the gap T: beyond T the follower speeds up, to at
// most 1.4 times s, and inside it slows down, to no less than s / 20. The tests run from far to
// near and the first match wins, so their order must stay. With T = 1 and s = 4.8, d = 1.25 gives
// 5.76, d = 1 gives 4.8 and d = 0.4 gives 1.6.
float FollowSpeed(float d, float T, float s) {
  if (d > 1.4f * T) return s * 1.4f;
  if (d > 1.3f * T) return s * 1.3f;
  if (d > 1.2f * T) return s * 1.2f;
  if (d > 1.1f * T) return s * 1.1f;
  if (d >= T) return s;
  if (d > T / 2) return s * 0.5f;
  if (d > T / 3) return s / 3;
  if (d > T / 5) return s * 0.25f;
  if (d > T / 6) return s / 5;
  if (d > T / 7) return s / 6;
  if (d > T / 8) return s / 7;
  if (d > T / 9) return s * 0.125f;
  if (d > T / 10) return s / 9;
  if (d > T / 12) return s / 10;
  return s / 20;
}

}  // namespace fight::followmath

namespace {
// Does nothing when the area is gone or has no collider, so callers need no check of their own.
void SetAreaOn(const eng::Ref<eng::GameObject>& area, bool on) {
  if (eng::GameObject* g = area.get())
    if (auto* c = g->GetComponent<eng::Collider2D>()) c->SetEnabled(on);
}
void StopBody(eng::GameObject& obj) {
  if (auto* body = obj.GetComponent<eng::Rigidbody2D>()) body->SetVelocity({0, 0});
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] joining the list
// ---------------------------------------------------------------------------------------------
void FollowPlayer::Awake() {
  myspeed = FightRegistry::heroSpeed;
  // The names must be exposed before Start, whose InvokeRepeating calls RigidbodyStop by name.
  Expose("NowInvincible", [this] { NowInvincible(); });
  Expose("Nowcharge", [this] { Nowcharge(); });
  Expose("RigidbodyStop", [this] { RigidbodyStop(); });
}

void FollowPlayer::Start() {
  if (!imSynthesis) {
    // The entry has to be in the list before GotoFollow runs, because its index there decides whom
    // it follows. A display copy is not found there and gets no target.
    FightRegistry::heroTranS.push_back(&gameObject());
    // the trail lays every follower of the fight, in the order they joined
    if (HeroSystem* chain = HeroSystem::_me.get()) chain->Join(gameObject());
  }
  GotoFollow();
  // Positions are set through the transform, so velocity left on the body would add movement of
  // its own; it is cleared once a second.
  InvokeRepeating("RigidbodyStop", 1, 1);
}

void FollowPlayer::OnDestroy() {
  // a companion that goes leaves the follower list with it
  auto& list = FightRegistry::heroTranS;
  // Searched by object and not by a remembered index, since earlier removals can have shifted its
  // place.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [this](const eng::Ref<eng::GameObject>& r) { return r.get() == &gameObject(); }),
             list.end());
}

// The index in the list decides the link: 0 sits on the leader, 1 follows the player's follow
// point, and from 2 on each follows the entry before it, so i = 3 follows list[2]. The two kinds
// of target have separate gaps. An object that is not listed keeps its fields as they are.
void FollowPlayer::GotoFollow() {
  const auto& list = FightRegistry::heroTranS;
  const auto it = std::find_if(list.begin(), list.end(),
                               [this](const eng::Ref<eng::GameObject>& r) { return r.get() == &gameObject(); });
  if (it == list.end()) return;
  const size_t i = size_t(it - list.begin());
  if (i == 0) {
    stopmove = true;
  } else if (i == 1) {
    tofollowtarget = FightRegistry::playerFollowpos;
    thisDistance = FightRegistry::toPlayerDistance;
  } else {
    tofollowtarget = list[i - 1];
    thisDistance = FightRegistry::toHeroDistance;
  }
}

void FollowPlayer::RigidbodyStop() { StopBody(gameObject()); }

// ---------------------------------------------------------------------------------------------
// [SECTION] turning and following
// ---------------------------------------------------------------------------------------------
void FollowPlayer::Update() {
  if (!canRotatToFollower) return;
  eng::GameObject* t = tofollowtarget.get();
  if (!t) return;
  const eng::Vec2 to = t->transform().position() - transform().position();
  // A zero vector has no direction, so the current rotation is kept.
  if (to.sqrMagnitude() == 0) return;
  const float want = eng::DirToHeading(to);
  // Covers a fraction of the remaining angle in each frame, so the turn slows as it nears the
  // heading. LerpAngle takes the short way round: from 350 to 10 it passes through 0.
  transform().SetRotation(
      eng::Mathf::LerpAngle(transform().rotation(), want, FightRegistry::Attackrotation / 13));
}

void FollowPlayer::FollowStep(float dt) {
  if (stopmove) {
    if (eng::GameObject* leader = FightRegistry::playercq.get())
      transform().SetPosition(leader->transform().position());
    return;
  }
  eng::GameObject* t = tofollowtarget.get();
  if (!t) return;
  const eng::Vec2 target = t->transform().position();
  const float d = eng::Vec2::Distance(target, transform().position());
  // Starts from heroSpeed and not from the last myspeed, so the factors do not pile up from step
  // to step.
  myspeed = fight::followmath::FollowSpeed(d, thisDistance, FightRegistry::heroSpeed);
  const float step = myspeed * FightRegistry::PlayerAllSpeed * FightRegistry::JoyStickSpeed * dt;
  // MoveTowards stops at the target, so a long dt cannot carry the companion past it.
  transform().SetPosition(eng::Vec2::MoveTowards(transform().position(), target, step));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] invincibility and charge looks
// ---------------------------------------------------------------------------------------------
void FollowPlayer::FixedUpdate() {
  if (imWUDI) {
    // Counted in fixed steps: from wudiTime = 2, two steps bring it to 0 and the third ends the
    // shield.
    if (wudiTime > 0)
      --wudiTime;
    else
      EndInvincible();
  }
  if (imCharge == 1) {
    if (chargeTime > 0)
      --chargeTime;
    else
      EndCharge();
  }
}

void FollowPlayer::NowInvincible() {
  // A call while the shield is up only restarts the countdown; spawning again would overwrite the
  // references needed to clear the first pair of effects.
  if (!imWUDI) {
    SetAreaOn(myhitMon, false);
    mywudi_chong_effect01 =
        fight::shieldfx::SpawnOn(wudi_chong_effect, gameObject(), {.look = "unbreakable_shield", .sortingOrder = 25});
    mywudi_chong_effect02 = fight::shieldfx::SpawnOn(wudi_chong_effect, gameObject(), {.look = "unbreakable_shine"});
  }
  imWUDI = true;
  wudiTime = core::fightreg::StepsFor(SkillRegistry::wudiTime);
}

void FollowPlayer::EndInvincible() {
  imWUDI = false;
  wudiTime = 0;
  SetAreaOn(myhitMon, true);
  fight::shieldfx::Clear(mywudi_chong_effect01);
  fight::shieldfx::Clear(mywudi_chong_effect02);
}

void FollowPlayer::Nowcharge() {
  // Shield and charge share the two effect references, so the shield's effects are cleared before
  // the charge stores its own. EndInvincible also switches the hit area on, which is why this
  // comes before a new charge switches it off.
  if (imWUDI) EndInvincible();
  if (imCharge == 0) {
    SetAreaOn(myhitMon, false);
    mywudi_chong_effect01 =
        fight::shieldfx::SpawnOn(wudi_chong_effect, gameObject(), {.look = "charge_streak", .asChild = true});
    mywudi_chong_effect02 = fight::shieldfx::SpawnOn(wudi_chong_effect, gameObject(), {.look = "charge_glow"});
  }
  imCharge = 1;
  // Both times are added before the conversion to steps, so the hit area stays off through the
  // closing phase of the charge too.
  chargeTime = core::fightreg::StepsFor(SkillRegistry::chargeTime + SkillRegistry::chargeTimeEnd);
}

void FollowPlayer::EndCharge() {
  imCharge = 0;
  chargeTime = 0;
  SetAreaOn(myhitMon, true);
  fight::shieldfx::Clear(mywudi_chong_effect01);
  fight::shieldfx::Clear(mywudi_chong_effect02);
}
