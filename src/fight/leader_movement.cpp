// [SECTION] maths   [SECTION] set-up   [SECTION] step routine   [SECTION] steering
// [SECTION] trail   [SECTION] invincibility   [SECTION] charge   [SECTION] platform glue
#include "fight/leader_movement.h"

#include <cmath>

#include "core/registry.h"
#include "core/stick_state.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "fight/shield_effects.h"
#include "fight/charge_hit.h"
#include "fight/hero_system.h"

// ---------------------------------------------------------------------------------------------
// [SECTION] maths
// ---------------------------------------------------------------------------------------------
namespace fight::leadermath {

// Multiplying by joyffspeed / d gives a weak push the speed of a push of exactly joyffspeed: half
// that deflection is doubled, a quarter is quadrupled. From joyffspeed on, speed grows with the
// deflection. A centred stick gives no rig movement but a drift along the leader's facing. With P
// at 0 the result is zero velocity in each branch, so callers need no check for a frozen run.
JoyMotion JoystickMotion(eng::Vec2 hv, float P) {
  const float base = FightRegistry::playerMoveSpeed * P * FightRegistry::JoyStickSpeed;
  const float d = hv.magnitude();
  JoyMotion m;
  if (d > 0.001f && d < StickRegistry::joyffspeed) {
    m.velocity = hv * (StickRegistry::joyffspeed / d) * base;
  } else if (d >= StickRegistry::joyffspeed) {
    m.velocity = hv * base * (StickRegistry::ZhongliSpeed * StickRegistry::maxAngle);
  } else {
    m.kind = JoyMotion::DriftForward;
    m.velocity = {0, base * StickRegistry::taishou};
  }
  return m;
}

// The threshold is on the squared length, so turning needs a deflection above about 0.032 while
// JoystickMotion already moves the rig above 0.001. A deflection of 0.02 squares to 0.0004: it
// moves the rig without turning the leader.
bool JoystickTurns(eng::Vec2 hv, float P) { return hv.sqrMagnitude() > 0.001f && P != 0; }

// Both bounds are strict and each axis is judged alone. Holding the device level therefore does
// not clear `dir`; the last accepted tilt goes on steering.
void ReadTilt(eng::Vec2& dir, eng::Vec2 a) {
  auto accept = [](float v) {
    const float m = std::fabs(v);
    return StickRegistry::minAngle < m && m < StickRegistry::maxAngle;
  };
  if (accept(a.x)) dir.x = a.x;
  if (accept(a.y)) dir.y = a.y;
}

// `v3Normal` is written only outside the dead zone. Between siquMove and ffspeed the tilt is
// stretched to length ffspeed, and above that its own length counts, so the speed does not jump
// where the two ranges meet. Inside the dead zone the rig stands still.
eng::Vec2 TiltVelocity(eng::Vec2 dir, eng::Vec2& v3Normal, float P) {
  const float t = dir.magnitude();
  const float factor =
      FightRegistry::playerMoveSpeed * P * FightRegistry::JoyStickSpeed * StickRegistry::ZhongliSpeed;
  if (t > StickRegistry::siquMove) v3Normal = dir;
  if (t > StickRegistry::siquMove && t < StickRegistry::ffspeed)
    return v3Normal.normalized() * StickRegistry::ffspeed * factor;
  if (t >= StickRegistry::ffspeed) return v3Normal * factor;
  return {};
}

// The turning threshold siqu is separate from siquMove, so a tilt may move the rig without turning
// the leader, or the reverse, depending on which is larger.
float TiltHeading(eng::Vec2 dir, float angle03) {
  if (dir.magnitude() > StickRegistry::siqu) return eng::DirToHeading(dir);
  return angle03;
}

// While a charge runs P is SkillRegistry::chargeSpeed, because EnterCharging writes it to
// PlayerAllSpeed.
float ChargeSpeed(float P) { return FightRegistry::playerMoveSpeed * P * FightRegistry::JoyStickSpeed; }

std::vector<eng::Vec2> TrailPositions(const std::deque<eng::Vec2>& track, size_t count) {
  std::vector<eng::Vec2> out;
  out.reserve(count);
  const size_t len = track.size();
  if (count == 0 || len == 0) return out;
  out.push_back(track[0]);
  if (len < 2) {
    // nothing to walk: the rest wait on the only point there is
    out.resize(count, track[0]);
    return out;
  }
  // The wanted distances grow with i, so each companion's walk continues where the one
  // ahead of it stopped; the points found are those of a walk from the newest point.
  float s = eng::Vec2::Distance(track[0], track[1]);
  // Throughout the loop s is the path length from track[0] to track[k + 1].
  size_t k = 0;
  for (size_t i = 1; i < count; ++i) {
    const float c = kTrailSpacing * float(i);
    // The bound on k keeps track[k + 1] inside the track; it stops at the oldest point even if s
    // is still short of c.
    while (s < c && k + 1 < len - 1) {
      ++k;
      s += eng::Vec2::Distance(track[k], track[k + 1]);
    }
    if (s >= c)
      out.push_back(eng::Vec2::MoveTowards(track[k + 1], track[k], s - c));
    else
      out.push_back(track[len - 2]);
  }
  return out;
}

}  // namespace fight::leadermath

// ---------------------------------------------------------------------------------------------
// [SECTION] platform glue: colliders, rigid body, effects, tilt, skill values
// ---------------------------------------------------------------------------------------------
namespace {

// switches an area's collider on or off
void SetAreaOn(const eng::Ref<eng::GameObject>& area, bool on) {
  // Only the collider is switched; the object and its other components stay as they are. A missing
  // area or collider is skipped.
  if (eng::GameObject* g = area.get())
    if (auto* c = g->GetComponent<eng::Collider2D>()) c->SetEnabled(on);
}
float AreaRadius(const eng::Ref<eng::GameObject>& area) {
  if (eng::GameObject* g = area.get())
    if (auto* c = g->GetComponent<eng::CircleCollider2D>()) return c->radius;
  return 0;
}
void SetAreaRadius(const eng::Ref<eng::GameObject>& area, float r) {
  if (eng::GameObject* g = area.get())
    if (auto* c = g->GetComponent<eng::CircleCollider2D>()) c->radius = r;
}
void StopBody(eng::GameObject& obj) {
  if (auto* body = obj.GetComponent<eng::Rigidbody2D>()) body->SetVelocity({0, 0});
}
eng::Vec2 Accelerometer() {
  const eng::Vec3 a = eng::Input::acceleration();
  return {a.x, a.y};
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] set-up
// ---------------------------------------------------------------------------------------------
void LeaderMovement::Awake() {
  // Without a parent the rig reference stays empty, and both steering modes then skip moving the
  // rig.
  myfatherTransform = transform().parent() ? &transform().parent()->gameObject() : nullptr;
  FightRegistry::playerFollowpos = followPos;
  FightRegistry::playercq = &gameObject();
  // The two InvokeRepeating calls below use names exposed here, so a renamed method must change in
  // both places.
  Expose("NowInvincible", [this] { NowInvincible(); });
  Expose("Nowcharge", [this] { Nowcharge(); });
  Expose("CancelCharge", [this] { CancelCharge(); });
  Expose("ZhongliRotitaion", [this] { ZhongliRotitaion(); });
  Expose("RigidbodyStop", [this] { RigidbodyStop(); });
  // Steering moves transforms and never sets a velocity, so this clears once a second whatever the
  // body has picked up elsewhere.
  InvokeRepeating("RigidbodyStop", 1, 1);
  InvokeRepeating("ZhongliRotitaion", 1, StickRegistry::rotationCDSpeed);
  // Taken before a charge changes the radius. Nowcharge multiplies this base each time, so
  // repeated charges do not compound the bonus.
  chongfengStartSize = AreaRadius(myAttMon);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] step routine
// ---------------------------------------------------------------------------------------------
void LeaderMovement::FixedUpdate() {
  const float P = FightRegistry::PlayerAllSpeed;
  if (zhongli) {
    if (imCharge == 1) {
      // A charge ignores tilt for steering but still reads it, because ZhongliRotitaion turns the
      // leader by `dirZhongli` and so bends the charge.
      fight::leadermath::ReadTilt(dirZhongli, Accelerometer());
      ChargeMovement();
    } else {
      TiltSteering();
    }
  } else {
    const eng::Vec2 hv{core::stick::h, core::stick::v};
    v3NormalJoy = hv;
    if (fight::leadermath::JoystickTurns(hv, P)) {
      nowAngle = core::stick::angle;
      transform().SetRotation(nowAngle);
    } else if (P == 0) {
      // Only a frozen run turns the leader upright. With a centred stick in a moving run the last
      // heading stays, and the drift follows it.
      transform().SetRotation(0);
    }
    if (imCharge == 1)
      ChargeMovement();
    else
      JoystickSteering();
  }

  // Each call records a point. Doing so while frozen would fill the track with one repeated
  // position, push out the older ones and pull the companions onto the leader.
  if (P != 0) EvernyOne();

  // The effect ends on the step after the count reaches zero: a count of 3 goes 2, 1, 0 and the
  // fourth step calls EndInvincible.
  if (imWUDI && wudiTime > 0) {
    --wudiTime;
  } else if (imWUDI) {
    wudiTime = 0;
    EndInvincible();
  }

  // Only state 1 is counted here; the cool-off, state 2, is timed by the CoolOffEnd coroutine.
  if (imCharge == 1 && chargeTime > 0) {
    --chargeTime;
  } else if (imCharge == 1) {
    chargeTime = 0;
    BeginCoolOff();
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] steering
// ---------------------------------------------------------------------------------------------
void LeaderMovement::JoystickSteering() {
  const auto m = fight::leadermath::JoystickMotion(v3NormalJoy, FightRegistry::PlayerAllSpeed);
  const float dt = eng::Time::deltaTime * speedFactor;
  if (m.kind == fight::leadermath::JoyMotion::MoveRig) {
    if (eng::GameObject* rig = myfatherTransform.get()) rig->transform().Translate(m.velocity * dt);
  } else {
    transform().Translate(m.velocity * dt);
  }
}

void LeaderMovement::TiltSteering() {
  fight::leadermath::ReadTilt(dirZhongli, Accelerometer());
  const eng::Vec2 vel = fight::leadermath::TiltVelocity(dirZhongli, v3Normal, FightRegistry::PlayerAllSpeed);
  if (eng::GameObject* rig = myfatherTransform.get())
    rig->transform().Translate(vel * (eng::Time::deltaTime * speedFactor));
}

void LeaderMovement::ChargeMovement() {
  // Movement follows the facing, so turning the leader steers the charge. `speedFactor` is left
  // out on purpose of the rule that it scales steering only.
  transform().Translate(eng::Vec2{0, fight::leadermath::ChargeSpeed(FightRegistry::PlayerAllSpeed)} *
                        eng::Time::deltaTime);
}

void LeaderMovement::ZhongliRotitaion() {
  // The timer runs in both modes, so joystick mode has to leave here or the tilt heading would
  // overwrite the stick's.
  if (!zhongli) return;
  angle03 = fight::leadermath::TiltHeading(dirZhongli, angle03);
  transform().SetRotation(angle03);
}

void LeaderMovement::RigidbodyStop() { StopBody(gameObject()); }

// ---------------------------------------------------------------------------------------------
// [SECTION] trail
// ---------------------------------------------------------------------------------------------
void LeaderMovement::EvernyOne() {
  HeroSystem* hs = HeroSystem::_me.get();
  if (!hs) return;
  hs->CloseGaps();  // a companion that went leaves no hole in the chain
  auto& track = hs->movingTrack;
  // Computed after CloseGaps so that index i means the same companion in `places` and `bugsList`,
  // and before the new point is added, so the companions use the path up to the previous step.
  const auto places = fight::leadermath::TrailPositions(track, hs->bugsList.size());
  for (size_t i = 0; i < places.size(); ++i)
    if (eng::GameObject* bug = hs->bugsList[i].get()) bug->transform().SetPosition(places[i]);
  track.push_front(FightRegistry::playerPos);
  // One point goes in and at most one comes out per step. Three companions hold 150 points; if one
  // leaves, the limit falls to 100 but the length stays at 150.
  if (track.size() > fight::leadermath::kTrackPointsPerCompanion * hs->bugsList.size()) track.pop_back();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] invincibility
// ---------------------------------------------------------------------------------------------
void LeaderMovement::NowInvincible() {
  // A call while already invincible spawns nothing new; it only sets the clock back to the full
  // duration rather than adding to it.
  if (!imWUDI) {
    SetAreaOn(myhitMon, false);
    mywudi_chong_effect01 = fight::shieldfx::SpawnOn(
        wudi_chong_effect, gameObject(), {.look = "unbreakable_shield", .sortingOrder = 25, .scale = 0.65f});
    mywudi_chong_effect02 =
        fight::shieldfx::SpawnOn(wudi_chong_effect, gameObject(), {.look = "unbreakable_shine", .scale = 0.65f});
  }
  imWUDI = true;
  wudiTime = core::fightreg::StepsFor(SkillRegistry::wudiTime);
}

void LeaderMovement::EndInvincible() {
  imWUDI = false;
  SetAreaOn(myhitMon, true);
  DestroyEffects();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] charge
// ---------------------------------------------------------------------------------------------
void LeaderMovement::EnterCharging() {
  imCharge = 1;
  SetAreaOn(myhitMon, false);
  SetAreaOn(myAttMon, true);
  // PlayerAllSpeed is both the run switch and a speed factor, so whatever ends a charge must put
  // it back to 1.
  FightRegistry::PlayerAllSpeed = SkillRegistry::chargeSpeed;
}

void LeaderMovement::NewShockEffect(float scale, float chargeSeconds) {
  // Cleared first so that a restarted charge does not stack a second shock on the leader.
  fight::shieldfx::Clear(mywudi_chong_effect01);
  mywudi_chong_effect01 = fight::shieldfx::SpawnOn(
      wudi_chong_effect, gameObject(),
      {.look = "charge_shock", .trigger = true, .sortingOrder = 25, .scale = scale, .asChild = true});
  // Playback slows as the charge lengthens: 2 seconds gives 3.33, 3 seconds gives 2.22. The
  // duration must not be zero.
  fight::shieldfx::SetSpeed(mywudi_chong_effect01, 6.66f / chargeSeconds);
}

void LeaderMovement::Nowcharge() {
  // Must come before the switch: EndInvincible turns the hit area on and clears both effect slots,
  // which a fresh charge then sets its own way.
  if (imWUDI) EndInvincible();
  // 1005003 counts as a percentage and 1005002 as extra seconds. With `a` at 1.2 the shock scale
  // is 0.78 and an attack radius of 0.9 becomes 1.08.
  const float a = 1 + fight::chargeskill::Number("1005003") / 100;
  const float c = 0.65f * a;
  const float T = SkillRegistry::chargeTime + fight::chargeskill::Number("1005002");
  // State 0 is idle, 1 charging, 2 cooling off.
  switch (imCharge) {
    case 0:
      EnterCharging();
      NewShockEffect(c, T);
      mywudi_chong_effect02 =
          fight::shieldfx::SpawnOn(wudi_chong_effect, gameObject(), {.look = "charge_glow", .scale = 0.65f});
      break;
    case 1:
      NewShockEffect(c, T);
      break;
    // The glow from the first start is still there, since BeginCoolOff clears only the shock, so
    // only the shock is spawned again.
    case 2:
      EnterCharging();
      NewShockEffect(c, T);
      break;
    default:
      return;
  }
  SetAreaRadius(myAttMon, a * chongfengStartSize);
  chargeTime = core::fightreg::StepsFor(T);
}

// The hit area stays off through the cool-off; CoolOffEnd turns it back on.
void LeaderMovement::BeginCoolOff() {
  imCharge = 2;
  SetAreaOn(myAttMon, false);
  fight::shieldfx::Clear(mywudi_chong_effect01);
  FightRegistry::PlayerAllSpeed = 1;
  StartCoroutine(CoolOffEnd(SkillRegistry::chargeTimeEnd));
}

eng::Routine LeaderMovement::CoolOffEnd(float seconds) {
  co_await eng::WaitForSeconds(seconds);
  // A charge resumed during the wait has left state 2, and finishing here would switch its hit
  // area on and reset its speed.
  if (imCharge != 2) co_return;
  imCharge = 0;
  SetAreaOn(myhitMon, true);
  FightRegistry::PlayerAllSpeed = 1;
  DestroyEffects();
}

void LeaderMovement::CancelCharge() {
  // Stops a pending CoolOffEnd, so it cannot act on a later charge.
  StopAllCoroutines();
  chargeTime = 0;
  imCharge = 0;
  FightRegistry::PlayerAllSpeed = 1;
  SetAreaOn(myAttMon, false);
  SetAreaOn(myhitMon, true);
  DestroyEffects();
}

// Invincibility and charge share these two slots, so this clears the effects of either.
void LeaderMovement::DestroyEffects() {
  fight::shieldfx::Clear(mywudi_chong_effect01);
  fight::shieldfx::Clear(mywudi_chong_effect02);
}
